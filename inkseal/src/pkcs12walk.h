/* SPDX-License-Identifier: MIT */
/* Adds the certificates of a PKCS#12 file's key bags to a signing key. */
#ifndef INKSEAL_PKCS12WALK_H
#define INKSEAL_PKCS12WALK_H

#include <xmlsec/keys.h>

/* Walks the safes of the PFX file in order (plain and password-encrypted
 * ones; others are skipped) and appends to the key's X.509 data every
 * certificate bag that carries a local key identifier, unless the key holds
 * that certificate already. A NULL password is no password. Returns 0, or -1
 * when the file or a safe cannot be read. */
int ink_pkcs12_walk(const char *pfx_path, xmlSecKeyPtr key, const char *password);

#endif
