// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

StepHook g_stepHook = nullptr;

void reached(Step step, const QString &target)
{
    if (g_stepHook)
        g_stepHook(step, target);
}

// ".vantrel-<pid>-<n>.tmp": short and of its own, so a target whose name is
// near the file system's limit can still be replaced, and the pid tells a
// live writer's file from one whose process is gone.
const QString kTemporaryPrefix = QStringLiteral(".vantrel-");
const QString kTemporarySuffix = QStringLiteral(".tmp");

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// The process id in a temporary's name ".vantrel-<pid>-<n>.tmp"; 0 for any
/// other name. Read by hand: a folder listing's name filter compiles a
/// regular expression at every save, which costs more than the save itself.
pid_t temporaryOwner(const QString &name)
{
    if (name.size() < kTemporaryPrefix.size() + kTemporarySuffix.size() || !name.startsWith(kTemporaryPrefix)
        || !name.endsWith(kTemporarySuffix))
        return 0;
    const QStringView middle = QStringView(name).mid(kTemporaryPrefix.size(),
                                                     name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
    const qsizetype dash = middle.indexOf(u'-');
    if (dash < 0 || !allDigits(middle.left(dash)) || !allDigits(middle.mid(dash + 1)))
        return 0;
    return pid_t(middle.left(dash).toLongLong());
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool processAlive(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

QString resolvedTarget(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

void removeLeftovers(const QString &folder)
{
    for (const QString &name : leftoverTemporaries(folder))
        QFile::remove(QDir(folder).filePath(name));
}

int openTemporary(const QString &folder, QString *path)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = QDir(folder).filePath(QStringLiteral(".vantrel-%1-%2.tmp").arg(::getpid()).arg(counter++));
        const int fd = ::open(QFile::encodeName(*path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A rename is only durable once the folder that holds the name is on disk.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file system that cannot sync a folder (EINVAL) has nothing to flush.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

} // namespace

StepHook setStepHook(StepHook hook)
{
    return std::exchange(g_stepHook, hook);
}

QStringList leftoverTemporaries(const QString &folder)
{
    // Read with readdir and only our own names looked at: a folder listing
    // makes a file information object for every file of a folder that may
    // hold thousands.
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const QByteArray prefix = QFile::encodeName(kTemporaryPrefix);
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) != 0)
            continue;
        struct stat info{};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        const pid_t owner = temporaryOwner(name);
        if (owner > 0 && !processAlive(owner))
            names.append(name);
    }
    ::closedir(dir);
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool write(const QString &fileName, const QByteArray &bytes, Access access, QString *error)
{
    const QString target = resolvedTarget(fileName);
    const QByteArray encodedTarget = QFile::encodeName(target);
    struct stat existing{};
    const bool exists = ::stat(encodedTarget.constData(), &existing) == 0;
    // The rename would replace a file the user made read-only; refuse it as
    // a plain write would be refused.
    if (exists && ::faccessat(AT_FDCWD, encodedTarget.constData(), W_OK, AT_EACCESS) != 0)
        return fail(error, systemError(errno));

    const QString folder = QFileInfo(target).absolutePath();
    removeLeftovers(folder);

    QString temporary;
    const int fd = openTemporary(folder, &temporary);
    if (fd < 0)
        return fail(error, systemError(errno));
    const QByteArray encodedTemporary = QFile::encodeName(temporary);
    const mode_t mode = access == Access::Private ? 0600 : exists ? (existing.st_mode & 07777) : 0;
    // The mode is set before the first byte, so the data never shows more.
    bool written = (mode == 0 || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes);
    if (written)
        reached(Step::TemporaryWritten, target);
    written = written && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written)
        reached(Step::TemporaryFlushed, target);
    if (written && ::rename(encodedTemporary.constData(), encodedTarget.constData()) != 0) {
        written = false;
        code = errno;
    }
    if (!written) {
        ::unlink(encodedTemporary.constData());
        return fail(error, systemError(code));
    }
    reached(Step::Renamed, target);
    if (!syncFolder(folder))
        return fail(error, systemError(errno));
    reached(Step::FolderFlushed, target);
    return true;
}

} // namespace AtomicFile
