// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>

#include <optional>

/// What the spell check looks at and does, as Spell Check Setup shows it.
struct SpellOptions
{
    bool checkCapitals = false;      // words written in capitals only ("XML")
    bool checkDigits = false;        // words with digits in them ("MP3")
    bool mainDictionaryOnly = false; // description tabs in other languages use the main dictionary too
    bool repeatedWords = true;       // "the the"
    bool spellAsYouType = true;      // underline unknown words while typing
    bool correctAsYouType = true;    // apply the corrections the user taught (Change All) while typing
    bool ignoreAddresses = true;     // web and e-mail addresses, file paths
    bool abbreviations = true;       // a word with its period ("etc.") is tried as an abbreviation
    QString mainDictionary = QStringLiteral("en_US");

    bool operator==(const SpellOptions &) const = default;
};

/// Where the spell checker keeps the user's own files, in the settings
/// folder (the program folder is read-only once installed): the
/// configuration "Spell.cfg" with a section named after the login name, the
/// user's dictionary "<login>.adu" (one word a line) and the learnt
/// corrections "<login>_sp.adl" (a word, a tab, its correction, a line).
class SpellUserFiles
{
public:
    /// folder: the settings folder, with or without a trailing "/".
    explicit SpellUserFiles(const QString &folder, const QString &loginName = currentLoginName());

    const QString &loginName() const { return m_login; }
    QString configFile() const;
    QString userDictionaryFile() const;
    QString correctionsFile() const;

    /// The options of this user; defaults for whatever is not stored.
    SpellOptions readOptions() const;
    /// Raises VantrelError when the file cannot be written.
    void writeOptions(const SpellOptions &options) const;

    /// Where the check dialog was last left, if anywhere.
    std::optional<QPoint> readDialogPosition() const;
    void writeDialogPosition(const QPoint &position) const;

    /// The login name as a file name: letters, digits, ".", "_" and "-"
    /// only (anything else becomes "_"), never empty, never "." or "..".
    static QString safeFileName(const QString &loginName);
    /// The name of the user running the program.
    static QString currentLoginName();

private:
    QString m_folder;
    QString m_login;
};
