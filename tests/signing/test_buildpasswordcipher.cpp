// SPDX-License-Identifier: GPL-3.0-or-later
#include "signing/buildpasswordcipher.h"

#include <cryptopp/blowfish.h>

#include <gtest/gtest.h>

namespace {

using Block = BuildPasswordCipher::Block;

Block blockFromHex(const char *hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    Block block{};
    std::copy_n(reinterpret_cast<const std::uint8_t *>(raw.constData()), 8, block.begin());
    return block;
}

QByteArray hexOf(const Block &block)
{
    return QByteArray(reinterpret_cast<const char *>(block.data()), 8).toHex().toUpper();
}

// One pass of the chaining written out block by block on plain Blowfish ECB,
// so the cipher's own loop is checked against the rule, not against itself.
QByteArray chainByHand(const QByteArray &key, const QByteArray &plain)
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

} // namespace

TEST(BuildPasswordCipher, PrimitivesMatchPublishedVectors)
{
    // Schneier's Blowfish vectors: big-endian halves, standard pi tables.
    struct BlowfishCase { const char *key, *plain, *cipher; };
    const BlowfishCase blowfish[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    };
    for (const BlowfishCase &c : blowfish) {
        const BuildPasswordCipher cipher(QByteArray::fromHex(c.key));
        EXPECT_EQ(hexOf(cipher.encryptBlock(blockFromHex(c.plain))), QByteArray(c.cipher)) << c.key;
    }

    struct DigestCase { QByteArray input; const char *digest; };
    const DigestCase ripemd256[] = {
        {"", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
        {"abc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
    };
    for (const DigestCase &c : ripemd256)
        EXPECT_EQ(BuildPasswordCipher::keyFromStorageKey(c.input).toHex(), QByteArray(c.digest))
            << c.input.constData();
}

TEST(BuildPasswordCipher, ChainingFollowsTheFeedbackRule)
{
    const QByteArray key = QByteArray::fromHex("0123456789ABCDEF");
    const BuildPasswordCipher cipher(key);
    // Empty, partial only, one full block, full plus partial, two full plus partial.
    for (const QByteArray &plain : {QByteArray(), QByteArray("abc"), QByteArray("12345678"),
                                    QByteArray("123456789"), QByteArray("0123456789abcdefXYZ")}) {
        const QByteArray once = chainByHand(key, plain);
        EXPECT_EQ(cipher.encipherPass(plain).toHex(), once.toHex()) << plain.constData();
        EXPECT_EQ(cipher.encipher(plain).toHex(), chainByHand(key, once).toHex()) << plain.constData();
        EXPECT_EQ(cipher.decipherPass(once), plain);
        EXPECT_EQ(cipher.decipher(cipher.encipher(plain)), plain);
    }
}

// Recorded once from this implementation after the primitive and chaining
// checks above passed; they pin the stored format for existing settings files.
// Below eight bytes the two passes XOR the same keystream block twice, so the stored text
// is the plain Base64 of the password: that is the format, not a fault here.
TEST(BuildPasswordCipher, StoredTextsMatchRecordedVectors)
{
    struct Case { QString password; QString key; const char *stored; };
    const Case cases[] = {
        {QString(), DefaultBuildPasswordKey, ""},
        {QStringLiteral("a"), DefaultBuildPasswordKey, "YQ=="},
        {QStringLiteral("secret7"), DefaultBuildPasswordKey, "c2VjcmV0Nw=="},
        {QStringLiteral("password"), DefaultBuildPasswordKey, "9WYr95HXacQ="},
        {QStringLiteral("password9"), DefaultBuildPasswordKey, "9WYr95HXacQn"},
        {QStringLiteral("0123456789abcdef"), DefaultBuildPasswordKey, "jiP2SSQLxES2chU+pee8Eg=="},
        {QStringLiteral("0123456789abcdefg"), DefaultBuildPasswordKey, "jiP2SSQLxES2chU+pee8Eg0="},
        {QStringLiteral("Gr\u00FC\u00DFe \u20AC \u4E2D"), DefaultBuildPasswordKey, "vUtrZ+wQuyf4ynyeiX/i"},
        {QStringLiteral("password"), QStringLiteral("another key"), "c0MQC5Oerh8="},
    };
    for (const Case &c : cases) {
        const QString stored = EncipherBuildPassword(c.password, c.key);
        EXPECT_EQ(stored.toStdString(), c.stored) << c.password.toStdString();
        EXPECT_EQ(DecipherBuildPassword(stored, c.key).toStdString(), c.password.toStdString());
    }
}

TEST(BuildPasswordCipher, DecipheringSkipsCharactersOutsideTheAlphabet)
{
    struct Case { const char *stored; const char *password; };
    const Case cases[] = {
        {" 9WYr95HX\r\nacQ= ", "password"},
        {"9W*Yr9-5HX.ac!Q", "password"},
        {"9WYr=95HXacQn", "password9"},
        {"", ""},
        {"====", ""},
        {"\u00E9\u00E9", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecipherBuildPassword(QString::fromUtf8(c.stored), DefaultBuildPasswordKey).toStdString(),
                  c.password)
            << c.stored;
}
