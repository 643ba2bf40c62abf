/*
 * Turns a build password into Base64 text and back, using hash and Blowfish functions taken from a
 * module loaded at run time. The storage key is hashed to the cipher key, the UTF-8 password goes
 * through two chained passes, and deciphering undoes both. Enciphering and deciphering must derive
 * the key, the starting block and the chaining alike, or stored passwords no longer read back.
 * Nothing in the result tells whether the key was right: a wrong one gives garbled text and no
 * error.
 */
#include "signing/buildpasswordcipher.h"

#include "core/messages.h"
#include "core/sharedlibrary.h"
#include "core/vantrelerror.h"
#include "signing/cipher/cipherengine.h"

#include <algorithm>

namespace {

/// The primitives of the cipher module, loaded once per process.
struct CipherModule
{
    VantrelRipemd256 ripemd256 = nullptr;
    VantrelBlowfishNew blowfishNew = nullptr;
    VantrelBlowfishBlock blowfishBlock = nullptr;
    VantrelBlowfishFree blowfishFree = nullptr;
};

const CipherModule &cipherModule()
{
    // Initialised on first use, by one thread while others wait. When the initialiser throws, the
    // static stays unset and the next call tries to load the module again.
    static const CipherModule module = [] {
        CipherModule loaded;
        SharedLibrary shared(VANTREL_CIPHER_MODULE);
        if (!shared.resolve("vantrel_cipher_ripemd256", loaded.ripemd256)
            || !shared.resolve("vantrel_cipher_blowfish_new", loaded.blowfishNew)
            || !shared.resolve("vantrel_cipher_blowfish_block", loaded.blowfishBlock)
            || !shared.resolve("vantrel_cipher_blowfish_free", loaded.blowfishFree))
            throw VantrelError(Msg::CipherModuleMissing.arg(shared.reason()));
        // The function pointers outlive the local shared, so the library has to stay loaded after
        // it is destroyed.
        shared.keepLoaded();
        return loaded;
    }();
    return module;
}

} // namespace

// Owns one keyed Blowfish engine, which serves both directions. It is not copyable, because two
// owners would free the same engine.
struct BuildPasswordCipher::Engines
{
    explicit Engines(const QByteArray &key)
        : module(cipherModule())
        , engine(module.blowfishNew(reinterpret_cast<const std::uint8_t *>(key.constData()), std::size_t(key.size())))
    {
        // The destructor does not run when the constructor throws; the engine is null then, so
        // nothing is left to free.
        if (!engine)
            throw VantrelError(Msg::CipherKeyRefused);
    }
    ~Engines() { module.blowfishFree(engine); }
    Engines(const Engines &) = delete;
    Engines &operator=(const Engines &) = delete;

    // Handles exactly one block of eight bytes; chaining and tails are up to the callers.
    void process(bool decrypt, const std::uint8_t *in, std::uint8_t *out) const
    {
        module.blowfishBlock(engine, decrypt ? 1 : 0, in, out);
    }

    // Must stay declared before engine, whose initialiser already calls through it.
    const CipherModule &module;
    void *engine;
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

// Does no range check: a whole block must follow offset, which the callers ensure by stopping at
// fullEnd.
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
        // Old bits are not masked off but shifted out at the top; only the lowest bitCount bits
        // still count. For "TW" the values 19 and 22 make 1238 with 12 bits; shifting by 4 gives
        // 77, the letter M, and 4 bits wait for the next character. Fewer than eight bits left at
        // the end are dropped.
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
    // begin() detaches a shared QByteArray, so the zeros reach the original bytes only if no other
    // copy shares them.
    std::fill(data.begin(), data.end(), '\0');
    data.clear();
}

} // namespace

BuildPasswordCipher::BuildPasswordCipher(const QByteArray &key)
    : m_engines(std::make_unique<Engines>(key))
{
}

// Defined here because Engines must be a complete type where it is destroyed.
BuildPasswordCipher::~BuildPasswordCipher() = default;

QByteArray BuildPasswordCipher::keyFromStorageKey(const QByteArray &storageKey)
{
    // RIPEMD-256 writes 32 bytes whatever the length of the storage key, so the buffer must not be
    // shorter.
    QByteArray digest(32, '\0');
    cipherModule().ripemd256(bytes(storageKey), std::size_t(storageKey.size()),
                             reinterpret_cast<std::uint8_t *>(digest.data()));
    return digest;
}

BuildPasswordCipher::Block BuildPasswordCipher::encryptBlock(const Block &plain) const
{
    Block out;
    m_engines->process(false, plain.data(), out.data());
    return out;
}

// Depends on the key alone, so deciphering can compute it again and it need not be stored with the
// password.
BuildPasswordCipher::Block BuildPasswordCipher::initialVector() const
{
    Block ones;
    ones.fill(0xFF);
    return encryptBlock(ones);
}

// The output is as long as the input, without padding: 11 bytes are one full block, with fullEnd
// at 8, and a tail of 3.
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
        // The feedback gathers the starting block and all cipher blocks so far, unlike common CBC,
        // which keeps only the last one.
        xorInto(feedback, cipher);
    }
    if (fullEnd < plain.size()) {
        // The tail is XORed with the encrypted feedback. A password under eight bytes has no full
        // block and is enciphered by this step alone.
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
        m_engines->process(true, block.data(), plain.data());
        xorInto(plain, feedback);
        std::copy(plain.begin(), plain.end(), out.begin() + offset);
        // The cipher block goes into the feedback, as in encipherPass, so here it is the input and
        // not the result.
        xorInto(feedback, block);
    }
    if (fullEnd < cipher.size()) {
        // Encrypts although this is deciphering: the same keystream XORed a second time restores
        // the tail.
        const Block keystream = encryptBlock(feedback);
        for (qsizetype i = fullEnd; i < cipher.size(); ++i)
            out[i] = char(std::uint8_t(cipher[i]) ^ keystream[std::size_t(i - fullEnd)]);
    }
    return out;
}

// The second pass runs over the output of the first with the same key and starting block, so
// decipher can simply apply decipherPass twice.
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
    // Returns before the cipher module is needed, so clearing a password works without it.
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
    // Also reached when the text holds no Base64 character at all.
    if (enciphered.isEmpty())
        return QString();
    const BuildPasswordCipher cipher(BuildPasswordCipher::keyFromStorageKey(key.toUtf8()));
    QByteArray plain = cipher.decipher(enciphered);
    const QString result = QString::fromUtf8(plain);
    // Clears the byte buffer only; the returned string still holds the password and is the
    // caller's to look after.
    wipe(plain);
    return result;
}
