/* Signature methods that sign through a key whose private part stays on a token. */
#ifndef INKSEAL_TOKENSIG_H
#define INKSEAL_TOKENSIG_H

/* xmlsec's own RSA and ECDSA signature methods take a key for a private key
 * only when they can read its private part, which a key on a token never
 * gives away. For the rest of the xmlsec session this puts methods of the same
 * algorithms in their place that hand the digest to the key's own signing
 * operation (the token's, through libp11). xmlsec's shutdown drops them with
 * the rest of its lists. Returns 0 or -1. */
int ink_tokensig_install(void);

/* The PKCS#11 return value (CKR_...) of the last token signature that
 * failed in this session, or 0 when none failed or it was not reported. */
unsigned long ink_tokensig_failure(void);

#endif
