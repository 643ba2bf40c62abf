// SPDX-License-Identifier: GPL-3.0-or-later
#include "spelling/dictionarycatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>

namespace {

/// Language-list names that are not the name Qt gives the language.
struct LanguageAlias
{
    const char *listName;
    const char *locale;
};

const LanguageAlias Aliases[] = {
    {"ChineseSimplified", "zh_CN"},
    {"ChineseTraditional", "zh_TW"},
    {"Norwegian", "nb_NO"},
    {"Brazilian", "pt_BR"},
};

/// The locale name ("fr_FR") of a language-list name, or empty.
QString localeOf(const QString &languageName)
{
    for (const LanguageAlias &alias : Aliases)
        if (languageName.compare(QLatin1String(alias.listName), Qt::CaseInsensitive) == 0)
            return QLatin1String(alias.locale);
    for (int code = QLocale::AnyLanguage + 1; code <= QLocale::LastLanguage; ++code) {
        const auto language = static_cast<QLocale::Language>(code);
        if (QLocale::languageToString(language).compare(languageName, Qt::CaseInsensitive) == 0)
            return QLocale(language).name();
    }
    return {};
}

} // namespace

DictionaryCatalog::DictionaryCatalog()
    : m_folders(defaultFolders())
{
}

DictionaryCatalog::DictionaryCatalog(QStringList folders)
    : m_folders(std::move(folders))
{
}

QStringList DictionaryCatalog::defaultFolders()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return {dataHome + QStringLiteral("/Vantrel/dictionaries"), QStringLiteral("/usr/share/hunspell")};
}

QList<DictionaryInfo> DictionaryCatalog::available() const
{
    QList<DictionaryInfo> found;
    for (const QString &folder : m_folders) {
        const QDir dir(folder);
        const QStringList dics = dir.entryList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &dic : dics) {
            const QString name = QFileInfo(dic).completeBaseName();
            const QString aff = dir.filePath(name + QStringLiteral(".aff"));
            if (!QFileInfo(aff).isReadable())
                continue;
            if (std::any_of(found.begin(), found.end(), [&](const DictionaryInfo &d) { return d.name == name; }))
                continue;
            found.append({name, aff, dir.filePath(dic)});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const DictionaryInfo &a, const DictionaryInfo &b) { return a.name < b.name; });
    return found;
}

std::optional<DictionaryInfo> DictionaryCatalog::find(const QString &name) const
{
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    for (const QString &folder : m_folders) {
        const QDir dir(folder);
        const QString aff = dir.filePath(name + QStringLiteral(".aff"));
        const QString dic = dir.filePath(name + QStringLiteral(".dic"));
        if (QFileInfo(aff).isReadable() && QFileInfo(dic).isReadable())
            return DictionaryInfo{name, aff, dic};
    }
    return std::nullopt;
}

QString DictionaryCatalog::forLanguage(const QString &languageName) const
{
    const QString locale = localeOf(languageName);
    if (locale.isEmpty())
        return {};
    const QString language = locale.section(u'_', 0, 0);
    for (const QString &candidate : {locale, language})
        if (find(candidate))
            return candidate;
    for (const DictionaryInfo &info : available())
        if (info.name.startsWith(language + u'_'))
            return info.name;
    return {};
}

QString DictionaryCatalog::displayName(const QString &name)
{
    const QLocale locale(name);
    if (locale.language() == QLocale::C || !name.startsWith(QLocale::languageToCode(locale.language())))
        return name;
    if (name.contains(u'_'))
        return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                             QLocale::territoryToString(locale.territory()));
    return QLocale::languageToString(locale.language());
}

QString DictionaryCatalog::packageHint(const QString &name)
{
    return QStringLiteral("hunspell-") + name.toLower().replace(u'_', u'-');
}
