/* The certificates a signing key carries into the signature's X509Data. */
#ifndef INKSEAL_KEYCERTS_H
#define INKSEAL_KEYCERTS_H

#include <openssl/x509.h>
#include <xmlsec/keys.h>

/* Takes cert over: appends it to the key's certificates, or frees it when
 * the key holds that certificate already, so that the signature lists each
 * one once. Returns 0, or -1 when it could not be appended (cert is freed). */
int ink_key_adopt_certificate(xmlSecKeyDataPtr x509, X509 *cert);

/* Appends every certificate of a PEM file to the key's certificates, after
 * those it holds. Fails (-1) when the file cannot be read, holds no
 * certificate block, or a block is not a certificate. */
int ink_key_add_chain_file(xmlSecKeyPtr key, const char *path);

#endif
