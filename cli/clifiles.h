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

} // namespace CliFiles
