/* SPDX-License-Identifier: MIT */
/* Trusted certificates and revocation lists found in PEM text among any other bytes. */
#ifndef INKSEAL_PEMFILES_H
#define INKSEAL_PEMFILES_H

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <stddef.h>

/* Reads a whole file into a malloc'ed buffer (NUL added, not counted).
 * Returns 0, or -1 when it cannot be opened, sized, buffered or read, or is
 * larger than INK_MAX_FILE_BYTES. */
int ink_read_whole_file(const char *path, unsigned char **data, size_t *size);

/* Calls block() for each stretch from a begin marker through the next end
 * marker, both included. Scanning stops at a begin marker without an end. */
void ink_scan_pem_blocks(const unsigned char *data, size_t size, const char *begin,
                         const char *end,
                         void (*block)(const unsigned char *pem, size_t length, void *context),
                         void *context);

/* A certificate store trusting every certificate block of the file that
 * loads, and nothing else (not the system's trust store). NULL when the file
 * cannot be read or none loaded; the caller frees it with X509_STORE_free(). */
X509_STORE *ink_load_trusted_certificates(const char *path);

/* Every CRL block of the file that parses, in file order; the list may be
 * empty. NULL when the file cannot be read. The caller frees it with
 * sk_X509_CRL_pop_free(list, X509_CRL_free). */
STACK_OF(X509_CRL) *ink_load_revocation_lists(const char *path);

#endif
