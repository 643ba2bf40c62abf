// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

/// A small INI file: "[Section]" lines and "Key=Value" lines, section and key
/// names compared without regard to case, keys kept in file order, values
/// stored unquoted, booleans written "1"/"0". Every write goes to the file at
/// once (temporary file in the same folder, renamed over the target, mode
/// 0600); reads see what another writer put there since. Lines it does not
/// understand are kept as they are.
class TIniFile
{
public:
    /// Opens the file; it need not exist. Nothing is read or created yet.
    explicit TIniFile(const QString &fileName);
    /// A copy held in memory of the file whose bytes are given (empty for a
    /// file that does not exist): reads and writes work on the copy alone,
    /// the file is never read again nor written, and what is written is gone
    /// with the object. fileName only names the settings in messages.
    TIniFile(const QString &fileName, const QByteArray &contents);
    virtual ~TIniFile();

    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    const QString &FileName() const { return m_fileName; }

    /// For a copy that lives for one run: a write of a name or value the
    /// format cannot hold is left out without a word instead of refused.
    void setSkipsUnstorable(bool skips) { m_skipsUnstorable = skips; }

    /// The value, or defaultValue when the key is absent. A key present with
    /// an empty value gives the empty text.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    /// A decimal integer; absent, empty or not a number gives defaultValue.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    /// True for any non-zero integer; absent or not a number gives defaultValue.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    /// Each write reaches the file before it returns. A file system refusal
    /// raises VantrelError "Unable to write to <file>" and leaves the file as
    /// it was. An empty section or key name, or a value the format cannot
    /// hold (a line break, blanks around it), is refused likewise. A value
    /// that is a file name whose bytes are not UTF-8, or that starts with
    /// "%~", is written in the encoded form of names below and reads back
    /// exactly.
    ///
    /// Any other section or key name is stored and reads back exactly. A
    /// name that could not stand in the file as it is ("]", "[", ";" or "#"
    /// in a section name, "=" in a key, blanks around it, a line break or
    /// another control character) is written as "%~" followed by the name
    /// with those characters as %XX of their UTF-8 bytes (the bytes of a
    /// file name that is not UTF-8 as they are); every other name
    /// is written as it is.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    /// Key names of the section in file order, spelt as in the file.
    QStringList ReadSection(const QString &section) const;
    /// Section names in file order, spelt as in the file.
    QStringList ReadSections() const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    /// Removes the section with all its keys from the file; an absent
    /// section is no error.
    void EraseSection(const QString &section);
    /// Replaces the whole section by these keys and values, in this order, in
    /// one write (a recent-files list changes at once or not at all). An
    /// empty list leaves the section empty.
    void ReplaceSection(const QString &section, const QList<QPair<QString, QString>> &entries);
    /// Removes one key; an absent key is no error.
    void DeleteKey(const QString &section, const QString &key);

private:
    struct Line
    {
        QString key;   // empty for a line kept as it was
        QString value; // for a key line
        QByteArray raw; // for a line kept as it was, byte for byte
    };
    struct Section
    {
        QString name; // empty for the lines before the first section
        bool header = true;
        QList<Line> lines;
    };
    /// What tells that the file changed: one stat() call, nanoseconds and
    /// the inode (a save by rename makes a new one), no time conversion.
    struct Stamp
    {
        bool exists = false;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        quint64 inode = 0;
        bool operator==(const Stamp &) const = default;
    };

    /// Re-reads the file when it changed since it was last read or written.
    /// Returns false when the file exists but cannot be read.
    bool refresh() const;
    void parse(const QByteArray &bytes) const;
    QByteArray serialize() const;
    void commit(); // writes m_sections to the file
    Stamp currentStamp() const;
    void prepareWrite(); // refresh, refusing to write over an unreadable file
    [[noreturn]] void failWrite() const;
    /// True when the names and the value can be stored; false when they
    /// cannot and this file skips such writes; raises VantrelError otherwise.
    bool checkStorable(const QString &section, const QString &key, const QString &value) const;
    void commitOrRollBack(const QList<Section> &before);

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    static const Line *findLine(const Section &section, const QString &key);
    const Line *lookup(const QString &section, const QString &key) const;
    static bool parseInteger(const QString &text, int *value);
    static QString decodeLine(const QByteArray &line);

    QString m_fileName;
    mutable QList<Section> m_sections;
    mutable Stamp m_stamp;
    mutable bool m_loaded = false;
    bool m_inMemory = false;
    bool m_skipsUnstorable = false;
};
