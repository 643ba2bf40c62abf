/* A signing key on a PKCS#11 token, named by an RFC 7512 URI, reached through libp11. */
#ifndef INKSEAL_TOKEN_H
#define INKSEAL_TOKEN_H

#include <xmlsec/keys.h>

/* What one signing call has opened: the module, its slots and the token. */
typedef struct ink_token ink_token;

/* True when key names a PKCS#11 URI rather than a file. */
int ink_is_pkcs11_uri(const char *key);

/* Checks a URI before anything is opened: it must parse, name no attribute
 * this library does not know, and carry no PIN (pin-value, pin-source): the
 * PIN comes only as the caller's secret. A module-path must be absolute.
 * Returns 0, or -1 with the last error set. */
int ink_token_check_uri(const char *uri);

/* Loads the module the URI names (else p11-kit's proxy, which reaches every
 * module registered with p11-kit), finds the first present token that
 * matches, logs in once with pin (empty or NULL: through the reader's own PIN
 * pad when it has one, else no login), and finds the private key and its
 * certificate: the certificate object with the key's ID, else the one with
 * its label, followed by the token's certificates it chains to.
 *
 * Returns a new key whose value signs on the token and whose X.509 data
 * holds the signer's certificate first, then the chain; NULL with the last
 * error set. *token then holds what was opened, also on failure; the key must
 * be destroyed before ink_token_close(*token). The PIN is not kept. */
xmlSecKeyPtr ink_token_open_key(ink_token **token, const char *uri, const char *pin);

/* Logs out, releases the slots and unloads the module. NULL is ignored. */
void ink_token_close(ink_token *token);

/* The PKCS#11 return value libp11 reported for the last operation that
 * failed, taken from (and emptying) OpenSSL's error queue; 0 when none. */
unsigned long ink_token_reported_failure(void);

#endif
