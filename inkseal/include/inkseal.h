/*
 * inkseal: adds and checks the enveloped XML signature of a KEP file.
 *
 * Four plain C functions. Every text crossing this boundary is a
 * NUL-terminated 8-bit string owned by the caller; the library keeps no
 * pointer to it after the call returns, and a NULL text counts as empty.
 * Results are 0 (success) or -1 (failure). After -1, inkseal_lasterrormsg()
 * gives the reason as a fixed English text such as
 * "Error: Signature does not verify.".
 *
 * The library is not re-entrant: each call sets up and shuts down libxml2's
 * parser state, xmlsec and its OpenSSL back end for the whole process, and
 * the last-error text is one process-wide buffer. Make calls one at a time,
 * from one thread.
 */
#ifndef INKSEAL_H
#define INKSEAL_H

#if defined(_WIN32)
#  if defined(INKSEAL_BUILDING)
#    define INKSEAL_EXTERN(type) extern __declspec(dllexport) type
#  else
#    define INKSEAL_EXTERN(type) extern __declspec(dllimport) type
#  endif
#elif defined(__GNUC__)
#  define INKSEAL_EXTERN(type) extern __attribute__((visibility("default"))) type
#else
#  define INKSEAL_EXTERN(type) extern type
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Signs a KEP file with the key and certificates of a PKCS#12 (PFX) file.
 *
 *   kep_path   the KEP file to sign; its root element must be XML_DIZ_INFO.
 *   out_path   where the signed file goes; may equal kep_path (sign in place).
 *   pfx_path   the PKCS#12 file holding the private key and its certificates.
 *   password   the PFX password; empty or NULL means no password.
 *
 * An existing signature (the first Signature child of the root) is replaced;
 * the new one is appended as the last child of the root. The certificate
 * that made the signature must name the KEP file's company
 * (Company_Info/Company_Name) or author (Company_Info/Contact_Info, first and
 * last name in either order) as its organisation and allow code signing.
 *
 * The output is written to a temporary file beside out_path and renamed over
 * it only when everything succeeded, so on failure out_path is unchanged.
 *
 * Returns 0 when the signed file was written, -1 otherwise.
 */
INKSEAL_EXTERN(int) inkseal_signfile_pfx(const char *kep_path, const char *out_path,
                                         const char *pfx_path, const char *password);

/*
 * Signs a KEP file with a key from a PFX file or on a PKCS#11 token (a USB
 * token, a smart card, an HSM or a cloud key service).
 *
 *   kep_path    the KEP file to sign, as for inkseal_signfile_pfx().
 *   out_path    where the signed file goes; may equal kep_path.
 *   key         a PFX file path, or an RFC 7512 URI naming a private key,
 *               such as "pkcs11:token=Release;object=signing;type=private".
 *               The module is the one its module-path names (an absolute
 *               path), else every module registered with p11-kit. The first
 *               present token that matches is used. A URI holding a PIN
 *               (pin-value, pin-source) is refused.
 *   secret      the PFX password, or the token's user PIN. Empty or NULL: no
 *               password; on a token, the reader's own PIN pad when it has
 *               one, else no login. A wrong PIN is tried once, never again,
 *               and the library keeps no copy of it after the call.
 *   chain_path  a PEM file of certificates that follow the signer's in the
 *               signature; empty or NULL for none. On a token the signer's
 *               certificate is the certificate object with the key's ID, else
 *               the one with its label, followed by the token's certificates
 *               it chains to. X509Data lists each certificate once.
 *   digest      "sha1" or "sha256"; empty or NULL means "sha1" for an RSA key
 *               (RSA-SHA1), "sha256" writes RSA-SHA256 with a SHA-256
 *               digest. An EC key on P-256 or P-384 always writes
 *               ECDSA-SHA256 or ECDSA-SHA384 with a SHA-256 digest, and
 *               refuses "sha1".
 *
 * The private key never leaves the token. The identity check, the atomic
 * write and the last-error rules are those of inkseal_signfile_pfx(); with a
 * PFX, no chain and no digest the output is the same byte for byte.
 *
 * Returns 0 when the signed file was written, -1 otherwise.
 */
INKSEAL_EXTERN(int) inkseal_signfile_key(const char *kep_path, const char *out_path,
                                         const char *key, const char *secret,
                                         const char *chain_path, const char *digest);

/*
 * Verifies the signature of a KEP file. Never changes any file.
 *
 *   kep_path   the signed KEP file.
 *   ca_path    PEM file of trusted CA certificates; any text between the
 *              certificate blocks is ignored. At least one must load. Only
 *              these are trusted, not the system's certificate store.
 *   crl_path   PEM file of certificate revocation lists, or empty/NULL for
 *              none.
 *
 * The signature must cover the whole document (one reference with an empty
 * URI, only the enveloped-signature and exclusive canonicalization
 * transforms) and be made with RSA (SHA-1, SHA-256, SHA-384, SHA-512) or
 * ECDSA (SHA-256, SHA-384, SHA-512) over digests of SHA-1 or the SHA-2
 * family; any other algorithm (HMAC, DSA, MD5, ...) is refused naming its
 * URI. Its key must come from an X.509 certificate in the signature
 * that chains to a trusted CA and is not revoked by a list of crl_path (or
 * one the signature carries), and that certificate must pass the same
 * identity check as signing.
 *
 * Returns 0 when the signature is valid, -1 when it is invalid or the check
 * could not be made.
 */
INKSEAL_EXTERN(int) inkseal_verifyfile(const char *kep_path, const char *ca_path,
                                       const char *crl_path);

/*
 * Copies the last error text into a buffer owned by the caller.
 *
 *   buffer     destination; receives at most size - 1 bytes of the text and
 *              always a terminating NUL.
 *   size       size of buffer in bytes. With size <= 0 (or a NULL buffer)
 *              nothing is copied.
 *
 * Returns the number of bytes copied, not counting the NUL (0 when nothing
 * was copied). The text is only meaningful after a call returned -1; a
 * successful call does not clear it. It is empty when the library is loaded.
 */
INKSEAL_EXTERN(int) inkseal_lasterrormsg(char *buffer, int size);

#ifdef __cplusplus
}
#endif

#endif /* INKSEAL_H */
