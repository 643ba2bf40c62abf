/*
 * Adds certificates to an xmlsec key's X.509 data, skipping those already held. A chain file is
 * read whole and scanned for PEM blocks; a callback decodes each block and passes the certificate
 * to the same adopting step that single certificates use. The callback returns nothing, so it
 * records its results in a small struct that the loader examines after the scan.
 */
#include "inkseal/src/keycerts.h"

#include "inkseal/src/pemfiles.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <xmlsec/openssl/x509.h>

#include <stdlib.h>

static int ink_key_holds(xmlSecKeyDataPtr x509, X509 *cert)
{
    xmlSecSize i, count = xmlSecOpenSSLKeyDataX509GetCertsSize(x509);

    for (i = 0; i < count; ++i) {
        X509 *held = xmlSecOpenSSLKeyDataX509GetCert(x509, i);

        if (held != NULL && X509_cmp(held, cert) == 0)
            return 1;
    }
    return 0;
}

int ink_key_adopt_certificate(xmlSecKeyDataPtr x509, X509 *cert)
{
    if (ink_key_holds(x509, cert)) {
        X509_free(cert);
        return 0;
    }
    /* The key owns cert only if this succeeds; on failure it must still be freed here. */
    if (xmlSecOpenSSLKeyDataX509AdoptCert(x509, cert) < 0) {
        X509_free(cert);
        return -1;
    }
    return 0;
}

typedef struct {
    xmlSecKeyDataPtr x509;
    int blocks;
    /* Stays set once any block fails, even if later blocks succeed. */
    int failed;
} ink_chain_load;

static void ink_chain_block(const unsigned char *pem, size_t length, void *context)
{
    ink_chain_load *load = context;
    BIO *memory = BIO_new_mem_buf(pem, (int)length);
    X509 *cert = memory != NULL ? PEM_read_bio_X509(memory, NULL, NULL, NULL) : NULL;

    ++load->blocks;
    if (cert == NULL || ink_key_adopt_certificate(load->x509, cert) < 0)
        load->failed = 1;
    BIO_free(memory);
}

int ink_key_add_chain_file(xmlSecKeyPtr key, const char *path)
{
    ink_chain_load load = {NULL, 0, 0};
    unsigned char *data = NULL;
    size_t size = 0;
    int error = -1;

    if ((load.x509 = xmlSecKeyEnsureData(key, xmlSecOpenSSLKeyDataX509Id)) == NULL)
        goto cleanup;
    if (ink_read_whole_file(path, &data, &size) < 0)
        goto cleanup;
    ink_scan_pem_blocks(data, size, "-----BEGIN CERTIFICATE-----", "-----END CERTIFICATE-----",
                        ink_chain_block, &load);
    /* Certificates adopted before a bad block stay in the key although the call fails. */
    if (load.blocks == 0 || load.failed)
        goto cleanup;
    error = 0;

cleanup:
    free(data);
    return error;
}
