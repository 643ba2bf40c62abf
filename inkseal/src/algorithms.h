/* Which signature and digest algorithms signing writes and verification accepts. */
#ifndef INKSEAL_ALGORITHMS_H
#define INKSEAL_ALGORITHMS_H

#include <libxml/tree.h>
#include <openssl/evp.h>
#include <xmlsec/transforms.h>

/* The SignatureMethod and DigestMethod of a signature to be written. */
typedef struct {
    xmlSecTransformId signature;
    xmlSecTransformId digest;
} ink_algorithms;

/* True for the digest names a caller may ask for: NULL, "", "sha1", "sha256". */
int ink_digest_name_valid(const char *digest);

/* The algorithms for this key and the digest asked for (NULL or "": the
 * key's default). RSA signs with SHA-1 unless SHA-256 is asked for; an EC key
 * on P-256 or P-384 signs with ECDSA over the curve's own hash, the reference
 * always with SHA-256. Returns 0, or -1 with the last error set. */
int ink_choose_algorithms(EVP_PKEY *key, const char *digest, ink_algorithms *chosen);

/* Writes the chosen algorithms into a signature template made with the
 * defaults (RSA-SHA1, SHA-1). Returns 0, or -1 when the template lacks them. */
int ink_set_template_algorithms(xmlNodePtr signature, const ink_algorithms *chosen);

/* Checks the SignatureMethod and every DigestMethod of a signature against
 * the algorithms that keys on tokens and in PFX files make (RSA and ECDSA
 * with SHA-1 or the SHA-2 family), and the CanonicalizationMethod against the
 * format's exclusive canonicalization without comments; HMAC, DSA, MD5 and
 * any other algorithm are refused. An element or attribute that is missing is left to xmlsec, which
 * refuses the signature. Returns 0, or -1 with the last error set. */
int ink_check_accepted_algorithms(xmlNodePtr signature);

#endif
