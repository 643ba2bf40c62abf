// SPDX-License-Identifier: GPL-3.0-or-later
#include "signing/cipher/cipherengine.h"

#include <cryptopp/blowfish.h>
#include <cryptopp/ripemd.h>

#include <new>

namespace {

// Holds both directions of one key, since Crypto++ gives each its own class; a block call only has
// to pick one.
struct Engine
{
    CryptoPP::BlowfishEncryption encryption;
    CryptoPP::BlowfishDecryption decryption;
};

} // namespace

extern "C" void vantrel_cipher_ripemd256(const uint8_t *data, size_t size, uint8_t *out)
{
    CryptoPP::RIPEMD256().CalculateDigest(out, data, size);
}

extern "C" void *vantrel_cipher_blowfish_new(const uint8_t *key, size_t size)
{
    // Tested before SetKey, which throws for a size outside this range, so that a bad size comes
    // back as null instead of an exception crossing the C interface.
    if (size < CryptoPP::Blowfish::MIN_KEYLENGTH || size > CryptoPP::Blowfish::MAX_KEYLENGTH)
        return nullptr;
    auto *engine = new (std::nothrow) Engine;
    if (!engine)
        return nullptr;
    engine->encryption.SetKey(key, size);
    engine->decryption.SetKey(key, size);
    return engine;
}

extern "C" void vantrel_cipher_blowfish_block(const void *engine, int decrypt, const uint8_t *in, uint8_t *out)
{
    const auto *e = static_cast<const Engine *>(engine);
    if (decrypt)
        e->decryption.ProcessBlock(in, out);
    else
        e->encryption.ProcessBlock(in, out);
}

extern "C" void vantrel_cipher_blowfish_free(void *engine)
{
    // Takes a pointer from vantrel_cipher_blowfish_new, once; null does nothing, as delete ignores
    // it.
    delete static_cast<Engine *>(engine);
}
