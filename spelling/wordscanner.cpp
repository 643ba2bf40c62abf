// SPDX-License-Identifier: GPL-3.0-or-later
#include "spelling/wordscanner.h"

namespace {

bool isApostrophe(QChar c)
{
    // The typewriter apostrophe and U+2019 are treated alike, so "don't" is one word in either
    // spelling.
    return c == u'\'' || c == QChar(0x2019);
}

bool isLetter(QChar c)
{
    // Combining marks count as letters, so an accent stored as a character of its own does not
    // split a word.
    return c.isLetter() || c.isMark();
}

} // namespace

bool WordScanner::isWordChar(QChar c)
{
    return isLetter(c) || c.isDigit();
}

std::optional<TextRange> WordScanner::nextRun(const QString &text, int from)
{
    const int size = int(text.size());
    int start = qMax(0, from);
    // A run that began before from is not split in two.
    while (start > 0 && start < size && isWordChar(text.at(start)) && isWordChar(text.at(start - 1)))
        --start;
    while (start < size && !isWordChar(text.at(start)))
        ++start;
    if (start >= size)
        return std::nullopt;
    int end = start;
    // An apostrophe is taken only between two letters, together with the letter after it:
    // "rock'n'roll" stays whole, while the closing quote of 'word' ends the run. Reading end - 1
    // is within the text because the run starts on a word character, which the first pass takes.
    while (end < size) {
        if (isWordChar(text.at(end)))
            ++end;
        else if (isApostrophe(text.at(end)) && end + 1 < size && isLetter(text.at(end + 1)) && isLetter(text.at(end - 1)))
            end += 2;
        else
            break;
    }
    return TextRange{start, end - start};
}

std::optional<TextRange> WordScanner::addressAround(const QString &text, const TextRange &word)
{
    int start = word.start;
    while (start > 0 && !text.at(start - 1).isSpace())
        --start;
    int end = word.end();
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    // Only this view is trimmed for the test; the returned range keeps the brackets.
    QStringView chunk = QStringView(text).mid(start, end - start);
    // Brackets and quotes around an address are not part of it.
    while (!chunk.isEmpty() && QStringLiteral("(<[\"'").contains(chunk.front()))
        chunk = chunk.mid(1);
    const bool address = chunk.contains(QLatin1String("://")) || chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
        || chunk.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) || chunk.startsWith(u'/')
        || chunk.startsWith(QLatin1String("~/")) || chunk.startsWith(QLatin1String("./")) || chunk.contains(u'\\')
        || (chunk.indexOf(u'@') > 0 && chunk.indexOf(u'.', chunk.indexOf(u'@')) > chunk.indexOf(u'@') + 1);
    if (!address)
        return std::nullopt;
    return TextRange{start, end - start};
}

bool WordScanner::leftOut(const QString &text, const TextRange &word) const
{
    const QStringView view = QStringView(text).mid(word.start, word.length);
    bool digits = false;
    bool letters = false;
    bool lower = false;
    for (const QChar c : view) {
        if (c.isDigit())
            digits = true;
        else if (isLetter(c)) {
            letters = true;
            // Tests for "not upper case" rather than "lower case", so letters of scripts without
            // case do not count as capitals.
            lower = lower || !c.isUpper();
        }
    }
    if (!letters)
        return true;
    // Passing here is not enough for "MP3": it has no lower-case letter, so the capitals option
    // must allow it too.
    if (digits && !m_options.checkDigits)
        return true;
    // One capital letter ("I", "A") is a word like any other.
    if (!lower && word.length > 1 && !m_options.checkCapitals)
        return true;
    return false;
}

std::optional<TextRange> WordScanner::nextWord(const QString &text, int from) const
{
    int pos = from;
    while (const std::optional<TextRange> run = nextRun(text, pos)) {
        pos = run->end();
        if (m_options.ignoreAddresses) {
            if (const std::optional<TextRange> address = addressAround(text, *run)) {
                // Goes on behind the whole address, so its other parts are not offered as words.
                pos = address->end();
                continue;
            }
        }
        if (!leftOut(text, *run))
            return run;
    }
    return std::nullopt;
}

std::optional<TextRange> WordScanner::wordBefore(const QString &text, int pos) const
{
    int end = qMin(pos, int(text.size()));
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    // White space must lie between the word and pos: in "the the" with pos 4, end moves back to 3.
    // Without any, end still equals pos and there is no word.
    if (end == 0 || end == pos || !isWordChar(text.at(end - 1)))
        return std::nullopt;
    int start = end;
    while (start > 0 && (isWordChar(text.at(start - 1))
                         || (isApostrophe(text.at(start - 1)) && start > 1 && isLetter(text.at(start - 2)))))
        --start;
    return TextRange{start, end - start};
}

QString WordScanner::lookupText(const QString &text, const TextRange &word) const
{
    QString lookup = text.mid(word.start, word.length);
    if (m_options.abbreviations && word.end() < text.size() && text.at(word.end()) == u'.')
        lookup += u'.';
    return lookup;
}

std::optional<TextRange> WordScanner::wordAt(const QString &text, int pos)
{
    if (pos < 0 || pos > text.size())
        return std::nullopt;
    int start = pos;
    while (start > 0 && isWordChar(text.at(start - 1)))
        --start;
    const std::optional<TextRange> run = nextRun(text, start);
    // nextRun may skip ahead to a later word, which does not count. A position right behind the
    // last letter does.
    if (!run || run->start > pos || run->end() < pos)
        return std::nullopt;
    return run;
}
