// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// File names as the system keeps them. On Linux a name is bytes, and not
/// every string of bytes is UTF-8; the toolkit's own conversion turns the
/// bytes it cannot decode into U+FFFD, so a file so named could be neither
/// opened nor replaced, and a save would land under another name. Here a
/// byte that is not part of valid UTF-8 becomes one of the lone surrogates
/// U+DC80 to U+DCFF and turns back into the same byte, so every name comes
/// back exactly. Every open, stat and rename of a name given by the user
/// goes through toNative().
namespace FileName {

/// The name's bytes; exact for every name fromNative() made.
QByteArray toNative(const QString &name);
/// The name as text: valid UTF-8 decoded, every other byte kept apart.
QString fromNative(const QByteArray &bytes);

/// Whether the name holds bytes that are not UTF-8 (kept by fromNative()).
/// Such a name cannot be stored as text, nor shown or handed to the
/// toolkit's file functions as it is.
bool holdsRawBytes(const QString &name);

/// The name made absolute (against the current folder) and clean, without
/// the toolkit's file functions, which would lose bytes that are not UTF-8.
QString absolute(const QString &name);

/// Whether a file (of any kind) of that name is there; a link counts as the
/// file it leads to.
bool exists(const QString &name);
/// Whether the name is a regular file, or a link to one.
bool isFile(const QString &name);
/// Whether the name is a folder, or a link to one.
bool isFolder(const QString &name);
/// The names in a folder (without "." and ".."), with their bytes, in the
/// order the system lists them; none when it cannot be read.
QStringList entries(const QString &folder);
/// Makes the folder and the folders above it that are missing; true when it
/// is there afterwards.
bool makePath(const QString &folder);

/// The name as the toolkit's own file functions and dialogs spell it (every
/// byte that is not UTF-8 as U+FFFD): for them to show, never to open.
QString toToolkit(const QString &name);
/// The name a toolkit's file dialog gave back, with the bytes it lost: each
/// part of the path that holds U+FFFD and is not there as it stands is
/// taken from its folder's entries, when exactly one entry shows as that
/// part. Any other name comes back as it is.
QString fromToolkit(const QString &name);

/// The name for messages: every byte that is not UTF-8 as "\xHH".
QString displayName(const QString &name);

} // namespace FileName
