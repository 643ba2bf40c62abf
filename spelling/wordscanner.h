// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spelling/spelloptions.h"

#include <QString>

#include <optional>

/// A stretch of a text: start and length in UTF-16 code units.
struct TextRange
{
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    bool operator==(const TextRange &) const = default;
};

/// Splits a text into the words the spell check looks at. A word is a run of
/// letters and digits, with apostrophes inside it ("don't"); hyphens and
/// other marks separate words. The options leave out words in capitals,
/// words with digits and web or e-mail addresses and file paths; a run of
/// digits alone is never a word.
class WordScanner
{
public:
    explicit WordScanner(const SpellOptions &options) : m_options(options) {}

    /// The next word at or after from that the options let through.
    std::optional<TextRange> nextWord(const QString &text, int from) const;
    /// The word that ends at or before pos with nothing but white space
    /// between it and pos, if any (the first of a repeated pair).
    std::optional<TextRange> wordBefore(const QString &text, int pos) const;
    /// The text to look up for a word: with its period when the options
    /// accept abbreviations and one follows.
    QString lookupText(const QString &text, const TextRange &word) const;

    /// The whole word around pos (the one the mouse points at), if any.
    static std::optional<TextRange> wordAt(const QString &text, int pos);

    static bool isWordChar(QChar c);

private:
    /// The next run of word characters at or after from, whatever the options.
    static std::optional<TextRange> nextRun(const QString &text, int from);
    bool leftOut(const QString &text, const TextRange &word) const;
    /// The run of non-blank characters around a word, if it is an address.
    static std::optional<TextRange> addressAround(const QString &text, const TextRange &word);

    SpellOptions m_options;
};
