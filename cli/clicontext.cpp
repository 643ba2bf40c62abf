#include "cli/clicontext.h"

#include "cli/clierror.h"
#include "documents/dmmain.h"
#include "documents/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CliContext::CliContext(const QString &settingsSource)
    : m_settings(settingsSource)
{
    m_previousDialogs = setUserDialogs(&m_dialogs);
    m_context = std::make_unique<TdmMain>(m_settings.fileName());
}

CliContext::~CliContext()
{
    m_context.reset();
    setUserDialogs(m_previousDialogs);
}

QString CliContext::inputFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (!info.exists())
        throw usageError(Msg::CliCannotRead.arg(path, Msg::CliNoSuchFile));
    if (info.isDir())
        throw usageError(Msg::CliCannotRead.arg(path, Msg::CliIsAFolder));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw usageError(Msg::CliCannotRead.arg(path, file.errorString()));
    return path;
}

QString CliContext::inputFolder(const QString &folderName)
{
    const QFileInfo info(folderName);
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (!info.isDir() || !info.isReadable())
        throw usageError(Msg::CliCannotRead.arg(path, Msg::CliNoSuchFile));
    return path;
}

QString CliContext::outputFile(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}
