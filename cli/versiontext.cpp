#include "cli/versiontext.h"

#include "core/dmmain.h"
#include "core/messages.h"

#include <QTemporaryDir>

QString versionText()
{
    // The context is only asked for its version strings; its settings file
    // is a name in an empty private folder and is never read.
    QTemporaryDir folder;
    const TdmMain context(folder.filePath(QStringLiteral("vantrel.ini")));
    return Msg::CliVersion.arg(context.VersionString(VersionKey::ProductName),
                               context.VersionString(VersionKey::ProductVersion),
                               context.VersionString(VersionKey::FileVersion),
                               context.VersionString(VersionKey::KEPVersion),
                               context.VersionString(VersionKey::LegalCopyright),
                               context.VersionString(VersionKey::HomePage));
}
