/* SPDX-License-Identifier: MIT */
#include "inkseal/src/signer.h"

#include "inkseal/src/certnodes.h"
#include "inkseal/src/kepdoc.h"

#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/strings.h>

/* A list for the issuer that is simply not there does not make a certificate
 * invalid; a list that is there is checked in full. */
static int ink_tolerate_missing_crl(int ok, X509_STORE_CTX *context)
{
    /* Returning 1 lets the verification go on. Other errors, such as a revoked certificate, keep
       ok at 0 and fail the chain. */
    if (!ok && X509_STORE_CTX_get_error(context) == X509_V_ERR_UNABLE_TO_GET_CRL)
        return 1;
    return ok;
}

/* Collects the X509Certificate and X509CRL children of the signature's
 * X509Data, the one the identity check and the embedded lists use too. */
static int ink_read_x509_data(xmlNodePtr signature, STACK_OF(X509) *certs, STACK_OF(X509_CRL) *crls)
{
    xmlNodePtr data = ink_signature_x509_data(signature);
    xmlNodePtr node;
    X509_CRL *crl;
    X509 *cert;
    int error = -1;

    for (node = ink_child_element(data, "X509Certificate", xmlSecDSigNs); node != NULL;
         node = ink_next_element(node, "X509Certificate", xmlSecDSigNs)) {
        /* One certificate or CRL that does not decode fails the whole read. What was pushed before
           stays in the caller's stacks, which the caller frees in either case. */
        if ((cert = ink_decode_certificate(node)) == NULL)
            goto cleanup;
        if (sk_X509_push(certs, cert) <= 0) {
            X509_free(cert);
            goto cleanup;
        }
    }
    for (node = ink_child_element(data, "X509CRL", xmlSecDSigNs); node != NULL;
         node = ink_next_element(node, "X509CRL", xmlSecDSigNs)) {
        if ((crl = ink_decode_crl(node)) == NULL)
            goto cleanup;
        if (sk_X509_CRL_push(crls, crl) <= 0) {
            X509_CRL_free(crl);
            goto cleanup;
        }
    }
    error = 0;

cleanup:
    return error;
}

/* An end-entity certificate issued none of the others. */
static int ink_issues_another(X509 *cert, STACK_OF(X509) *certs)
{
    int i;

    for (i = 0; i < sk_X509_num(certs); ++i) {
        X509 *other = sk_X509_value(certs, i);

        /* The pointer test leaves out the certificate itself, so a lone self-signed one still
           counts as an end entity. X509_check_issued() compares names and extensions, not the
           signature; that is left to ink_chain_is_trusted(). */
        if (other != cert && X509_check_issued(cert, other) == X509_V_OK)
            return 1;
    }
    return 0;
}

/* The certificates from the signature only help to build the path; they are not anchors. Trust
   comes from the given store alone. */
static int ink_chain_is_trusted(X509 *cert, STACK_OF(X509) *certs, STACK_OF(X509_CRL) *crls,
                                X509_STORE *trusted)
{
    X509_STORE_CTX *context = X509_STORE_CTX_new();
    int valid = 0;

    if (context == NULL || X509_STORE_CTX_init(context, trusted, cert, certs) != 1)
        goto cleanup;
    /* Every certificate of the trusted file is an anchor, intermediates too. */
    X509_STORE_CTX_set_flags(context, X509_V_FLAG_PARTIAL_CHAIN);
    /* Without embedded lists no revocation check is switched on. With at least one, the whole
       chain is checked and not just the signer. */
    if (sk_X509_CRL_num(crls) > 0) {
        /* The context only borrows the lists; ink_trusted_signer_key() frees them after the
           context is gone. */
        X509_STORE_CTX_set0_crls(context, crls);
        X509_STORE_CTX_set_flags(context, X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL);
        X509_STORE_CTX_set_verify_cb(context, ink_tolerate_missing_crl);
    }
    /* The result can be negative on an internal error, so only 1 counts as valid. */
    valid = X509_verify_cert(context) == 1;

cleanup:
    X509_STORE_CTX_free(context);
    return valid;
}

/* Builds a key from the certificate's public key and attaches the certificate to it. The caller
   owns the key; NULL on failure. */
static xmlSecKeyPtr ink_key_of(X509 *cert)
{
    xmlSecKeyDataPtr value = NULL, x509;
    xmlSecKeyPtr key = NULL;
    X509 *copy = NULL;
    int error = -1;

    if ((key = xmlSecKeyCreate()) == NULL)
        goto cleanup;
    if ((value = xmlSecOpenSSLX509CertGetKey(cert)) == NULL || xmlSecKeySetValue(key, value) < 0)
        goto cleanup;
    /* The key owns the value from here on. Had setting it failed, value would still be ours and be
       destroyed below. */
    value = NULL;
    if ((x509 = xmlSecKeyEnsureData(key, xmlSecOpenSSLKeyDataX509Id)) == NULL)
        goto cleanup;
    /* Shared, not copied: a copy is decoded afresh, public key and all. */
    if (X509_up_ref(cert) != 1)
        goto cleanup;
    /* Stands for the extra reference just taken. Adopting it passes that reference to the key; if
       this fails, the clean-up drops it. */
    copy = cert;
    if (xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, copy) < 0)
        goto cleanup;
    copy = NULL;
    error = 0;

cleanup:
    X509_free(copy);
    if (value != NULL)
        xmlSecKeyDataDestroy(value);
    /* Destroying the half-built key also releases the value and certificate it has taken over. */
    if (error != 0 && key != NULL) {
        xmlSecKeyDestroy(key);
        key = NULL;
    }
    return key;
}

/* Gives the key of the first embedded certificate that issued none of the others and has a trusted
   chain, or NULL. When read is not NULL, *read receives the certificates even if none is trusted;
   it is NULL only when they could not be read. */
xmlSecKeyPtr ink_trusted_signer_key(xmlNodePtr signature, X509_STORE *trusted,
                                    STACK_OF(X509) **read)
{
    STACK_OF(X509) *certs = sk_X509_new_null();
    STACK_OF(X509_CRL) *crls = sk_X509_CRL_new_null();
    xmlSecKeyPtr key = NULL;
    int complete = 0, i;

    if (certs == NULL || crls == NULL || ink_read_x509_data(signature, certs, crls) < 0)
        goto cleanup;
    complete = 1;

    /* With a CA certificate first and the signer's second, the CA is skipped because it issued the
       other, and the signer's is tried next. A candidate without a trusted chain does not end the
       search. */
    for (i = 0; i < sk_X509_num(certs) && key == NULL; ++i) {
        X509 *cert = sk_X509_value(certs, i);

        if (!ink_issues_another(cert, certs) && ink_chain_is_trusted(cert, certs, crls, trusted))
            key = ink_key_of(cert);
    }

cleanup:
    sk_X509_CRL_pop_free(crls, X509_CRL_free);
    if (read != NULL && complete) {
        *read = certs;
        /* The stack is the caller's now, so the free below gets NULL and does nothing. */
        certs = NULL;
    } else if (read != NULL) {
        *read = NULL;
    }
    /* The returned key has its own reference to its certificate and outlives this stack. */
    sk_X509_pop_free(certs, X509_free);
    return key;
}
