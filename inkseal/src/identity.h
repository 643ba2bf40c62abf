/* SPDX-License-Identifier: MIT */
/* The identity check: the signing certificate must name the KEP file's publisher. */
#ifndef INKSEAL_IDENTITY_H
#define INKSEAL_IDENTITY_H

#include <libxml/tree.h>
#include <openssl/x509.h>
#include <xmlsec/keys.h>

/* Checks the certificate whose key made or verified the signature (the key
 * certificate of signing_key, as xmlsec reports it) among the X509Certificate
 * elements of the signature's own X509Data. Its organisation name must equal
 * Company_Info/Company_Name, or the author's first and last name in either
 * order, and it must allow code signing. Other certificates in the file play
 * no part. Returns 0, or -1 with the last error set.
 *
 * decoded, when not NULL, holds those elements' certificates, decoded
 * already, in document order (as ink_trusted_signer_key() gives them); they
 * are then not decoded again. */
int ink_identity_check(xmlNodePtr root, xmlNodePtr signature, xmlSecKeyPtr signing_key,
                       const STACK_OF(X509) *decoded);

#endif
