// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/// Replaces a file as a whole, so that a crash or a power cut at any moment
/// leaves either the old file or the complete new one, never a mix. Every
/// file the editor and vantrel-cli write goes through here.
namespace AtomicFile {

enum class Access {
    Keep,    ///< an existing file keeps its mode; a new one follows the umask
    Private, ///< mode 0600, whatever the file had before
};

/// Writes bytes to a fresh temporary file in the target's folder, flushes it
/// to the disk, renames it over fileName and flushes the folder, so the
/// rename survives a power cut once this returns. Temporaries that an earlier
/// save left behind when its process was killed are removed first. A
/// symbolic link, or a chain of them, is written through to the file at its
/// end and every link stays; a target the user may not write, one that is
/// no regular file (a device, a named pipe, a folder) and a link that leads
/// nowhere are refused. Returns false with the reason in *error (when given)
/// and leaves the old file as it was.
bool write(const QString &fileName, const QByteArray &bytes, Access access = Access::Keep, QString *error = nullptr);

/// The file a save of fileName replaces: fileName made absolute, or the end
/// of its chain of symbolic links. False with the reason in *error (when
/// given) where write() would refuse the target.
bool resolveTarget(const QString &fileName, QString *target, QString *error = nullptr);

/// The temporaries of our own saves that are left in folder (after a kill),
/// by file name. For tests and for the clean-up in write().
QStringList leftoverTemporaries(const QString &folder);

/// The steps of write(), in their order.
enum class Step {
    TemporaryWritten, ///< every byte is in the temporary file
    TemporaryFlushed, ///< ... and on the disk
    Renamed,          ///< the temporary has replaced the target
    FolderFlushed,    ///< ... and the rename is on the disk
};

/// Called after each step of every write() in this process with the
/// target's path; for the crash tests, which stop a save there. None by
/// default. Returns the hook it replaces.
using StepHook = void (*)(Step step, const QString &target);
StepHook setStepHook(StepHook hook);

} // namespace AtomicFile
