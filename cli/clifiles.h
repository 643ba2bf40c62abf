// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The file names of a vantrel-cli command line, made absolute and checked.
namespace CliFiles {

/// What an input file may be besides a regular file.
enum class Accept {
    RegularFile,
    /// A named pipe too: a secret may come through one ("<(pass show ...)"),
    /// and waiting for its writer is what the user asked for.
    FileOrPipe,
};

/// An input file as a clean absolute path. Raises CliError (exit status 2)
/// when it does not exist, is a folder or another file that is no regular
/// file, or cannot be read. Checked without waiting: a named pipe or a
/// device is refused before anything is read from it.
QString inputFile(const QString &fileName, Accept accept = Accept::RegularFile);

/// An output file as a clean absolute path (relative to the current folder).
/// Raises CliError (exit status 2) when the save would refuse it: it is a
/// device, a named pipe, a folder or a link that leads nowhere.
QString outputFile(const QString &fileName);

/// The folder of the running executable with a trailing "/", found as the
/// application context finds it, but without an application object.
QString programFolder();

/// The shipped example pair in the folder "examples" beside the executable.
/// Named rather than searched for, so that another file in that folder can
/// never pair the company with the wrong program.
inline const QString ExampleCompany = QStringLiteral("larkspur-labs.cml");
inline const QString ExampleProgram = QStringLiteral("orbit-notes.pml");

} // namespace CliFiles
