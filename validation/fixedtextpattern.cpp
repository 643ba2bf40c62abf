// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/fixedtextpattern.h"

#include <cctype>

namespace {

// Deeper nesting than any vocabulary list has goes to the engine.
constexpr int MaxDepth = 16;

// True for bytes with no special meaning in a pattern, which includes the bytes of UTF-8
// sequences.
bool isLiteral(char c)
{
    switch (c) {
    case '\\': case '^': case '$': case '.': case '|': case '?': case '*': case '+':
    case '(': case ')': case '[': case ']': case '{': case '}':
        return false;
    default:
        return true;
    }
}

} // namespace

/// Reads "text|text(?:...)|..." into choices; false on anything but plain
/// characters, "(?:", ")" and "|", or an unbalanced ")".
class ChoiceReader
{
public:
    ChoiceReader(QByteArrayView text, QByteArray &texts, std::vector<FixedTextPattern::Choice> &choices)
        : m_text(text), m_texts(texts), m_choices(choices)
    {
    }

    // Choice 0 is the root. A stray ")" ends the root early, and the position check then rejects
    // the pattern.
    bool readAll() { return readChoice(0) && m_position == m_text.size(); }

private:
    bool readChoice(int depth)
    {
        if (depth > MaxDepth)
            return false;
        // Kept as an index because reading a branch can append nested choices and reallocate the
        // vector, which would invalidate a reference.
        const int index = int(m_choices.size());
        m_choices.emplace_back();
        for (;;) {
            FixedTextPattern::Branch branch;
            if (!readBranch(branch, depth))
                return false;
            m_choices[std::size_t(index)].push_back(std::move(branch));
            if (m_position < m_text.size() && m_text[m_position] == '|') {
                ++m_position;
                continue;
            }
            return true;
        }
    }

    // Stops in front of "|" or ")" and leaves it to the caller. "a(?:b|c)d" fills the texts with
    // "abcd"; choice 0 gets one branch of text 0+1, choice 1 and text 3+1, and choice 1 gets the
    // branches "b" and "c".
    bool readBranch(FixedTextPattern::Branch &branch, int depth)
    {
        while (m_position < m_text.size()) {
            const char c = m_text[m_position];
            if (c == '|' || c == ')')
                return true;
            if (isLiteral(c) || isEscapedLiteral()) {
                const qsizetype start = m_texts.size();
                // Plain and escaped characters in a row become one item, so "a\.b" is stored as
                // the single text "a.b".
                for (;;) {
                    if (isEscapedLiteral()) {
                        m_texts += m_text[m_position + 1];
                        m_position += 2;
                    } else if (m_position < m_text.size() && isLiteral(m_text[m_position])) {
                        const qsizetype from = m_position;
                        while (m_position < m_text.size() && isLiteral(m_text[m_position]))
                            ++m_position;
                        m_texts += m_text.sliced(from, m_position - from);
                    } else {
                        break;
                    }
                }
                branch.push_back({start, m_texts.size() - start});
                continue;
            }
            if (!m_text.sliced(m_position).startsWith("(?:"))
                return false;
            m_position += 3;
            // The nested choice will take this index, since readChoice appends its own entry
            // before reading anything deeper.
            const int choice = int(m_choices.size());
            if (!readChoice(depth + 1) || m_position >= m_text.size() || m_text[m_position] != ')')
                return false;
            ++m_position;
            branch.push_back({0, 0, choice});
        }
        return true;
    }

    // A backslash before a punctuation character stands for that character.
    bool isEscapedLiteral() const
    {
        if (m_position + 1 >= m_text.size() || m_text[m_position] != '\\')
            return false;
        const char c = m_text[m_position + 1];
        // Letters and digits are refused because a backslash gives them a special meaning, as in
        // "\d".
        return c >= '!' && c <= '~' && !std::isalnum(static_cast<unsigned char>(c));
    }

    QByteArrayView m_text;
    QByteArray &m_texts;
    std::vector<FixedTextPattern::Choice> &m_choices;
    qsizetype m_position = 0;
};

// Peels off the anchors, the outer group and an optional list form, then lets ChoiceReader parse
// the rest. Returns nullopt for any pattern outside this form.
std::optional<FixedTextPattern> FixedTextPattern::recognise(const QByteArray &pattern)
{
    QByteArrayView body(pattern);
    if (!body.startsWith("^(?:") || !body.endsWith('$'))
        return std::nullopt;
    FixedTextPattern result;
    body = body.sliced(4).chopped(1);
    if (body.endsWith(")?")) {
        result.m_emptyAllowed = true;
        body.chop(2);
    } else if (body.endsWith(')')) {
        body.chop(1);
    } else {
        return std::nullopt;
    }
    // "(?:X)(?:,(?:X))*" with one and the same X: a list of them.
    if (body.startsWith("(?:") && body.endsWith("))*") && body.size() % 2 == 0) {
        // For "(?:ab)(?:,(?:ab))*" the length is 18, so X has (18 - 14) / 2 = 2 characters and the
        // first group takes 6. If the two groups differ, body stays whole and the reader rejects
        // it at the "*".
        const qsizetype size = (body.size() - 14) / 2; // of X, around it "(?:" ")" "(?:,(?:" "))*"
        const QByteArrayView first = body.sliced(0, size + 4);
        const QByteArrayView repeated = body.sliced(size + 4);
        if (size >= 0 && repeated.startsWith("(?:,") && repeated.sliced(4, size + 4) == first) {
            // X balanced on its own makes "(?:X)" one group.
            result.m_commaList = true;
            body = first.sliced(3).chopped(1);
        }
    }
    // Unescaping only shortens text, so the body's size is enough room.
    result.m_texts.reserve(body.size());
    if (!ChoiceReader(body, result.m_texts, result.m_choices).readAll())
        return std::nullopt;
    return result;
}

// Follows all alternatives at once instead of backtracking: a set bit n means that offset n of the
// subject can be reached. The result holds every offset where the choice can end from any of the
// starts. An empty branch returns the starts themselves.
FixedTextPattern::Positions FixedTextPattern::ends(int choice, const Positions &starts, QByteArrayView subject) const
{
    Positions result;
    for (const Branch &branch : m_choices[std::size_t(choice)]) {
        Positions current = starts;
        for (const Item &item : branch) {
            if (item.choice >= 0) {
                current = ends(item.choice, current, subject);
            } else {
                const QByteArrayView text = QByteArrayView(m_texts).sliced(item.start, item.size);
                Positions next;
                for (qsizetype at = 0; at + text.size() <= subject.size(); ++at)
                    if (current[std::size_t(at)] && subject.sliced(at).startsWith(text))
                        next.set(std::size_t(at + text.size()));
                current = next;
            }
            // Once no offset is left, later items of this branch cannot match.
            if (current.none())
                break;
        }
        result |= current;
    }
    return result;
}

// Returns nullopt, meaning undecided, for a subject over the size limit; otherwise the answer
// covers the whole subject, byte by byte.
std::optional<bool> FixedTextPattern::matches(const QByteArray &subject) const
{
    if (subject.size() > MaxSubjectSize)
        return std::nullopt;
    if (subject.isEmpty() && m_emptyAllowed)
        return true;
    Positions start;
    start.set(0);
    Positions reached = ends(0, start, subject);
    // With X as "ab|c" and the subject "ab,c", the first pass reaches 2, the comma there starts an
    // entry at 3, and that entry ends at 4, the subject's size.
    if (m_commaList) {
        // Each end followed by a comma starts one more of the list.
        for (Positions frontier = reached; frontier.any();) {
            Positions starts;
            for (qsizetype at = 0; at < subject.size(); ++at)
                if (frontier[std::size_t(at)] && subject[at] == ',')
                    starts.set(std::size_t(at + 1));
            // Offsets reached before are dropped, as their continuations were already followed.
            frontier = ends(0, starts, subject) & ~reached;
            reached |= frontier;
        }
    }
    // Reaching the end is what counts; a match of just a prefix, such as "ab" in "abx", gives
    // false.
    return reached[std::size_t(subject.size())];
}
