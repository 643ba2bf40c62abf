// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/inifile.h"

#include "core/atomicfile.h"
#include "core/codepage.h"
#include "core/filename.h"
#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sys/stat.h>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool hasOuterBlanks(const QString &text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

// Names that cannot stand in the file as they are (a program called
// "Tool [beta]", a recent file "/a=b.pml") are written in an encoded form of
// ours: the marker, then the name with every character that could end or
// reshape the line written as %XX of its UTF-8 bytes. Every other name is
// written as it is. Any INI reader still parses the file; only this one
// turns the encoded form back into the name.
const QString kEncodedMarker = QStringLiteral("%~");

bool isControl(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format
        || category == QChar::Separator_Line || category == QChar::Separator_Paragraph
        || category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned;
}

bool hasControl(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (isControl(c))
            return true;
    }
    return false;
}

bool startsWithAny(const QString &text, QStringView characters)
{
    return !text.isEmpty() && characters.contains(text.front());
}

// A section name stands as it is when every reader finds the same name
// between the brackets: no bracket inside, nothing another reader takes for
// a comment, no blanks it would trim.
bool plainSectionName(const QString &name)
{
    return !hasControl(name) && !FileName::holdsRawBytes(name) && !hasOuterBlanks(name) && !name.contains(QLatin1Char('['))
        && !name.contains(QLatin1Char(']')) && !name.contains(QLatin1Char(';'))
        && !name.contains(QLatin1Char('#')) && !name.startsWith(kEncodedMarker);
}

// A key stands as it is when the line reads back as that key: no "=", no
// blanks around it, and nothing that makes the line a section or a comment.
bool plainKey(const QString &key)
{
    return !hasControl(key) && !FileName::holdsRawBytes(key) && !hasOuterBlanks(key) && !key.contains(QLatin1Char('='))
        && !startsWithAny(key, u"[;#") && !key.startsWith(kEncodedMarker);
}

bool keptInEncodedForm(char32_t c)
{
    static const QStringView kept = u"-_.~!$&'()*+,/:<>?@^`{|}\"\\";
    if (c < 0x80)
        return QChar::isLetterOrNumber(c) || kept.contains(QChar(c));
    return !isControl(c) && !QChar::isSpace(c);
}

QString encodeName(const QString &name)
{
    QString encoded = kEncodedMarker;
    for (qsizetype i = 0; i < name.size();) {
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const char32_t c = pair ? QChar::surrogateToUcs4(name.at(i), name.at(i + 1)) : name.at(i).unicode();
        const QString character = name.mid(i, length);
        if (keptInEncodedForm(c)) {
            encoded += character;
        } else {
            // The bytes of a file name that is not UTF-8 are kept as they are.
            for (const char byte : FileName::toNative(character))
                encoded += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
        }
        i += length;
    }
    return encoded;
}

QString storedSectionName(const QString &name)
{
    return plainSectionName(name) ? name : encodeName(name);
}

QString storedKey(const QString &key)
{
    return plainKey(key) ? key : encodeName(key);
}

// The inverse of encodeName; a name without the marker is returned as it is.
QString readName(const QString &stored)
{
    if (!stored.startsWith(kEncodedMarker))
        return stored;
    return FileName::fromNative(QByteArray::fromPercentEncoding(stored.mid(kEncodedMarker.size()).toUtf8()));
}

bool storableKey(const QString &key)
{
    return !key.isEmpty();
}

bool storableSection(const QString &section)
{
    return !section.isEmpty();
}

bool storableValue(const QString &value)
{
    return !hasLineBreak(value) && !hasOuterBlanks(value);
}

// A value is written as it is, except a file name whose bytes are not UTF-8
// (as text it would come back as another name) and one that starts like the
// encoded form: those are written in the encoded form of names.
QString storedValue(const QString &value)
{
    return FileName::holdsRawBytes(value) || value.startsWith(kEncodedMarker) ? encodeName(value) : value;
}

} // namespace

TIniFile::TIniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

TIniFile::TIniFile(const QString &fileName, const QByteArray &contents)
    : m_fileName(fileName)
    , m_loaded(true)
    , m_inMemory(true)
{
    parse(contents);
}

TIniFile::~TIniFile() = default;

// ---- reading ----------------------------------------------------------------

TIniFile::Stamp TIniFile::currentStamp() const
{
    Stamp stamp;
    struct stat info;
    if (::stat(QFile::encodeName(m_fileName).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.inode = quint64(info.st_ino);
    return stamp;
}

bool TIniFile::refresh() const
{
    if (m_inMemory)
        return true;
    const Stamp stamp = currentStamp();
    if (m_loaded && stamp == m_stamp)
        return true;
    if (!stamp.exists) {
        m_sections.clear();
        m_stamp = stamp;
        m_loaded = true;
        return true;
    }
    QByteArray bytes;
    QString error;
    if (!InputLimits::readFile(m_fileName, &bytes, &error)) {
        // Reads fall back to defaults; writes refuse (prepareWrite) so the
        // unreadable (or oversized) file is never replaced by an empty one.
        m_sections.clear();
        m_loaded = false;
        return false;
    }
    parse(bytes);
    m_stamp = stamp;
    m_loaded = true;
    return true;
}

void TIniFile::parse(const QByteArray &bytes) const
{
    m_sections.clear();
    QByteArray content = bytes;
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    Section *current = nullptr;
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray rawLine = lines.at(i);
        if (rawLine.endsWith('\r'))
            rawLine.chop(1);
        if (i == lines.size() - 1 && rawLine.isEmpty())
            break; // the line break after the last line
        const QString line = decodeLine(rawLine);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            // "[Name]" holds everything between the outer brackets, so a
            // program named "Tool [beta]" or " Tool" keeps its own section;
            // text after the closing bracket ("[Name] ; note") is ignored.
            const qsizetype open = line.indexOf(QLatin1Char('['));
            const qsizetype close = trimmed.endsWith(QLatin1Char(']')) ? line.lastIndexOf(QLatin1Char(']'))
                                                                        : line.indexOf(QLatin1Char(']'), open + 1);
            if (close > open) {
                Section section;
                section.name = readName(line.mid(open + 1, close - open - 1));
                m_sections.append(section);
                current = &m_sections.last();
                continue;
            }
        }
        if (!current) {
            Section preamble;
            preamble.header = false;
            m_sections.append(preamble);
            current = &m_sections.last();
        }
        Line entry;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const bool comment = trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
        const QString key = equals > 0 && !comment && current->header ? readName(line.left(equals).trimmed()) : QString();
        if (!key.isEmpty()) {
            entry.key = key;
            entry.value = readName(line.mid(equals + 1).trimmed());
        } else {
            entry.raw = rawLine; // blank lines, comments and garbage stay as they were
        }
        current->lines.append(entry);
    }
}

QString TIniFile::decodeLine(const QByteArray &line)
{
    // The file is UTF-8; a line that is not (written by hand in the old
    // single-byte code page) is read as Windows-1252.
    // The file's byte-order mark is gone already; a U+FEFF opening a line
    // is part of it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = utf8.decode(line);
    return utf8.hasError() ? CodePage::fromWindows1252(line) : text;
}

QByteArray TIniFile::serialize() const
{
    QByteArray bytes;
    for (const Section &section : m_sections) {
        if (section.header)
            bytes += (QLatin1Char('[') + storedSectionName(section.name) + QStringLiteral("]\n")).toUtf8();
        for (const Line &line : section.lines) {
            if (line.key.isEmpty())
                bytes += line.raw;
            else
                bytes += (storedKey(line.key) + QLatin1Char('=') + storedValue(line.value)).toUtf8();
            bytes += '\n';
        }
    }
    return bytes;
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    for (const Section &section : m_sections) {
        if (section.header && sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

TIniFile::Section *TIniFile::findSection(const QString &name)
{
    for (Section &section : m_sections) {
        if (section.header && sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

const TIniFile::Line *TIniFile::findLine(const Section &section, const QString &key)
{
    for (const Line &line : section.lines) {
        if (!line.key.isEmpty() && sameName(line.key, key))
            return &line;
    }
    return nullptr;
}

const TIniFile::Line *TIniFile::lookup(const QString &section, const QString &key) const
{
    refresh();
    const Section *found = findSection(section);
    return found ? findLine(*found, key) : nullptr;
}

bool TIniFile::parseInteger(const QString &text, int *value)
{
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = parsed;
    return ok;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Line *line = lookup(section, key);
    return line ? line->value : defaultValue;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const Line *line = lookup(section, key);
    int value = defaultValue;
    if (line)
        parseInteger(line->value, &value);
    return value;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    const Line *line = lookup(section, key);
    int value = 0;
    if (line && parseInteger(line->value, &value))
        return value != 0;
    return defaultValue;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    refresh();
    QStringList keys;
    if (const Section *found = findSection(section)) {
        for (const Line &line : found->lines) {
            if (!line.key.isEmpty())
                keys.append(line.key);
        }
    }
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    refresh();
    QStringList names;
    for (const Section &section : m_sections) {
        if (section.header)
            names.append(section.name);
    }
    return names;
}

bool TIniFile::SectionExists(const QString &section) const
{
    refresh();
    return findSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return lookup(section, key) != nullptr;
}

// ---- writing ----------------------------------------------------------------

void TIniFile::failWrite() const
{
    throw VantrelError(Msg::SettingsWriteFailed.arg(m_fileName));
}

void TIniFile::prepareWrite()
{
    if (!refresh())
        failWrite();
}

bool TIniFile::checkStorable(const QString &section, const QString &key, const QString &value) const
{
    if (m_skipsUnstorable && !(storableSection(section) && storableKey(key) && storableValue(value)))
        return false;
    if (!storableSection(section))
        throw VantrelError(Msg::SettingsNameNotStorable.arg(m_fileName, section));
    if (!storableKey(key))
        throw VantrelError(Msg::SettingsNameNotStorable.arg(m_fileName, key));
    if (!storableValue(value))
        throw VantrelError(Msg::SettingsNameNotStorable.arg(m_fileName, value));
    return true;
}

void TIniFile::commitOrRollBack(const QList<Section> &before)
{
    try {
        commit();
    } catch (...) {
        m_sections = before; // the object goes on with what the file holds
        throw;
    }
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (!checkStorable(section, key, value))
        return;
    prepareWrite();
    const QList<Section> before = m_sections;
    Section *target = findSection(section);
    if (!target) {
        Section added;
        added.name = section;
        m_sections.append(added);
        target = &m_sections.last();
    }
    bool replaced = false;
    for (Line &line : target->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            if (line.value == value)
                return; // nothing changes: leave the file alone
            line.value = value;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        // New keys go after the last key, before trailing blank lines.
        qsizetype at = target->lines.size();
        while (at > 0 && target->lines.at(at - 1).key.isEmpty() && target->lines.at(at - 1).raw.trimmed().isEmpty())
            --at;
        target->lines.insert(at, Line{key, value, QByteArray()});
    }
    commitOrRollBack(before);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::EraseSection(const QString &section)
{
    prepareWrite();
    const QList<Section> before = m_sections;
    const auto removed = m_sections.removeIf([&](const Section &s) { return s.header && sameName(s.name, section); });
    if (removed == 0)
        return;
    commitOrRollBack(before);
}

void TIniFile::ReplaceSection(const QString &section, const QList<QPair<QString, QString>> &entries)
{
    if (!storableSection(section)) {
        if (m_skipsUnstorable)
            return;
        throw VantrelError(Msg::SettingsNameNotStorable.arg(m_fileName, section));
    }
    QList<QPair<QString, QString>> kept;
    for (const auto &entry : entries)
        if (checkStorable(section, entry.first, entry.second))
            kept.append(entry);
    prepareWrite();
    const QList<Section> before = m_sections;
    const QByteArray unchanged = serialize();
    Section replacement;
    replacement.name = section;
    for (const auto &entry : std::as_const(kept))
        replacement.lines.append(Line{entry.first, entry.second, QByteArray()});
    qsizetype at = -1;
    for (qsizetype i = m_sections.size() - 1; i >= 0; --i) {
        if (m_sections.at(i).header && sameName(m_sections.at(i).name, section)) {
            replacement.name = m_sections.at(i).name;
            m_sections.removeAt(i);
            at = i;
        }
    }
    if (at < 0)
        m_sections.append(replacement);
    else
        m_sections.insert(at, replacement);
    if (serialize() == unchanged)
        return; // nothing changes: leave the file alone
    commitOrRollBack(before);
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    prepareWrite();
    Section *target = findSection(section);
    if (!target)
        return;
    const QList<Section> before = m_sections;
    const auto removed = target->lines.removeIf([&](const Line &l) { return !l.key.isEmpty() && sameName(l.key, key); });
    if (removed == 0)
        return;
    commitOrRollBack(before);
}

void TIniFile::commit()
{
    if (m_inMemory)
        return;
    // Written through a symbolic link to the file it names, private to the user.
    if (!AtomicFile::write(m_fileName, serialize(), AtomicFile::Access::Private))
        failWrite();
    m_stamp = currentStamp();
    m_loaded = true;
}
