// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/fixedtextpattern.h"

#include <QList>

namespace {

// Far below what would bring the engine near its step limit with these
// patterns, so both always give the same answer.
constexpr qsizetype MaxSubjectSize = 256;
// More texts than any vocabulary list has: such a pattern goes to the engine.
constexpr qsizetype MaxTexts = 4096;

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

/// Reads "text|text(?:...)|..." up to an unmatched ")" or the end into the
/// set of every text it spells; false on anything but plain characters,
/// "(?:", ")" and "|".
class ChoiceReader
{
public:
    explicit ChoiceReader(QByteArrayView text) : m_text(text) {}

    bool readAll(QList<QByteArray> &texts)
    {
        return readChoice(texts) && m_position == m_text.size();
    }

private:
    bool readChoice(QList<QByteArray> &texts)
    {
        for (;;) {
            QList<QByteArray> sequence;
            if (!readSequence(sequence))
                return false;
            texts += sequence;
            if (texts.size() > MaxTexts)
                return false;
            if (m_position < m_text.size() && m_text[m_position] == '|') {
                ++m_position;
                continue;
            }
            return true;
        }
    }

    // One branch: literal runs and groups, each multiplying the texts so far.
    bool readSequence(QList<QByteArray> &texts)
    {
        texts = {QByteArray()};
        while (m_position < m_text.size()) {
            const char c = m_text[m_position];
            if (c == '|' || c == ')')
                return true;
            if (isLiteral(c)) {
                const qsizetype start = m_position;
                while (m_position < m_text.size() && isLiteral(m_text[m_position]))
                    ++m_position;
                const QByteArrayView run = m_text.sliced(start, m_position - start);
                for (QByteArray &text : texts)
                    text += run;
                continue;
            }
            if (!m_text.sliced(m_position).startsWith("(?:"))
                return false;
            m_position += 3;
            QList<QByteArray> inner;
            if (!readChoice(inner) || m_position >= m_text.size() || m_text[m_position] != ')')
                return false;
            ++m_position;
            if (texts.size() * inner.size() > MaxTexts)
                return false;
            QList<QByteArray> joined;
            for (const QByteArray &head : std::as_const(texts))
                for (const QByteArray &tail : std::as_const(inner))
                    joined.append(head + tail);
            texts = joined;
        }
        return true;
    }

    QByteArrayView m_text;
    qsizetype m_position = 0;
};

std::optional<QList<QByteArray>> choiceTexts(QByteArrayView text)
{
    QList<QByteArray> texts;
    if (!ChoiceReader(text).readAll(texts))
        return std::nullopt;
    return texts;
}

} // namespace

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
        const qsizetype size = (body.size() - 14) / 2; // of X, around it "(?:" ")" "(?:,(?:" "))*"
        const QByteArrayView first = body.sliced(0, size + 4);
        const QByteArrayView repeated = body.sliced(size + 4);
        if (size >= 0 && repeated.startsWith("(?:,") && repeated.sliced(4, size + 4) == first) {
            // X balanced on its own makes "(?:X)" one group.
            result.m_commaList = true;
            body = first.sliced(3).chopped(1);
        }
    }
    const std::optional<QList<QByteArray>> texts = choiceTexts(body);
    if (!texts)
        return std::nullopt;
    result.m_texts.reserve(texts->size());
    for (const QByteArray &text : *texts) {
        // A text with a comma would make a list ambiguous.
        if (result.m_commaList && text.contains(','))
            return std::nullopt;
        result.m_texts.insert(text);
    }
    return result;
}

std::optional<bool> FixedTextPattern::matches(const QByteArray &subject) const
{
    if (subject.size() > MaxSubjectSize)
        return std::nullopt;
    if (subject.isEmpty() && m_emptyAllowed)
        return true;
    if (!m_commaList)
        return m_texts.contains(subject);
    for (const QByteArray &part : subject.split(','))
        if (!m_texts.contains(part))
            return false;
    return true;
}
