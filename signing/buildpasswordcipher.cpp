#include "signing/buildpasswordcipher.h"

#include <cryptopp/blowfish.h>
#include <cryptopp/ripemd.h>

#include <algorithm>

struct BuildPasswordCipher::Engines
{
    CryptoPP::BlowfishEncryption encryption;
    CryptoPP::BlowfishDecryption decryption;
};

namespace {

using Block = BuildPasswordCipher::Block;

const std::uint8_t *bytes(const QByteArray &data)
{
    return reinterpret_cast<const std::uint8_t *>(data.constData());
}

void xorInto(Block &target, const Block &other)
{
    for (std::size_t i = 0; i < target.size(); ++i)
        target[i] ^= other[i];
}

Block blockAt(const QByteArray &data, qsizetype offset)
{
    Block block;
    std::copy_n(bytes(data) + offset, block.size(), block.begin());
    return block;
}

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Decodes standard Base64, skipping every character outside the alphabet
// (the "=" fill included), so a value with stray blanks or line breaks
// still reads back.
QByteArray fromBase64Lenient(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    unsigned bits = 0;
    int bitCount = 0;
    for (char c : text) {
        const int value = base64Value(c);
        if (value < 0)
            continue;
        bits = (bits << 6) | unsigned(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.append(char((bits >> bitCount) & 0xFF));
        }
    }
    return out;
}

// Clears a buffer that held password bytes before it is released.
void wipe(QByteArray &data)
{
    std::fill(data.begin(), data.end(), '\0');
    data.clear();
}

} // namespace

BuildPasswordCipher::BuildPasswordCipher(const QByteArray &key)
    : m_engines(std::make_unique<Engines>())
{
    m_engines->encryption.SetKey(bytes(key), std::size_t(key.size()));
    m_engines->decryption.SetKey(bytes(key), std::size_t(key.size()));
}

BuildPasswordCipher::~BuildPasswordCipher() = default;

QByteArray BuildPasswordCipher::keyFromStorageKey(const QByteArray &storageKey)
{
    QByteArray digest(CryptoPP::RIPEMD256::DIGESTSIZE, '\0');
    CryptoPP::RIPEMD256().CalculateDigest(reinterpret_cast<CryptoPP::byte *>(digest.data()),
                                          bytes(storageKey), std::size_t(storageKey.size()));
    return digest;
}

BuildPasswordCipher::Block BuildPasswordCipher::encryptBlock(const Block &plain) const
{
    Block out;
    m_engines->encryption.ProcessBlock(plain.data(), out.data());
    return out;
}

BuildPasswordCipher::Block BuildPasswordCipher::initialVector() const
{
    Block ones;
    ones.fill(0xFF);
    return encryptBlock(ones);
}

QByteArray BuildPasswordCipher::encipherPass(const QByteArray &plain) const
{
    QByteArray out(plain.size(), '\0');
    Block feedback = initialVector();
    const qsizetype fullEnd = plain.size() - plain.size() % 8;
    for (qsizetype offset = 0; offset < fullEnd; offset += 8) {
        Block block = blockAt(plain, offset);
        xorInto(block, feedback);
        const Block cipher = encryptBlock(block);
        std::copy(cipher.begin(), cipher.end(), out.begin() + offset);
        xorInto(feedback, cipher);
    }
    if (fullEnd < plain.size()) {
        const Block keystream = encryptBlock(feedback);
        for (qsizetype i = fullEnd; i < plain.size(); ++i)
            out[i] = char(std::uint8_t(plain[i]) ^ keystream[std::size_t(i - fullEnd)]);
    }
    return out;
}

QByteArray BuildPasswordCipher::decipherPass(const QByteArray &cipher) const
{
    QByteArray out(cipher.size(), '\0');
    Block feedback = initialVector();
    const qsizetype fullEnd = cipher.size() - cipher.size() % 8;
    for (qsizetype offset = 0; offset < fullEnd; offset += 8) {
        const Block block = blockAt(cipher, offset);
        Block plain;
        m_engines->decryption.ProcessBlock(block.data(), plain.data());
        xorInto(plain, feedback);
        std::copy(plain.begin(), plain.end(), out.begin() + offset);
        xorInto(feedback, block);
    }
    if (fullEnd < cipher.size()) {
        const Block keystream = encryptBlock(feedback);
        for (qsizetype i = fullEnd; i < cipher.size(); ++i)
            out[i] = char(std::uint8_t(cipher[i]) ^ keystream[std::size_t(i - fullEnd)]);
    }
    return out;
}

QByteArray BuildPasswordCipher::encipher(const QByteArray &plain) const
{
    QByteArray first = encipherPass(plain);
    QByteArray result = encipherPass(first);
    wipe(first);
    return result;
}

QByteArray BuildPasswordCipher::decipher(const QByteArray &cipher) const
{
    QByteArray first = decipherPass(cipher);
    QByteArray result = decipherPass(first);
    wipe(first);
    return result;
}

QString EncipherBuildPassword(const QString &text, const QString &key)
{
    if (text.isEmpty())
        return QString();
    const BuildPasswordCipher cipher(BuildPasswordCipher::keyFromStorageKey(key.toUtf8()));
    QByteArray plain = text.toUtf8();
    const QByteArray enciphered = cipher.encipher(plain);
    wipe(plain);
    return QString::fromLatin1(enciphered.toBase64());
}

QString DecipherBuildPassword(const QString &text, const QString &key)
{
    const QByteArray enciphered = fromBase64Lenient(text.toLatin1());
    if (enciphered.isEmpty())
        return QString();
    const BuildPasswordCipher cipher(BuildPasswordCipher::keyFromStorageKey(key.toUtf8()));
    QByteArray plain = cipher.decipher(enciphered);
    const QString result = QString::fromUtf8(plain);
    wipe(plain);
    return result;
}
