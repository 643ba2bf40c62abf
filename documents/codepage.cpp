/*
 * Converts text to and from Windows-1252 bytes and decodes text files whose encoding is not known
 * beforehand. Both directions rest on kHighTable, which byteFor searches by code point and
 * fromWindows1252 indexes by byte. Characters without a byte turn into '?' on the way out, so
 * throughWindows1252 yields the text as it would survive storage.
 */
#include "documents/codepage.h"

#include <QList>
#include <QStringDecoder>

#include <array>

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

int byteFor(uint code)
{
    // These code points equal their byte; 0x80 to 0x9F must go through the table, where U+20AC at
    // index 0 gives 0x80 and U+0080 gives -1.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return int(code);
    for (int i = 0; i < int(kHighTable.size()); ++i)
        if (kHighTable[i] == code)
            return 0x80 + i;
    return -1;
}

} // namespace

QByteArray toWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // Whole code points, so a surrogate pair yields one '?' instead of two.
    for (const uint code : text.toUcs4()) {
        const int b = byteFor(code);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kHighTable[b - 0x80]) : QChar(b));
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

QString decodeTextFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Stateless makes a sequence cut off at the end count as an error, which leads to the
    // Windows-1252 fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

} // namespace CodePage
