/*
 * Turns a list of language names into menu entries and tab names, and computes the counter shown
 * for a text. The list comes from a file through read and fromBytes or from the built-in names.
 * Each name becomes a key by languageKey, and the part of the key before the first underscore
 * names the tab. menuEntries and startKeys both build on these keys, so names that differ only in
 * replaced characters count as the same language.
 */
#include "documents/languagelist.h"

#include "core/codepage.h"
#include "core/inputlimits.h"
#include "core/messages.h"

#include <QFile>

#include <algorithm>

namespace LanguageList {

QString english()
{
    return QStringLiteral("English");
}

QStringList builtInLanguages()
{
    return {QStringLiteral("English"),           QStringLiteral("Spanish"),
            QStringLiteral("French"),            QStringLiteral("German"),
            QStringLiteral("Italian"),           QStringLiteral("Japanese"),
            QStringLiteral("ChineseSimplified"), QStringLiteral("ChineseTraditional"),
            QStringLiteral("Russian"),           QStringLiteral("Korean"),
            QStringLiteral("Portuguese")};
}

QStringList fromBytes(const QByteArray &bytes)
{
    const QString text = CodePage::decodeTextFile(bytes);
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            // An empty line in the middle is kept as an empty entry; menuEntries gives it the key
            // "_Menu" and, having no tab name, it is disabled.
            lines.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    // The last line needs no line end; a final line end opens no entry.
    if (!line.isEmpty())
        lines.append(line);

    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // Added after sorting so that English stays first. If the file lists it too, the list holds it
    // twice and menuEntries drops the later one.
    lines.prepend(english());
    return lines;
}

QList<MenuEntry> menuEntries(const QStringList &list)
{
    QList<MenuEntry> entries;
    QStringList keysSeen;
    for (const QString &entry : list) {
        const QString key = languageKey(entry);
        if (!isValidKey(key) || keysSeen.contains(key, Qt::CaseInsensitive))
            continue; // stays in Program_Language, gets no menu entry
        keysSeen.append(key);
        QString caption = entry;
        // A single '&' in a menu caption would mark a shortcut key instead of being shown.
        caption.replace(u'&', QStringLiteral("&&"));
        const QString tab = tabName(key);
        const bool first = entries.isEmpty();
        // The first entry is disabled, as is one whose tab name is empty or English.
        entries.append({caption, key, !first && !tab.isEmpty() && tab.compare(english(), Qt::CaseInsensitive) != 0});
    }
    return entries;
}

QStringList startKeys(const QStringList &list, const std::function<bool(const QString &key)> &isOn)
{
    QStringList keys;
    QStringList tabs{english()};
    const QList<MenuEntry> entries = menuEntries(list);
    // Starts at 1 because the first entry is never enabled; its place is taken by the English tab
    // already in the list.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const MenuEntry &entry = entries.at(i);
        const QString tab = tabName(entry.key);
        // Different keys can share a tab: "Chinese A" and "Chinese B" both give "Chinese", and
        // only the first one switched on is kept.
        if (entry.enabled && isOn(entry.key) && !tabs.contains(tab, Qt::CaseInsensitive)) {
            tabs.append(tab);
            keys.append(entry.key);
        }
    }
    return keys;
}

std::optional<QStringList> read(const QString &fileName)
{
    QByteArray bytes;
    QString error;
    // A missing, unreadable or oversized file gives nullopt and the error text is dropped; an
    // empty file gives a list with just English.
    if (!QFile::exists(fileName) || !InputLimits::readFile(fileName, &bytes, &error))
        return std::nullopt;
    return fromBytes(bytes);
}

QString languageKey(const QString &entry)
{
    QString key = entry;
    for (QChar &c : key) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
                          || u == '_';
        // "Chinese (Simplified)" becomes "Chinese__Simplified_", and with the suffix
        // "Chinese__Simplified__Menu".
        if (!keep)
            c = u'_';
    }
    return key + QStringLiteral("_Menu");
}

QString tabName(const QString &key)
{
    const qsizetype underscore = key.indexOf(u'_');
    return underscore < 0 ? key : key.left(underscore);
}

bool isValidKey(const QString &key)
{
    return !key.isEmpty() && !key.at(0).isDigit();
}

int countedLength(const QString &text)
{
    // A line feed counts as two characters, as CR LF does in the control: "a\nb" gives 4.
    return int(text.size() + text.count(u'\n'));
}

int wordCount(const QString &text)
{
    const QByteArray bytes = CodePage::toWindows1252(text);
    int words = 0;
    bool inWord = false;
    for (const char c : bytes) {
        // Only the space separates words, so "one\ntwo" counts as one word and a run of spaces
        // adds none.
        const bool blank = c == ' ';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

QString counterText(const QString &text, int maxLength)
{
    return Msg::FieldCounter.arg(countedLength(text)).arg(maxLength).arg(wordCount(text));
}

} // namespace LanguageList
