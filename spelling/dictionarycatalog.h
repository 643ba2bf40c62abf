// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One installed Hunspell dictionary: its name ("en_US") and its two files.
struct DictionaryInfo
{
    QString name;
    QString affFile;
    QString dicFile;
};

/// The Hunspell dictionaries installed on this machine: the user's own
/// folder first ($XDG_DATA_HOME/Vantrel/dictionaries, else
/// ~/.local/share/Vantrel/dictionaries), then the system's
/// /usr/share/hunspell. A name found in an earlier folder hides the same
/// name in a later one.
class DictionaryCatalog
{
public:
    /// The folders above.
    DictionaryCatalog();
    /// Exactly these folders, in this order.
    explicit DictionaryCatalog(QStringList folders);

    static QStringList defaultFolders();
    const QStringList &folders() const { return m_folders; }

    /// Every dictionary with both files, sorted by name.
    QList<DictionaryInfo> available() const;
    std::optional<DictionaryInfo> find(const QString &name) const;

    /// The dictionary for a description language named as in the language
    /// list ("French", "German", "ChineseSimplified"): the one of that
    /// language's main country ("fr_FR"), else the language alone ("fr"),
    /// else any of the language ("fr_CA"). Empty when none is installed.
    QString forLanguage(const QString &languageName) const;

    /// "English (United States)" for "en_US"; the name itself when unknown.
    static QString displayName(const QString &name);
    /// The Debian package that is likely to hold the dictionary ("hunspell-de-de").
    static QString packageHint(const QString &name);

private:
    QStringList m_folders;
};
