#include "cli/privatesettings.h"

#include "cli/clierror.h"
#include "cli/clifiles.h"
#include "core/dmmain.h"
#include "core/inputlimits.h"
#include "core/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The copy lives for one run and holds the enciphered signing passwords:
// memory-backed storage suits it best (the user's runtime folder, else the
// shared-memory file system), and every write the commands make there costs
// no disk flush. The temporary folder serves when neither is there.
QString privateFolderTemplate()
{
    QStringList candidates;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime))
        candidates << runtime;
    candidates << QStringLiteral("/dev/shm");
    for (const QString &candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        if (info.isDir() && info.isWritable())
            return candidate + QStringLiteral("/vantrel-cli-XXXXXX");
    }
    return QDir::tempPath() + QStringLiteral("/vantrel-cli-XXXXXX");
}

} // namespace

PrivateSettings::PrivateSettings(const QString &source)
    : m_folder(privateFolderTemplate())
{
    const QString original = source.isEmpty() ? TdmMain::DefaultSettingsFileName() : CliFiles::inputFile(source);
    if (!m_folder.isValid())
        throw usageError(Msg::CliNoPrivateSettings.arg(m_folder.errorString()));
    m_fileName = m_folder.filePath(QFileInfo(original).fileName());

    if (!QFile::exists(original))
        return; // the user's first start: every setting has its default
    QByteArray bytes;
    QString error;
    if (!InputLimits::readFile(original, &bytes, &error))
        throw usageError(Msg::CliCannotRead.arg(original, error));

    // It holds the enciphered signing passwords: private like the original.
    QFile copy(m_fileName);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || copy.write(bytes) != bytes.size() || !copy.flush())
        throw usageError(Msg::CliNoPrivateSettings.arg(copy.errorString()));
}
