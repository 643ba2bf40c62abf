/* SPDX-License-Identifier: MIT */
/* Finds the certificate that may have signed, among those the signature carries. */
#ifndef INKSEAL_SIGNER_H
#define INKSEAL_SIGNER_H

#include <libxml/tree.h>
#include <openssl/x509.h>
#include <xmlsec/keys.h>

/* Reads the certificates and revocation lists of the signature's X509Data
 * (the first one in its KeyInfo) and takes, in document order, the first
 * end-entity certificate (one that issued no other certificate there) whose
 * chain leads to a certificate of trusted and is not revoked by any list
 * there.
 *
 * Only the trusted certificates given count; the system's own trust store
 * does not. No other kind of key data is ever read, so a bare public key
 * cannot stand in for a certificate.
 *
 * Returns a new key holding that certificate's public key and, as its key
 * certificate, the certificate itself; NULL when no certificate qualifies.
 * The caller destroys the key with xmlSecKeyDestroy() (or hands it to a
 * signature context, which then owns it).
 *
 * When certs is not NULL it receives, whatever the result, the decoded
 * certificates of the X509Certificate elements read, in document order (NULL
 * when they could not all be read), for the caller to free with
 * sk_X509_pop_free(). */
xmlSecKeyPtr ink_trusted_signer_key(xmlNodePtr signature, X509_STORE *trusted,
                                    STACK_OF(X509) **certs);

#endif
