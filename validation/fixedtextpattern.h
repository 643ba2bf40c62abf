// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSet>

#include <optional>

/// A field pattern that only chooses among fixed texts, such as
/// "^(?:Alpha|Beta::(?:One|Two))?$" or a comma list of them
/// "^(?:(?:A|B)(?:,(?:A|B))*)?$", answered by a set lookup instead of
/// compiling it: the long vocabulary lists cost most of a verification's
/// pattern compiling. Texts are Windows-1252 bytes, as the engine sees them.
class FixedTextPattern
{
public:
    /// The fixed texts of pattern, or nothing when it is any other pattern
    /// (those go to the engine).
    static std::optional<FixedTextPattern> recognise(const QByteArray &pattern);

    /// Whether the engine would find pattern in subject; nothing when the
    /// subject is too long to be sure the engine would not stop at its step
    /// limit first (the engine answers then).
    std::optional<bool> matches(const QByteArray &subject) const;

private:
    QSet<QByteArray> m_texts;
    bool m_emptyAllowed = false; // the whole choice is optional
    bool m_commaList = false;    // one or more texts joined with ","
};
