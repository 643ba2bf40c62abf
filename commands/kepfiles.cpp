// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/kepfiles.h"

#include "core/messages.h"
#include "core/vantrelinifile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString Utf8 = QStringLiteral("UTF-8");
const QString HtmlExtension = QStringLiteral("htm");

// A chain of symbolic links longer than this is left as written.
constexpr int MaxLinkDepth = 40;

// A path that ends in a slash names a folder and has no file-name part, so the proposals below
// fall through to their next source.
bool hasFileNamePart(const QString &fileName)
{
    return !fileName.isEmpty() && !QFileInfo(fileName).fileName().isEmpty();
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString parentPath(const QString &path)
{
    // The root is its own parent: "/a" and "/" both give "/", so a surplus ".." cannot climb above
    // it. "/a/b" gives "/a".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString absolutePath(const QString &path)
{
    const QString native = QDir::fromNativeSeparators(path);
    // Not cleaned: "..", taken lexically, could step back over a link.
    return QDir::isAbsolutePath(native) ? native : joinPath(QDir::currentPath(), native);
}

/// The path as the file system resolves it: one part at a time, a link
/// replaced by its target, ".." taken from the resolved folder, parts that
/// do not exist yet appended as they stand.
QString resolvedPath(const QString &path, int depth = 0)
{
    const QString absolute = absolutePath(path);
    // Links that point at each other would recurse without end; past the limit the path is only
    // cleaned lexically.
    if (depth > MaxLinkDepth)
        return QDir::cleanPath(absolute);
    QString resolved = QStringLiteral("/");
    bool existing = true;
    for (const QString &part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            resolved = parentPath(resolved);
            continue;
        }
        QString next = joinPath(resolved, part);
        if (existing) {
            const QFileInfo info(next);
            if (info.isSymLink()) {
                // The target may itself run through links, so it is resolved by the same walk one
                // level deeper. A link whose target is missing ends the lookups for the parts
                // after it.
                next = resolvedPath(info.symLinkTarget(), depth + 1);
                existing = QFileInfo::exists(next);
            } else if (!info.exists()) {
                existing = false;
            }
        }
        resolved = next;
    }
    return resolved;
}

bool sameFolder(QString a, QString b)
{
    // The size check keeps the root "/" from being trimmed to an empty string. "/opt/App/" and
    // "/opt/app" count as the same folder.
    while (a.size() > 1 && a.endsWith(QLatin1Char('/')))
        a.chop(1);
    while (b.size() > 1 && b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- KepFiles ------------------------------------------------------------------

KepEncoding KepEncoding::fromSettings(const TVantrelIniFile &settings)
{
    // The values are matched by position, so their order must follow the fields of KepEncoding.
    return {settings.ReadIntegerSetting(Setting::EncodeMode), settings.ReadStringSetting(Setting::EncodeString),
            settings.ReadBoolSetting(Setting::WriteBOM)};
}

QString KepEncoding::name(bool hasNonASCIIText) const
{
    return KepFiles::encodingFor(encodeMode, encodeString, hasNonASCIIText);
}

bool KepFiles::isInstallationFolder(const QString &fileName, const QString &exeFolder)
{
    if (fileName.isEmpty() || exeFolder.isEmpty())
        return false;
    const QString installation = resolvedPath(exeFolder);
    const QString absolute = absolutePath(fileName);
    // Where the file lands when ".." is taken physically and when it is
    // taken lexically first (as Qt's own path handling does), with and
    // without following a link at the file itself.
    // A path without "." or ".." parts is looked at once.
    const QString clean = QDir::cleanPath(absolute);
    // With "link" leading to "/opt/app/sub", the name "/data/link/../x.xml" resolves physically to
    // "/opt/app/x.xml" but cleans to "/data/x.xml". Either folder may be the installation, so both
    // forms are tested.
    for (const QString &path : clean == absolute ? QStringList{absolute} : QStringList{absolute, clean}) {
        // The first test follows a link at the file itself, the second resolves only its folder. A
        // link that lies in the installation folder and points elsewhere therefore matches too.
        if (sameFolder(parentPath(resolvedPath(path)), installation)
            || sameFolder(resolvedPath(parentPath(path)), installation))
            return true;
    }
    return false;
}

QString KepFiles::encodingFor(int encodeMode, const QString &encodeString, bool hasNonASCIIText)
{
    switch (encodeMode) {
    case 1:
        return hasNonASCIIText ? Utf8 : QString();
    case 2:
        return encodeString;
    default:
        return QString();
    }
}

void KepFiles::settleEncodeMode(TVantrelIniFile &settings)
{
    // Only -1 is replaced, so a mode already decided survives and a second call changes nothing.
    if (settings.ReadIntegerSetting(Setting::EncodeMode) == -1)
        settings.WriteIntegerSetting(Setting::EncodeMode,
                                     settings.ReadStringSetting(Setting::EncodeString).isEmpty() ? 1 : 2);
}

QString KepFiles::lastUrlSegment(const QString &url)
{
    // lastIndexOf gives -1 for a separator that is absent; with none at all, mid(0) returns the
    // whole text. "docs\app.xml" gives "app.xml", and a trailing separator gives an empty segment.
    const qsizetype last = std::max({url.lastIndexOf(QLatin1Char('/')), url.lastIndexOf(QLatin1Char('\\')),
                                     url.lastIndexOf(QLatin1Char(':'))});
    return url.mid(last + 1);
}

QString KepFiles::proposedKepFileName(const QString &programLastKepFile, const QString &lastDIZSave,
                                      const QString &xmlFileUrl)
{
    // Only an empty program entry gives way to lastDIZSave. An entry that is set but lacks a file
    // name goes on to the address instead.
    QString proposal = programLastKepFile.isEmpty() ? lastDIZSave : programLastKepFile;
    if (!hasFileNamePart(proposal))
        proposal = lastUrlSegment(xmlFileUrl);
    if (!hasFileNamePart(proposal))
        proposal = Msg::KEPDefaultFileName;
    return proposal;
}

QString KepFiles::proposedHtmlFileName(const QString &programLastHtmFile, const QString &lastHTMSave)
{
    QString proposal = programLastHtmFile.isEmpty() ? lastHTMSave : programLastHtmFile;
    if (!hasFileNamePart(proposal))
        proposal = Msg::KEPDefaultHtmlName;
    return proposal;
}

QString KepFiles::pageFileName(const QString &kepFileName)
{
    const QFileInfo info(kepFileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot is searched in the name alone, so dots in folders are left as they are. For
    // "/out/app.v2/kep.xml" the name has 7 characters with the dot at 3, so 4 are cut and the page
    // is "/out/app.v2/kep.htm".
    const QString stem = dot < 0 ? kepFileName : kepFileName.left(kepFileName.size() - (name.size() - dot));
    return stem + QLatin1Char('.') + HtmlExtension;
}
