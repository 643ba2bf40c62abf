// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

/// The bounds on what Vantrel reads from files that users, download sites
/// or the network hand it. Anything past them ends with a clear message
/// before it can take the memory or the time of the machine. The README
/// lists them ("Files Vantrel reads").
namespace InputLimits {

/// Any file read whole: documents, specification, template, lists, settings.
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
/// Elements nested inside each other in an XML document.
inline constexpr int MaxXmlDepth = 64;
/// Elements in one XML document.
inline constexpr int MaxXmlElements = 100000;
/// Steps and memory one pattern of the field specification may spend on
/// one value.
inline constexpr quint32 MaxPatternSteps = 1000000;
inline constexpr quint32 MaxPatternHeapKiB = 32 * 1024;

/// Reads the whole file into *bytes. False with the reason in *error when it
/// cannot be read, is no regular file or is larger than MaxFileBytes (then
/// nothing is read).
bool readFile(const QString &fileName, QByteArray *bytes, QString *error);

/// Opens a file for reading without waiting: a named pipe with no writer, or
/// a device, would otherwise hold the open or the read for ever. Refuses
/// anything but a regular file (a link to one is one). Returns the open
/// descriptor, which the caller closes, or -1 with the reason in *error.
int openRegularFile(const QString &fileName, QString *error);

/// Whether the file is a regular file (or a link to one), for a name that is
/// handed to a library which opens it itself. False with the reason in
/// *error otherwise.
bool isRegularFile(const QString &fileName, QString *error);

/// The reason a file of this mode is neither read nor replaced; empty for a
/// regular file.
QString notRegularReason(mode_t mode);

} // namespace InputLimits
