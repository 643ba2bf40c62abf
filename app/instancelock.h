// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The system-wide "VANTREL" object: a lock file held with a shared flock for
/// the life of the process. Any number of editors may hold it at once; an
/// installer or updater can tell whether one runs by trying an exclusive lock.
class InstanceLock
{
public:
    /// Opens (creating when missing) the lock file "<name>.lock" in folder
    /// and takes a shared lock on it. A failure leaves the lock unheld; the
    /// editor starts anyway, as it would when the object already existed.
    InstanceLock(const QString &folder, const QString &name);
    ~InstanceLock();

    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    /// The folder the editor keeps its lock in: $XDG_RUNTIME_DIR when it is
    /// set and exists, else the given fallback (the settings folder).
    static QString defaultFolder(const QString &fallback);

    /// True while some process holds the named lock in folder.
    static bool isHeldElsewhere(const QString &folder, const QString &name);

private:
    QString m_path;
    int m_fd = -1;
};
