// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clifiles.h"

#include "cli/clierror.h"
#include "core/atomicfile.h"
#include "core/filename.h"
#include "core/inputlimits.h"
#include "core/messages.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace CliFiles {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString inputFile(const QString &fileName, Accept accept)
{
    const QString path = FileName::absolute(fileName);
    struct stat info{};
    // stat() follows links, so a link to a folder is refused as a folder and a link that leads
    // nowhere as a missing file.
    if (::stat(FileName::toNative(path).constData(), &info) != 0)
        throw usageError(Msg::CliCannotRead.arg(path, errno == ENOENT ? Msg::CliNoSuchFile : systemError(errno)));
    if (S_ISDIR(info.st_mode))
        throw usageError(Msg::CliCannotRead.arg(path, Msg::CliIsAFolder));
    // Returned without being opened, since opening a pipe for reading can wait for its writer.
    if (accept == Accept::FileOrPipe && S_ISFIFO(info.st_mode))
        return path;
    QString error;
    // Opened only to learn whether it can be read; the descriptor is closed again and the caller
    // gets the path.
    const int fd = InputLimits::openRegularFile(path, &error);
    if (fd < 0)
        throw usageError(Msg::CliCannotRead.arg(path, error));
    ::close(fd);
    return path;
}

QString outputFile(const QString &fileName)
{
    const QString path = FileName::absolute(fileName);
    QString target;
    QString error;
    // Only the verdict counts: the resolved target is dropped and the path as named is returned.
    if (!AtomicFile::resolveTarget(path, &target, &error))
        throw usageError(Msg::CliCannotWrite.arg(path, error));
    return path;
}

QString programFolder()
{
    // Empty when the link cannot be resolved; the current folder then takes its place.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString folder = exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace CliFiles
