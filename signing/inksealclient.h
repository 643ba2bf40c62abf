#pragma once

#include <QString>

/// The binding of libinkseal.so. The editor links it at build time, so it
/// cannot start without it; vantrel-cli loads it at its first call (a missing
/// library raises VantrelError then). Texts go in as NUL-terminated 8-bit
/// strings: paths in the file-system encoding, the password as UTF-8. Calls
/// are made one at a time from one thread; the library is not re-entrant.
namespace InkSeal {

/// Size of the buffer LastSignError hands to the library.
inline constexpr int LastErrorBufferSize = 10240;

/// Signs inPath into outPath (they may be equal) with the key and certificates
/// of the PFX file; the result of the library unchanged: 0 success, -1 failure.
int SignFilePfx(const QString &inPath, const QString &outPath, const QString &pfxPath,
                const QString &password);

/// Signs inPath into outPath with a PFX file or a key on a PKCS#11 token
/// (key: the path or the URI), its password or PIN, a PEM chain file and a
/// digest ("sha1", "sha256"), each empty for none or the default.
int SignFileKey(const QString &inPath, const QString &outPath, const QString &key,
                const QString &secret, const QString &chainPath, const QString &digest);

/// Verifies the signature of path against the trusted certificates; an empty
/// crlPath passes no revocation lists. 0 valid, -1 invalid or failed.
int VerifyFile(const QString &path, const QString &trustedCertsPath, const QString &crlPath);

/// The library's last error text: up to the first NUL, decoded from UTF-8.
QString LastSignError();

} // namespace InkSeal
