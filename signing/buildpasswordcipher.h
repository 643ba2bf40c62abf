// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

/// The storage key used for "_BuildPFXPwd" when the settings name no other.
inline const QString DefaultBuildPasswordKey = QStringLiteral("71qzm#vrtLK46");

/// Enciphers the signing password of the build options for the settings
/// file: UTF-8 bytes, two passes of the Blowfish chaining below under the
/// RIPEMD-256 digest of the key, then standard Base64 without line breaks.
/// An empty password gives an empty text. The format only obscures: below
/// eight bytes the two passes cancel out, so the settings file's 0600 mode is
/// what actually keeps the password private.
QString EncipherBuildPassword(const QString &text, const QString &key);

/// Reverses EncipherBuildPassword. Characters outside the Base64 alphabet
/// are skipped; an empty text gives an empty password.
QString DecipherBuildPassword(const QString &text, const QString &key);

/// The byte-level cipher behind the two routines above: Blowfish under a raw
/// key with our feedback chaining. The output is exactly as long as the
/// input; a final partial block is XORed with the encrypted feedback.
class BuildPasswordCipher
{
public:
    using Block = std::array<std::uint8_t, 8>;

    /// Key is the raw Blowfish key (4 to 56 bytes). Raises VantrelError when
    /// the cipher module cannot be loaded or refuses the key.
    explicit BuildPasswordCipher(const QByteArray &key);
    ~BuildPasswordCipher();

    BuildPasswordCipher(const BuildPasswordCipher &) = delete;
    BuildPasswordCipher &operator=(const BuildPasswordCipher &) = delete;

    /// The 32-byte Blowfish key made from a storage key's bytes (RIPEMD-256).
    static QByteArray keyFromStorageKey(const QByteArray &storageKey);

    /// One Blowfish block, for checking the primitive.
    Block encryptBlock(const Block &plain) const;

    /// One pass of the chaining, the feedback starting at the encrypted
    /// all-0xFF block.
    QByteArray encipherPass(const QByteArray &plain) const;
    QByteArray decipherPass(const QByteArray &cipher) const;

    /// The two passes the stored password goes through.
    QByteArray encipher(const QByteArray &plain) const;
    QByteArray decipher(const QByteArray &cipher) const;

private:
    struct Engines;
    Block initialVector() const;

    std::unique_ptr<Engines> m_engines; // hides the Crypto++ types from includers
};
