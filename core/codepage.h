#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// The system's single-byte code page on this platform: Windows-1252.
namespace CodePage {

/// Converts to Windows-1252; a character the code page cannot hold becomes "?".
QByteArray toWindows1252(const QString &text);

/// Converts Windows-1252 bytes to text (the five unassigned bytes map to
/// the C1 control characters of the same value).
QString fromWindows1252(const QByteArray &bytes);

/// Round trip through Windows-1252: what the text looks like once stored
/// in the code page.
QString throughWindows1252(const QString &text);

/// True when every character of the text is representable in Windows-1252.
bool fitsWindows1252(const QString &text);

/// UTF-8 bytes as text, exactly: a U+FEFF at the start is kept, where
/// QString::fromUtf8 drops it as a byte-order mark. For texts and names
/// taken out of a document, which have no byte-order mark of their own.
QString fromUtf8Exactly(QByteArrayView bytes);

/// Decodes a text file the way the editor reads text files: a UTF-16 (LE or
/// BE) or UTF-8 byte-order mark decides; without a mark the bytes are UTF-8
/// when they are valid UTF-8, else Windows-1252.
QString decodeTextFile(const QByteArray &bytes);

/// The same rule, strict: nothing when the bytes after a mark are not valid
/// in the mark's encoding (an odd UTF-16 length, an unpaired surrogate,
/// invalid or cut UTF-8). markName receives the mark's encoding name, or is
/// cleared when there is no mark.
std::optional<QString> decodeMarkedTextFile(const QByteArray &bytes, QString *markName = nullptr);

} // namespace CodePage
