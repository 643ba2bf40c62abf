/*
 * Tests the build password cipher from its parts up to the stored text. Known vectors check the
 * block encryption and the key digest, then one chaining pass and the full two passes are compared
 * with CipherByHand, and last come the Base64 texts that are kept. The later tests build on what
 * the first one checks, so a failure there can explain failures further down.
 */
#include "signing/buildpasswordcipher.h"

#include "cipherbyhand.h"

#include <gtest/gtest.h>

namespace {

using Block = BuildPasswordCipher::Block;

// Copies exactly eight bytes whatever the length of the input, so hex must hold at least sixteen
// digits; a shorter string would make the copy read past the end of raw.
Block blockFromHex(const char *hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    Block block{};
    std::copy_n(reinterpret_cast<const std::uint8_t *>(raw.constData()), 8, block.begin());
    return block;
}

// Upper case matches the cipher column of the Blowfish table. The digests below are compared
// without this helper and are written in the lower case that toHex gives.
QByteArray hexOf(const Block &block)
{
    return QByteArray(reinterpret_cast<const char *>(block.data()), 8).toHex().toUpper();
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
        // The key is fixed at construction, so each row needs a cipher of its own.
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
        // One pass done by hand. Running chain again on its result gives the expected value for
        // encipher, so both passes use the same key and the second starts afresh on the output of
        // the first. The lengths tried are 0, 3, 8, 9 and 19 bytes; 19 is two blocks of eight and
        // three bytes over.
        const QByteArray once = CipherByHand::chain(key, plain);
        EXPECT_EQ(cipher.encipherPass(plain).toHex(), once.toHex()) << plain.constData();
        EXPECT_EQ(cipher.encipher(plain).toHex(), CipherByHand::chain(key, once).toHex()) << plain.constData();
        // Undoing is checked for a single pass and for both together, so a fault in one direction
        // of a pass can be told from a wrong order of the two.
        EXPECT_EQ(cipher.decipherPass(once), plain);
        EXPECT_EQ(cipher.decipher(cipher.encipher(plain)), plain);
    }
}

// The stored texts of existing settings files: each is rebuilt by hand on
// Crypto++ (digest, two passes, Base64). Below eight bytes the two passes XOR
// the same keystream block twice, so the stored text is the plain Base64 of
// the password: that is the format, not a fault here, and those rows are
// literals anyone can check.
TEST(BuildPasswordCipher, StoredTextsMatchTheFormatRebuiltByHand)
{
    struct Case { QString password; QString key; QString stored; };
    const QString otherKey = QStringLiteral("another key");
    const auto byHand = [](const QString &password, const QString &key) {
        return CipherByHand::stored(password, key);
    };
    // The literal rows are below eight bytes: "secret7" has seven, which Base64 writes as two full
    // groups of three and one byte over, hence the two padding signs. It gives the same text under
    // both keys. The rows from "password" on reach a full block, where the expected text has to be
    // computed, and the one with non-ASCII letters checks that both sides turn characters into
    // bytes alike.
    const Case cases[] = {
        {QString(), DefaultBuildPasswordKey, QString()},
        {QStringLiteral("a"), DefaultBuildPasswordKey, QStringLiteral("YQ==")},
        {QStringLiteral("secret7"), DefaultBuildPasswordKey, QStringLiteral("c2VjcmV0Nw==")},
        {QStringLiteral("secret7"), otherKey, QStringLiteral("c2VjcmV0Nw==")},
        {QStringLiteral("password"), DefaultBuildPasswordKey, byHand(QStringLiteral("password"), DefaultBuildPasswordKey)},
        {QStringLiteral("password9"), DefaultBuildPasswordKey, byHand(QStringLiteral("password9"), DefaultBuildPasswordKey)},
        {QStringLiteral("0123456789abcdef"), DefaultBuildPasswordKey,
         byHand(QStringLiteral("0123456789abcdef"), DefaultBuildPasswordKey)},
        {QStringLiteral("0123456789abcdefg"), DefaultBuildPasswordKey,
         byHand(QStringLiteral("0123456789abcdefg"), DefaultBuildPasswordKey)},
        {QStringLiteral("Gr\u00FC\u00DFe \u20AC \u4E2D"), DefaultBuildPasswordKey,
         byHand(QStringLiteral("Gr\u00FC\u00DFe \u20AC \u4E2D"), DefaultBuildPasswordKey)},
        {QStringLiteral("password"), otherKey, byHand(QStringLiteral("password"), otherKey)},
    };
    for (const Case &c : cases) {
        const QString stored = EncipherBuildPassword(c.password, c.key);
        EXPECT_EQ(stored.toStdString(), c.stored.toStdString()) << c.password.toStdString();
        // The way back is checked with the key of the row, on the text just produced and not on
        // the expected one.
        EXPECT_EQ(DecipherBuildPassword(stored, c.key).toStdString(), c.password.toStdString());
    }
    // The rebuild is no plain Base64 from eight bytes on, and the key counts.
    EXPECT_NE(byHand(QStringLiteral("password"), DefaultBuildPasswordKey), QStringLiteral("cGFzc3dvcmQ="));
    // Eight bytes is the shortest length at which a wrong key shows up in the stored text; the two
    // "secret7" rows above could not reveal it.
    EXPECT_NE(byHand(QStringLiteral("password"), DefaultBuildPasswordKey), byHand(QStringLiteral("password"), otherKey));
}

TEST(BuildPasswordCipher, DecipheringSkipsCharactersOutsideTheAlphabet)
{
    const QString password = CipherByHand::stored(QStringLiteral("password"), DefaultBuildPasswordKey);
    const QString password9 = CipherByHand::stored(QStringLiteral("password9"), DefaultBuildPasswordKey);
    // A stray character after every third one of the text.
    const auto scattered = [](QString text, const QString &strays) {
        // Stray i goes to index 3 * (i + 1) + i, where the added i makes up for the strays already
        // inserted. A text of 11 characters gets them at 3, 7 and 11 and has then grown to 14; the
        // next index would be 15, so the loop ends and the fourth stray is left out.
        for (qsizetype i = 0; i < strays.size() && 3 * (i + 1) + i <= text.size(); ++i)
            text.insert(3 * (i + 1) + i, strays[i]);
        return text;
    };
    struct Case { QString stored; const char *password; };
    // The rows cover blanks and a line break, strays combined with missing padding, and a padding
    // sign in the middle, which must be skipped and not taken for the end. In the last three rows
    // no character of the alphabet is left, and the result is an empty password and not an error.
    const Case cases[] = {
        {u' ' + password.left(8) + QStringLiteral("\r\n") + password.mid(8) + u' ', "password"},
        {scattered(QString(password).remove(u'='), QStringLiteral("*-.!")), "password"},
        {password9.left(4) + u'=' + password9.mid(4), "password9"},
        {QString(), ""},
        {QStringLiteral("===="), ""},
        {QStringLiteral("\u00E9\u00E9"), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecipherBuildPassword(c.stored, DefaultBuildPasswordKey).toStdString(), c.password)
            << c.stored.toStdString();
}
