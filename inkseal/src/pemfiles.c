/* SPDX-License-Identifier: MIT */
#include "inkseal/src/pemfiles.h"

#include "inkseal/src/infile.h"
#include "inkseal/src/limits.h"

#include <openssl/bio.h>
#include <openssl/pem.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Writes *data and *size on success only, so a caller that presets them to NULL and 0 can free the
   buffer without looking at the result. */
int ink_read_whole_file(const char *path, unsigned char **data, size_t *size)
{
    unsigned char *buffer = NULL;
    struct stat info;
    FILE *file = NULL;
    int fd = -1, error = -1;

    if (path == NULL || *path == '\0')
        goto cleanup;
    if ((fd = ink_open_regular(path)) < 0)
        goto cleanup;
    if ((file = fdopen(fd, "rb")) == NULL)
        goto cleanup;
    fd = -1; /* the stream owns it now */
    /* Asks the open stream and not the path, so the size belongs to the very file that is read.
       The limit is checked before the size is used for the allocation. */
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > INK_MAX_FILE_BYTES)
        goto cleanup;
    if ((buffer = malloc((size_t)info.st_size + 1)) == NULL)
        goto cleanup;
    /* A file that shrank since fstat() gives a short read and fails; bytes added after it are not
       read. */
    if (fread(buffer, 1, (size_t)info.st_size, file) != (size_t)info.st_size)
        goto cleanup;

    buffer[info.st_size] = '\0';
    *data = buffer;
    *size = (size_t)info.st_size;
    /* The buffer is the caller's now; the free() below must not reach it. */
    buffer = NULL;
    error = 0;

cleanup:
    free(buffer);
    if (file != NULL)
        fclose(file);
    if (fd >= 0)
        close(fd);
    return error;
}

/* Returns the first place of the marker between from and to, or NULL. from must not lie past to,
   since the difference is taken as unsigned. */
static const unsigned char *ink_find(const unsigned char *from, const unsigned char *to,
                                     const char *marker, size_t marker_length)
{
    /* Stops as soon as fewer bytes are left than the marker has: with 10 bytes left and a marker
       of 27, memcmp() is not called and does not read past the end. */
    for (; (size_t)(to - from) >= marker_length; ++from) {
        if (memcmp(from, marker, marker_length) == 0)
            return from;
    }
    return NULL;
}

void ink_scan_pem_blocks(const unsigned char *data, size_t size, const char *begin,
                         const char *end,
                         void (*block)(const unsigned char *pem, size_t length, void *context),
                         void *context)
{
    const size_t begin_length = strlen(begin), end_length = strlen(end);
    const unsigned char *stop = data + size, *start, *finish;

    /* Each search goes on where the last block ended, so blocks do not overlap. A begin marker
       inside an open block is no new start: begin, begin, end gives one block from the first
       begin. */
    for (start = data; (start = ink_find(start, stop, begin, begin_length)) != NULL;
         start = finish) {
        finish = ink_find(start + begin_length, stop, end, end_length);
        if (finish == NULL)
            break;
        finish += end_length;
        /* The block points into data and has no NUL of its own, so the callback must keep to the
           length. */
        block(start, (size_t)(finish - start), context);
    }
}

/* Handed through the void pointer of ink_scan_pem_blocks(); loaded tells afterwards whether the
   store holds anything. */
typedef struct {
    X509_STORE *store;
    int loaded;
} ink_trust_load;

static void ink_trust_block(const unsigned char *pem, size_t length, void *context)
{
    ink_trust_load *load = context;
    X509 *cert = NULL;
    BIO *memory;

    /* A block that does not load is skipped; the others still count. */
    if ((memory = BIO_new_mem_buf(pem, (int)length)) == NULL)
        return;
    cert = PEM_read_bio_X509(memory, NULL, NULL, NULL);
    if (cert != NULL && X509_STORE_add_cert(load->store, cert) == 1)
        ++load->loaded;
    /* The store took its own reference when it added the certificate, so ours is dropped either
       way. */
    X509_free(cert);
    BIO_free(memory);
}

X509_STORE *ink_load_trusted_certificates(const char *path)
{
    ink_trust_load load = { NULL, 0 };
    unsigned char *data = NULL;
    size_t size = 0;

    if ((load.store = X509_STORE_new()) == NULL)
        goto cleanup;
    if (ink_read_whole_file(path, &data, &size) < 0)
        goto cleanup;

    ink_scan_pem_blocks(data, size, "-----BEGIN CERTIFICATE-----", "-----END CERTIFICATE-----",
                        ink_trust_block, &load);

cleanup:
    free(data);
    /* Covers a failed read as well as a file without a usable block. With three blocks of which
       one loads, loaded is 1 and the store is kept. */
    if (load.loaded == 0 && load.store != NULL) {
        X509_STORE_free(load.store);
        load.store = NULL;
    }
    return load.store;
}

static void ink_crl_block(const unsigned char *pem, size_t length, void *context)
{
    STACK_OF(X509_CRL) *list = context;
    X509_CRL *crl = NULL;
    BIO *memory;

    if ((memory = BIO_new_mem_buf(pem, (int)length)) == NULL)
        return;
    crl = PEM_read_bio_X509_CRL(memory, NULL, NULL, NULL);
    /* A successful push gives the CRL to the list; it is freed here only when the push failed. */
    if (crl != NULL && sk_X509_CRL_push(list, crl) <= 0)
        X509_CRL_free(crl);
    BIO_free(memory);
}

STACK_OF(X509_CRL) *ink_load_revocation_lists(const char *path)
{
    STACK_OF(X509_CRL) *list = NULL;
    unsigned char *data = NULL;
    size_t size = 0;

    /* Read before the list is made, so that an unreadable file gives NULL and a file without CRLs
       an empty list. */
    if (ink_read_whole_file(path, &data, &size) < 0)
        goto cleanup;
    if ((list = sk_X509_CRL_new_null()) == NULL)
        goto cleanup;
    ink_scan_pem_blocks(data, size, "-----BEGIN X509 CRL-----", "-----END X509 CRL-----",
                        ink_crl_block, list);

cleanup:
    free(data);
    return list;
}
