#pragma once

#include <QString>
#include <QStringList>

#include <QList>

#include <functional>
#include <optional>

/// The rules behind the description languages that need no window: reading
/// "language.dsc", the language key of an entry, its tab name, and the
/// character counter text of a limited field.
namespace LanguageList {

/// "English": always the first language and the one tab that never goes.
QString english();

/// The built-in languages used when "language.dsc" is missing.
QStringList builtInLanguages();

/// The lines of the file (CR, LF or CR LF end a line; lines kept as they
/// are, an empty line is an entry), sorted without regard to case, with
/// "English" in front. Nothing when the file does not exist.
std::optional<QStringList> read(const QString &fileName);

/// The same from the file's bytes (no BOM: UTF-8 when valid, else the
/// single-byte code page).
QStringList fromBytes(const QByteArray &bytes);

/// Every character other than an ASCII letter, digit or "_" becomes "_",
/// then "_Menu" follows: "Chinese Simplified" gives "Chinese_Simplified_Menu".
QString languageKey(const QString &entry);

/// The part of the key before its first "_"; empty when the entry starts
/// with a character other than a letter or digit.
QString tabName(const QString &key);

/// A key that can name a menu entry: it does not start with a digit.
bool isValidKey(const QString &key);

/// One entry of the language menu.
struct MenuEntry
{
    QString caption; // the list entry, "&" doubled
    QString key;
    /// False for the first entry (English, always on) and for an entry that
    /// can have no tab of its own (no tab name, or "English").
    bool enabled = true;
};

/// The menu of a language list: one entry per list entry with a valid key
/// that no earlier entry has (letter case ignored), in list order.
QList<MenuEntry> menuEntries(const QStringList &list);

/// The keys of the languages the start switches on, in menu order: every
/// enabled menu entry after the first for which isOn(key) holds, unless an
/// earlier tab (English included) has its tab name already, letter case
/// ignored.
QStringList startKeys(const QStringList &list, const std::function<bool(const QString &key)> &isOn);

/// The counter "%d/%d Character(s), %d Word(s)" for a field's text as the
/// window holds it (line breaks as LF, each counted as CR LF) and its limit.
QString counterText(const QString &text, int maxLength);

/// The characters of text as a field limit counts them: UTF-16 code units,
/// a line break counting 2 (CR LF).
int countedLength(const QString &text);

/// Maximal runs of characters other than the blank, after conversion to the
/// single-byte code page; tabs and line breaks do not separate words.
int wordCount(const QString &text);

} // namespace LanguageList
