/* SPDX-License-Identifier: MIT */
#include "inkseal/src/pkcs12walk.h"

#include "inkseal/src/infile.h"
#include "inkseal/src/keycerts.h"

#include <openssl/bio.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <xmlsec/openssl/x509.h>

#include <string.h>

static void ink_take_certificate_bags(const STACK_OF(PKCS12_SAFEBAG) *bags, xmlSecKeyDataPtr x509)
{
    int i;

    for (i = 0; i < sk_PKCS12_SAFEBAG_num(bags); ++i) {
        const PKCS12_SAFEBAG *bag = sk_PKCS12_SAFEBAG_value(bags, i);
        X509 *cert;

        /* The local key identifier ties a certificate to a private key; CA certificates usually
           have none and are passed over. Only its presence counts, its value is not compared with
           the key's. */
        if (PKCS12_SAFEBAG_get_nid(bag) != NID_certBag
            || PKCS12_SAFEBAG_get0_attr(bag, NID_localKeyID) == NULL
            || PKCS12_SAFEBAG_get_bag_nid(bag) != NID_x509Certificate)
            continue;
        /* A certificate that does not decode is skipped and does not fail the walk. */
        if ((cert = PKCS12_SAFEBAG_get1_cert(bag)) == NULL)
            continue;
        /* The PKCS#12 loader has already given the key the file's
         * certificates; one the key holds is not added again. */
        ink_key_adopt_certificate(x509, cert);
    }
}

/* Certificates are added safe by safe, so after -1 the key may already hold those of the earlier
   safes. */
int ink_pkcs12_walk(const char *pfx_path, xmlSecKeyPtr key, const char *password)
{
    /* NULL and "" both have length 0, but the pointer is passed on as it is, since decryption can
       treat the two differently. */
    int password_length = password != NULL ? (int)strlen(password) : 0;
    STACK_OF(PKCS12_SAFEBAG) *bags = NULL;
    STACK_OF(PKCS7) *safes = NULL;
    xmlSecKeyDataPtr x509;
    PKCS12 *pfx = NULL;
    BIO *file = NULL;
    int error = -1, i;

    if ((file = ink_open_regular_bio(pfx_path)) == NULL)
        goto cleanup;
    if ((pfx = d2i_PKCS12_bio(file, NULL)) == NULL)
        goto cleanup;
    /* Finds the key's X.509 data or creates it. It belongs to the key, so the clean-up leaves it
       alone. */
    if ((x509 = xmlSecKeyEnsureData(key, xmlSecOpenSSLKeyDataX509Id)) == NULL)
        goto cleanup;
    if ((safes = PKCS12_unpack_authsafes(pfx)) == NULL)
        goto cleanup;

    for (i = 0; i < sk_PKCS7_num(safes); ++i) {
        PKCS7 *safe = sk_PKCS7_value(safes, i);

        switch (OBJ_obj2nid(safe->type)) {
        case NID_pkcs7_data:
            bags = PKCS12_unpack_p7data(safe);
            break;
        case NID_pkcs7_encrypted:
            bags = PKCS12_unpack_p7encdata(safe, password, password_length);
            break;
        default:
            continue;
        }
        /* A wrong password for an encrypted safe ends up here. */
        if (bags == NULL)
            goto cleanup;
        ink_take_certificate_bags(bags, x509);
        sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
        /* The clean-up frees bags again; without this reset the last safe's bags would be freed
           twice. */
        bags = NULL;
    }
    error = 0;

cleanup:
    sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    sk_PKCS7_pop_free(safes, PKCS7_free);
    PKCS12_free(pfx);
    BIO_free(file);
    return error;
}
