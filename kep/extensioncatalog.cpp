// SPDX-License-Identifier: GPL-3.0-or-later
#include "kep/extensioncatalog.h"

#include "core/filename.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "kep/kepextension.h"

#include <QDir>

#include <algorithm>

namespace ExtensionCatalog {

namespace {

const QString PageSuffix = QStringLiteral(".htm");

bool taken(const QList<PageFile> &files, const QString &name)
{
    return std::any_of(files.begin(), files.end(),
                       [&](const PageFile &file) { return file.name.compare(name, Qt::CaseInsensitive) == 0; });
}

/// The settings file keeps a page's include flag under its name: a name it
/// cannot hold as a key would make every save fail. The name is the tab's
/// caption and what --include takes too, so its bytes must be text.
bool storableAsKey(const QString &name)
{
    return !name.isEmpty() && name == name.trimmed() && !FileName::holdsRawBytes(name)
        && !name.contains(QLatin1Char('=')) && !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r'))
        && !name.startsWith(QLatin1Char(';')) && !name.startsWith(QLatin1Char('#'));
}

} // namespace

QString userFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data)) // a relative one is invalid and ignored
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data) + QStringLiteral("/Vantrel/extensions/");
}

bool isReservedName(const QString &name)
{
    return name.compare(QLatin1String("kep_file"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("adds"), Qt::CaseInsensitive) == 0;
}

QList<PageFile> pageFiles(const QString &exeFolder, const QString &userFolder)
{
    QList<PageFile> files;
    for (const QString &folder : {exeFolder, userFolder}) {
        if (folder.isEmpty())
            continue;
        const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        // Listed with their bytes, so that a name that is not UTF-8 is
        // refused by name below rather than missed; unreadable entries are
        // listed too: reading them shows why they fail.
        // Only a page's name is looked at on the disk: the program folder
        // holds many other files.
        QStringList entries = FileName::entries(folder);
        entries.removeIf([&](const QString &entry) {
            return !entry.endsWith(PageSuffix, Qt::CaseInsensitive) || FileName::isFolder(base + entry);
        });
        std::sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
            const int order = a.compare(b, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : a < b;
        });
        for (const QString &entry : std::as_const(entries)) {
            const QString name = entry.left(entry.size() - PageSuffix.size());
            if (name.isEmpty() || isReservedName(name) || taken(files, name))
                continue;
            files.append({name, base});
        }
    }
    return files;
}

std::vector<std::unique_ptr<TKEPExtension>> LoadExtensions(const QString &exeFolder, const QString &userFolder)
{
    std::vector<std::unique_ptr<TKEPExtension>> extensions;
    for (const PageFile &file : pageFiles(exeFolder, userFolder)) {
        if (!storableAsKey(file.name)) {
            userDialogs().error(Msg::ExtensionNameNotStorable.arg(file.name));
            continue;
        }
        try {
            std::unique_ptr<TKEPExtension> extension = TKEPExtension::fromFile(file.folder, file.name);
            if (!extension->Title().isEmpty())
                extensions.push_back(std::move(extension));
        } catch (const VantrelError &error) {
            userDialogs().error(error.message());
        }
    }
    return extensions;
}

bool ReadIncludeFlag(const TIniFile &settings, const QString &programName, const QString &extensionName)
{
    return settings.ReadBool(programName, extensionName, true);
}

void WriteIncludeFlag(TIniFile &settings, const QString &programName, const QString &extensionName, bool include)
{
    settings.WriteBool(programName, extensionName, include);
}

} // namespace ExtensionCatalog
