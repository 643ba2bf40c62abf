// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The file names of a vantrel-cli command line, made absolute and checked.
namespace CliFiles {

/// An input file as a clean absolute path. Raises CliError (exit status 2)
/// when it does not exist, is a folder or cannot be read.
QString inputFile(const QString &fileName);

/// An output file as a clean absolute path (relative to the current folder).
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
