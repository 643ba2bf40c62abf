// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codepage.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace CodePage {
namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned positions keep their
// C1 value so that any byte decodes to something and back.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The same table the other way round, in character order: every character
// of a text is looked up when it is written.
constexpr auto kHighBytes = [] {
    std::array<std::pair<char16_t, int>, kHighTable.size()> pairs{};
    for (int i = 0; i < int(kHighTable.size()); ++i)
        pairs[i] = {kHighTable[i], 0x80 + i};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}();

int byteFor(uint code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return int(code);
    if (code > kHighBytes.back().first)
        return -1;
    const auto found = std::lower_bound(kHighBytes.begin(), kHighBytes.end(), code,
                                        [](const std::pair<char16_t, int> &entry, uint wanted) {
                                            return entry.first < wanted;
                                        });
    return found != kHighBytes.end() && found->first == code ? found->second : -1;
}

} // namespace

QByteArray toWindows1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *to = out.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80) {
            *to++ = char(ch.unicode());
            continue;
        }
        // A character beyond the BMP (a surrogate pair) and a lone surrogate
        // both become one "?".
        if (ch.isSurrogate()) {
            if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
                ++i;
            *to++ = '?';
            continue;
        }
        const int b = byteFor(ch.unicode());
        *to++ = b < 0 ? '?' : char(b);
    }
    out.truncate(to - out.constData());
    return out;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *to++ = b >= 0x80 && b < 0xA0 ? QChar(kHighTable[b - 0x80]) : QChar(b);
    }
    return out;
}

QString throughWindows1252(const QString &text)
{
    return fromWindows1252(toWindows1252(text));
}

bool fitsWindows1252(const QString &text)
{
    for (const uint code : text.toUcs4())
        if (byteFor(code) < 0)
            return false;
    return true;
}

namespace {

struct ByteOrderMark
{
    const char *bytes;
    QStringConverter::Encoding encoding;
    const char *name;
};

constexpr ByteOrderMark kMarks[] = {
    {"\xFF\xFE", QStringConverter::Utf16LE, "UTF-16 little-endian"},
    {"\xFE\xFF", QStringConverter::Utf16BE, "UTF-16 big-endian"},
    {"\xEF\xBB\xBF", QStringConverter::Utf8, "UTF-8"},
};

const ByteOrderMark *markOf(const QByteArray &bytes)
{
    for (const ByteOrderMark &mark : kMarks)
        if (bytes.startsWith(mark.bytes))
            return &mark;
    return nullptr;
}

bool hasUnpairedSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> decodeMarkedTextFile(const QByteArray &bytes, QString *markName)
{
    const ByteOrderMark *mark = markOf(bytes);
    if (markName)
        *markName = mark ? QString::fromLatin1(mark->name) : QString();
    if (!mark) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8(bytes);
        return utf8.hasError() ? fromWindows1252(bytes) : text;
    }
    const QByteArrayView body = QByteArrayView(bytes).sliced(qstrlen(mark->bytes));
    const bool utf16 = mark->encoding != QStringConverter::Utf8;
    // Qt's UTF-16 decoder lets an odd last byte and unpaired surrogates pass;
    // both mean the file is not what its mark says.
    if (utf16 && body.size() % 2 != 0)
        return std::nullopt;
    // Stateless: a UTF-8 sequence cut at the end counts as an error. What
    // follows the mark is kept whole, a second mark included.
    QStringDecoder decoder(mark->encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder(body);
    if (decoder.hasError() || (utf16 && hasUnpairedSurrogate(text)))
        return std::nullopt;
    return text;
}

QString fromUtf8Exactly(QByteArrayView bytes)
{
    // Most names and values are ASCII: read as they are, without a decoder.
    if (!bytes.isEmpty()
        && std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString decodeTextFile(const QByteArray &bytes)
{
    if (std::optional<QString> text = decodeMarkedTextFile(bytes))
        return *text;
    // Broken after its mark: read with replacement characters.
    const ByteOrderMark *mark = markOf(bytes);
    return QStringDecoder(mark->encoding, QStringConverter::Flag::ConvertInitialBom)(QByteArrayView(bytes).sliced(qstrlen(mark->bytes)));
}

} // namespace CodePage
