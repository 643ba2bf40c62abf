// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two primitives of the build password cipher, in a module of their own
// (libvantrel-cipher.so beside the executables) that is loaded at the first
// use: the library behind them costs more to load than the rest of a
// vantrel-cli run, and most runs never touch a password.

#include <stddef.h>
#include <stdint.h>

#define VANTREL_CIPHER_MODULE "libvantrel-cipher.so"

extern "C" {
/// RIPEMD-256 of size bytes at data into out (32 bytes).
typedef void (*VantrelRipemd256)(const uint8_t *data, size_t size, uint8_t *out);
/// A Blowfish engine under a raw key of 4 to 56 bytes; null for another size.
typedef void *(*VantrelBlowfishNew)(const uint8_t *key, size_t size);
/// One 8-byte block, encrypted (decrypt 0) or decrypted (decrypt 1).
typedef void (*VantrelBlowfishBlock)(const void *engine, int decrypt, const uint8_t *in, uint8_t *out);
typedef void (*VantrelBlowfishFree)(void *engine);

__attribute__((visibility("default"))) void vantrel_cipher_ripemd256(const uint8_t *data, size_t size, uint8_t *out);
__attribute__((visibility("default"))) void *vantrel_cipher_blowfish_new(const uint8_t *key, size_t size);
__attribute__((visibility("default"))) void vantrel_cipher_blowfish_block(const void *engine, int decrypt,
                                                                         const uint8_t *in, uint8_t *out);
__attribute__((visibility("default"))) void vantrel_cipher_blowfish_free(void *engine);
}
