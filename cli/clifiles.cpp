// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clifiles.h"

#include "cli/clierror.h"
#include "core/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CliFiles {

QString inputFile(const QString &fileName)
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

QString outputFile(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

QString programFolder()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString folder = exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace CliFiles
