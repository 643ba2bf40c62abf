/* SPDX-License-Identifier: MIT */
/* Files the library reads by name: regular files only, opened without waiting. */
#ifndef INKSEAL_INFILE_H
#define INKSEAL_INFILE_H

#include <openssl/bio.h>

/* Opens path for reading without blocking (a named pipe with no writer, or a
 * device, would otherwise hold the open or the read for ever) and checks that
 * it is a regular file, or a link to one. Returns the descriptor, which the
 * caller closes, or -1 (errno tells why; EINVAL for a file that is no regular
 * file). */
int ink_open_regular(const char *path);

/* The same as an OpenSSL file BIO that owns the descriptor; NULL on failure.
 * The caller frees it with BIO_free(). */
BIO *ink_open_regular_bio(const char *path);

#endif
