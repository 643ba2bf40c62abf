#include "cli/privatesettings.h"

#include "cli/clierror.h"
#include "documents/dmmain.h"
#include "documents/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PrivateSettings::PrivateSettings(const QString &source)
    : m_folder(QDir::tempPath() + QStringLiteral("/vantrel-cli-XXXXXX"))
{
    const bool given = !source.isEmpty();
    m_source = given ? QFileInfo(source).absoluteFilePath() : TdmMain::DefaultSettingsFileName();
    if (!m_folder.isValid())
        throw usageError(Msg::CliNoPrivateSettings.arg(m_folder.errorString()));
    m_fileName = m_folder.filePath(QFileInfo(m_source).fileName());

    QFile original(m_source);
    if (!original.exists()) {
        if (given)
            throw usageError(Msg::CliCannotRead.arg(m_source, Msg::CliNoSuchFile));
        return; // a first start: every setting has its default
    }
    if (!original.open(QIODevice::ReadOnly))
        throw usageError(Msg::CliCannotRead.arg(m_source, original.errorString()));
    const QByteArray bytes = original.readAll();
    if (original.error() != QFileDevice::NoError)
        throw usageError(Msg::CliCannotRead.arg(m_source, original.errorString()));

    // It holds the enciphered signing passwords: private like the original.
    QFile copy(m_fileName);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || copy.write(bytes) != bytes.size() || !copy.flush())
        throw usageError(Msg::CliNoPrivateSettings.arg(copy.errorString()));
}
