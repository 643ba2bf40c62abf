// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/atomicfile.h"

#include "core/filename.h"
#include "core/inputlimits.h"
#include "core/messages.h"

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

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int MaxLinks = 40;

QByteArray linkText(const QByteArray &link)
{
    QByteArray text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.constData(), text.data(), size_t(text.size()));
        if (length < 0)
            return {};
        if (length < text.size())
            return text.left(length);
        text.resize(text.size() * 2);
    }
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

void removeLeftovers(const QString &folder)
{
    for (const QString &name : leftoverTemporaries(folder))
        ::unlink(FileName::toNative(QDir(folder).filePath(name)).constData());
}

int openTemporary(const QString &folder, QString *path)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = QDir(folder).filePath(QStringLiteral(".vantrel-%1-%2.tmp").arg(::getpid()).arg(counter++));
        const int fd = ::open(FileName::toNative(*path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    const int fd = ::open(FileName::toNative(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    DIR *dir = ::opendir(FileName::toNative(folder).constData());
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

bool resolveTarget(const QString &fileName, QString *target, QString *error)
{
    QByteArray path = FileName::toNative(FileName::absolute(fileName));
    for (int links = 0;; ++links) {
        struct stat info{};
        if (::lstat(path.constData(), &info) != 0) {
            // A file where a folder should be is the save's to report, when
            // it tries to make the folder.
            if (errno != ENOENT && errno != ENOTDIR)
                return fail(error, systemError(errno));
            // A new file; but a link into nowhere is refused, as copying
            // through one is: the user named a link, not a new file.
            if (links > 0)
                return fail(error, Msg::FileLinkDangles.arg(FileName::fromNative(path)));
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            const QString reason = InputLimits::notRegularReason(info.st_mode);
            if (!reason.isEmpty())
                return fail(error, reason);
            break;
        }
        if (links == MaxLinks)
            return fail(error, systemError(ELOOP));
        const QByteArray next = linkText(path);
        if (next.isEmpty())
            return fail(error, systemError(errno));
        path = next.startsWith('/') ? next : folderOf(path) + '/' + next;
    }
    *target = FileName::fromNative(path);
    return true;
}

bool write(const QString &fileName, const QByteArray &bytes, Access access, QString *error)
{
    QString target;
    if (!resolveTarget(fileName, &target, error))
        return false;
    const QByteArray encodedTarget = FileName::toNative(target);
    struct stat existing{};
    const bool exists = ::stat(encodedTarget.constData(), &existing) == 0;
    // The rename would replace a file the user made read-only; refuse it as
    // a plain write would be refused.
    if (exists && ::faccessat(AT_FDCWD, encodedTarget.constData(), W_OK, AT_EACCESS) != 0)
        return fail(error, systemError(errno));

    const QString folder = FileName::fromNative(folderOf(encodedTarget));
    removeLeftovers(folder);

    QString temporary;
    const int fd = openTemporary(folder, &temporary);
    if (fd < 0)
        return fail(error, systemError(errno));
    const QByteArray encodedTemporary = FileName::toNative(temporary);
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
