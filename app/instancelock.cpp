// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancelock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString lockPath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

} // namespace

InstanceLock::InstanceLock(const QString &folder, const QString &name)
    : m_path(lockPath(folder, name))
{
    // The result isn't tested: without the folder open() fails below, and m_fd stays -1.
    QDir().mkpath(folder);
    const QByteArray native = QFile::encodeName(m_path);
    // O_CLOEXEC keeps the descriptor out of programs the editor starts; an inherited copy would
    // hold the lock on after a crash of the editor.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Shared: a second instance starts like the first and holds it too.
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}

QString InstanceLock::defaultFolder(const QString &fallback)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    return fallback;
}

bool InstanceLock::isHeldElsewhere(const QString &folder, const QString &name)
{
    const QByteArray native = QFile::encodeName(lockPath(folder, name));
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    // A file that can't be opened, such as one not created yet, counts as not held.
    if (fd < 0)
        return false;
    // LOCK_EX fails while a shared lock exists, and LOCK_NB makes it fail at once instead of
    // waiting.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Given back at once, because an editor starting now waits in its LOCK_SH call.
    if (free)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return !free;
}
