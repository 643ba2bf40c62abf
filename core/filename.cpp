// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/filename.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileName {

namespace {

// Turns file names from the system's bytes into QString and back without loss, and queries the
// file system with those exact bytes. fromNative() decodes valid UTF-8 and gives every other byte
// its own lone low surrogate, so 0xE9 becomes U+DCE9; toNative() reverses that just before each
// stat(), opendir() or mkdir(). toToolkit() drops the distinction between such bytes, so
// fromToolkit() has to search the folders on disk to recover them.
constexpr char16_t EscapeBase = 0xDC00; // + the byte (0x80 to 0xFF)

/// Whether the character at index stands for a raw byte: a low surrogate of
/// the escape range that is no second half of a pair.
bool isEscapeAt(const QString &name, qsizetype index)
{
    const char16_t c = name.at(index).unicode();
    // The look back at the previous character matters: U+1F4E9 is stored as D83D DCE9, and its
    // second half would otherwise pass for the byte 0xE9.
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF && (index == 0 || !name.at(index - 1).isHighSurrogate());
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

/// The length of the valid UTF-8 sequence at bytes[at] and its code point;
/// 0 when the bytes there are not one.
int sequenceAt(const QByteArray &bytes, qsizetype at, char32_t *codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes.at(at));
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // 0xC0 and 0xC1 could only begin over-long forms and 0xF5 upwards would pass U+10FFFF, so they
    // end in the last branch together with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to length - 1 bytes past the lead.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes.at(at + i));
        if (!isContinuation(next))
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 =
        // 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // Over-long forms, encoded surrogates and values past Unicode are not UTF-8.
    if (value < smallest || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    *codePoint = value;
    return length;
}

} // namespace

QString fromNative(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        if (byte < 0x80) {
            name.append(QChar(byte));
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const int length = sequenceAt(bytes, i, &codePoint);
        // Only one byte is consumed, so the following byte gets its own chance to start a
        // character. An encoded surrogate such as ED B3 A9 becomes three escapes and can't be
        // mistaken for one.
        if (length == 0) {
            name.append(QChar(char16_t(EscapeBase + byte)));
            ++i;
            continue;
        }
        name.append(QStringView(QChar::fromUcs4(codePoint))); // a U+FEFF too, where QString::fromUcs4 drops it
        i += length;
    }
    return name;
}

QByteArray toNative(const QString &name)
{
    if (!holdsRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapeAt(name, i))
            continue;
        // The run between two escapes is converted in one piece, which keeps surrogate pairs
        // whole; "a", U+DCE9, "b" gives 61 E9 62.
        bytes += QStringView(name).mid(plainFrom, i - plainFrom).toUtf8();
        bytes += char(name.at(i).unicode() - EscapeBase);
        plainFrom = i + 1;
    }
    bytes += QStringView(name).mid(plainFrom).toUtf8();
    return bytes;
}

bool holdsRawBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isEscapeAt(name, i))
            return true;
    return false;
}

QString absolute(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(name);
    QByteArray folder(4096, '\0');
    // ERANGE means the buffer is too small for the path, so it is doubled and tried again; any
    // other error falls back to the toolkit's idea of the current folder.
    while (!::getcwd(folder.data(), size_t(folder.size()))) {
        if (errno != ERANGE)
            return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + name);
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(std::strlen(folder.constData())));
    return QDir::cleanPath(fromNative(folder) + QLatin1Char('/') + name);
}

bool exists(const QString &name)
{
    struct stat info{};
    // stat() follows links, so a link whose target is missing counts as absent, as does a name
    // that stat() fails on for another reason.
    return !name.isEmpty() && ::stat(toNative(name).constData(), &info) == 0;
}

bool isFile(const QString &name)
{
    struct stat info{};
    return !name.isEmpty() && ::stat(toNative(name).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolder(const QString &name)
{
    struct stat info{};
    return !name.isEmpty() && ::stat(toNative(name).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QStringList entries(const QString &folder)
{
    QStringList names;
    DIR *listing = ::opendir(toNative(folder).constData());
    if (!listing)
        return names;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray bytes(entry->d_name);
        if (bytes != "." && bytes != "..")
            names.append(fromNative(bytes));
    }
    ::closedir(listing);
    return names;
}

bool makePath(const QString &folder)
{
    const QString path = absolute(folder);
    struct stat info{};
    if (::stat(toNative(path).constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // Parents come first: for "/a/b/c" with only "/a" there, the calls go down to "/a", then make
    // "b" and "c" on the way back. A slash at 0 leaves only the root above, which ends the
    // recursion.
    if (slash > 0 && !makePath(path.left(slash)))
        return false;
    // EEXIST covers a folder that another process made after the stat() above; the process's umask
    // narrows the mode.
    return ::mkdir(toNative(path).constData(), 0777) == 0 || errno == EEXIST;
}

QString toToolkit(const QString &name)
{
    return holdsRawBytes(name) ? QString::fromUtf8(toNative(name)) : name;
}

namespace {

/// The one entry of folder that the toolkit shows as part; empty when none
/// or several do.
QString entryShownAs(const QString &folder, const QString &part)
{
    QString found;
    int matches = 0;
    // fromToolkit() passes an empty path for the first part, which means the root.
    DIR *listing = ::opendir(toNative(folder.isEmpty() ? QStringLiteral("/") : folder).constData());
    if (!listing)
        return {};
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray bytes(entry->d_name);
        if (QString::fromUtf8(bytes) == part) {
            found = fromNative(bytes);
            ++matches;
        }
    }
    ::closedir(listing);
    // Names ending in the bytes E8 and E9 can look the same once decoded, so with several matches
    // none is picked.
    return matches == 1 ? found : QString();
}

} // namespace

QString fromToolkit(const QString &name)
{
    if (!name.contains(QChar::ReplacementCharacter) || !name.startsWith(QLatin1Char('/')) || exists(name))
        return name;
    QString path;
    // The path is rebuilt from the root down, because a folder's real name must be known before
    // its own entries can be listed.
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString next = path + QLatin1Char('/') + part;
        if (part.contains(QChar::ReplacementCharacter) && !exists(next)) {
            const QString entry = entryShownAs(path, part);
            if (!entry.isEmpty())
                next = path + QLatin1Char('/') + entry;
        }
        path = next;
    }
    // The split dropped a closing slash, so it is put back.
    return name.endsWith(QLatin1Char('/')) ? path + QLatin1Char('/') : path;
}

QString displayName(const QString &name)
{
    if (!holdsRawBytes(name))
        return name;
    QString shown;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Escaped bytes start at 0x80, so the number always has two digits: U+DCE9 shows as \xE9.
        if (isEscapeAt(name, i))
            shown += QStringLiteral("\\x") + QString::number(name.at(i).unicode() - EscapeBase, 16).toUpper();
        else
            shown += name.at(i);
    }
    return shown;
}

} // namespace FileName
