#pragma once

#include <QByteArray>
#include <QString>

#include <cryptopp/blowfish.h>
#include <cryptopp/ripemd.h>

/// The password format rebuilt on Crypto++ alone, step by step from its
/// description, so that the expected stored texts never come from the
/// cipher under test.
namespace CipherByHand {

/// One pass of the chaining written out block by block on plain Blowfish
/// ECB: the feedback starts at the encrypted all-0xFF block, each full block
/// is XORed with it before encryption and then folded into it; a final
/// partial block is XORed with the encrypted feedback.
inline QByteArray chain(const QByteArray &key, const QByteArray &plain)
{
    CryptoPP::BlowfishEncryption e(reinterpret_cast<const CryptoPP::byte *>(key.constData()),
                                   std::size_t(key.size()));
    auto E = [&e](const QByteArray &in) {
        QByteArray out(8, '\0');
        e.ProcessBlock(reinterpret_cast<const CryptoPP::byte *>(in.constData()),
                       reinterpret_cast<CryptoPP::byte *>(out.data()));
        return out;
    };
    auto X = [](const QByteArray &a, const QByteArray &b) {
        QByteArray out(qMin(a.size(), b.size()), '\0');
        for (qsizetype i = 0; i < out.size(); ++i)
            out[i] = char(a[i] ^ b[i]);
        return out;
    };
    QByteArray f = E(QByteArray(8, '\xFF'));
    QByteArray out;
    qsizetype at = 0;
    for (; at + 8 <= plain.size(); at += 8) {
        const QByteArray c = E(X(plain.mid(at, 8), f));
        out += c;
        f = X(f, c);
    }
    if (at < plain.size())
        out += X(plain.mid(at), E(f));
    return out;
}

/// The Blowfish key made from a storage key: its RIPEMD-256 digest.
inline QByteArray blowfishKey(const QString &storageKey)
{
    const QByteArray bytes = storageKey.toUtf8();
    QByteArray digest(CryptoPP::RIPEMD256::DIGESTSIZE, '\0');
    CryptoPP::RIPEMD256().CalculateDigest(reinterpret_cast<CryptoPP::byte *>(digest.data()),
                                          reinterpret_cast<const CryptoPP::byte *>(bytes.constData()),
                                          std::size_t(bytes.size()));
    return digest;
}

/// What the settings file holds for a password: the UTF-8 bytes chained
/// twice under the storage key's digest, then standard Base64.
inline QString stored(const QString &password, const QString &storageKey)
{
    const QByteArray key = blowfishKey(storageKey);
    return QString::fromLatin1(chain(key, chain(key, password.toUtf8())).toBase64());
}

} // namespace CipherByHand
