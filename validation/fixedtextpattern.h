// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <bitset>
#include <optional>
#include <vector>

/// A field pattern that only chooses among fixed texts, such as
/// "^(?:Alpha|Beta::(?:One|Two))?$" or a comma list of them
/// "^(?:(?:A|B)(?:,(?:A|B))*)?$", answered without compiling it: the long
/// vocabulary lists cost most of a verification's pattern compiling, and
/// each is tested against a value or two. Texts are Windows-1252 bytes, as
/// the engine sees them.
class FixedTextPattern
{
public:
    /// The choices of pattern, or nothing when it is any other pattern
    /// (those go to the engine).
    static std::optional<FixedTextPattern> recognise(const QByteArray &pattern);

    /// Whether the engine would find pattern in subject; nothing when the
    /// subject is too long to be sure the engine would not stop at its step
    /// limit first (the engine answers then).
    std::optional<bool> matches(const QByteArray &subject) const;

    static constexpr qsizetype MaxSubjectSize = 256;

private:
    using Positions = std::bitset<MaxSubjectSize + 1>;
    struct Item
    {
        qsizetype start = 0; // a run of plain characters in m_texts, or
        qsizetype size = 0;
        int choice = -1; // a group
    };
    using Branch = std::vector<Item>;
    using Choice = std::vector<Branch>;

    friend class ChoiceReader;

    /// Where the subject can be after choice, started at each of starts.
    Positions ends(int choice, const Positions &starts, QByteArrayView subject) const;

    QByteArray m_texts;            // every run of plain characters, escapes undone
    std::vector<Choice> m_choices; // the first is the whole choice
    bool m_emptyAllowed = false;   // the whole choice is optional
    bool m_commaList = false;      // one or more choices joined with ","
};
