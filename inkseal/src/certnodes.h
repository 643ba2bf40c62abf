/* SPDX-License-Identifier: MIT */
/* Certificates and revocation lists held in Base64 by XML-DSig elements. */
#ifndef INKSEAL_CERTNODES_H
#define INKSEAL_CERTNODES_H

#include <libxml/tree.h>
#include <openssl/x509.h>

/* Decodes an X509Certificate element; NULL with the last error set. The
 * caller frees the certificate with X509_free(). */
X509 *ink_decode_certificate(xmlNodePtr node);

/* Decodes an X509CRL element; NULL when it holds no valid list. The caller
 * frees it with X509_CRL_free(). */
X509_CRL *ink_decode_crl(xmlNodePtr node);

#endif
