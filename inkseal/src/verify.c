/* SPDX-License-Identifier: MIT */
/* inkseal_verifyfile: checks the enveloped signature of a KEP file. */
#include "inkseal/include/inkseal.h"

#include "inkseal/src/algorithms.h"
#include "inkseal/src/identity.h"
#include "inkseal/src/kepdoc.h"
#include "inkseal/src/lasterror.h"
#include "inkseal/src/pemfiles.h"
#include "inkseal/src/session.h"
#include "inkseal/src/signer.h"

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/strings.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

/* Adds one revocation list to the signature's X509Data, in the parsed
 * document only. Returns 0, or -1 with the last error set. */
static int ink_embed_crl(xmlNodePtr x509_data, X509_CRL *crl)
{
    xmlChar *base64 = NULL;
    xmlNodePtr node, text;
    BIO *memory = NULL;
    BUF_MEM *der = NULL;
    int error = -1;

    if ((memory = BIO_new(BIO_s_mem())) == NULL) {
        ink_set_error("Error: allocating memory file.");
        goto cleanup;
    }
    if (i2d_X509_CRL_bio(memory, crl) != 1) {
        ink_set_error("Error: convert CRL to DER.");
        goto cleanup;
    }
    if (BIO_get_mem_ptr(memory, &der) <= 0 || der == NULL || der->length == 0) {
        ink_set_error("Error: create crl memory file.");
        goto cleanup;
    }
    if ((base64 = xmlSecBase64Encode((const xmlSecByte *)der->data, (xmlSecSize)der->length,
                                     64)) == NULL) {
        ink_set_error("Error: encoding crl.");
        goto cleanup;
    }
    node = xmlSecAddChild(x509_data, xmlSecNodeX509CRL, xmlSecDSigNs);
    text = node != NULL ? xmlNewText(base64) : NULL;
    if (text == NULL || xmlAddChild(node, text) == NULL) {
        if (text != NULL)
            xmlFreeNode(text);
        ink_set_error("Error: Adding crl to x509 data.");
        goto cleanup;
    }
    error = 0;

cleanup:
    if (base64 != NULL)
        xmlFree(base64);
    BIO_free(memory);
    return error;
}

/* Every list, in file order, goes to the X509Data the signer's chain is
 * read from, not to one nested deeper where it would be ignored. */
static int ink_embed_crls(xmlNodePtr signature, STACK_OF(X509_CRL) *crls)
{
    xmlNodePtr x509_data = ink_signature_x509_data(signature);
    int i;

    if (x509_data == NULL) {
        ink_set_error("Error: unable to find x509 data.");
        return -1;
    }
    for (i = 0; i < sk_X509_CRL_num(crls); ++i) {
        if (ink_embed_crl(x509_data, sk_X509_CRL_value(crls, i)) < 0)
            return -1;
    }
    return 0;
}

static int ink_has_algorithm(xmlNodePtr transform, const xmlChar *href)
{
    xmlChar *algorithm = xmlGetProp(transform, xmlSecAttrAlgorithm);
    int same = algorithm != NULL && xmlStrEqual(algorithm, href);

    if (algorithm != NULL)
        xmlFree(algorithm);
    return same;
}

/* The format signs the whole document and nothing else: one Reference with
 * URI "", transformed only by removing the signature and canonicalizing.
 * Anything else could let an edited body still verify. */
static int ink_signs_whole_document(xmlNodePtr signature)
{
    xmlNodePtr signed_info, reference, transforms, node;
    xmlAttrPtr uri;
    xmlChar *value = NULL;
    int whole = 0;

    signed_info = ink_child_element(signature, "SignedInfo", xmlSecDSigNs);
    reference = ink_child_element(signed_info, "Reference", xmlSecDSigNs);
    if (reference == NULL || ink_next_element(reference, "Reference", xmlSecDSigNs) != NULL)
        goto cleanup;
    if ((uri = xmlHasNsProp(reference, xmlSecAttrURI, NULL)) == NULL)
        goto cleanup;
    if ((value = xmlNodeGetContent((xmlNodePtr)uri)) == NULL || *value != '\0')
        goto cleanup;

    transforms = ink_child_element(reference, "Transforms", xmlSecDSigNs);
    for (node = transforms != NULL ? transforms->children : NULL; node != NULL; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (!ink_has_algorithm(node, xmlSecHrefEnveloped)
            && !ink_has_algorithm(node, xmlSecHrefExcC14N))
            goto cleanup;
    }
    whole = 1;

cleanup:
    if (value != NULL)
        xmlFree(value);
    return whole;
}

/* Restricts what xmlsec will follow to the empty reference URI and the
 * format's transforms. The key is never read from KeyInfo by xmlsec: it is
 * set beforehand from a certificate checked against the trusted ones. */
static int ink_restrict_context(xmlSecDSigCtxPtr context)
{
    int error = -1;

    context->enabledReferenceUris = xmlSecTransformUriTypeEmpty;
    if (xmlSecDSigCtxEnableReferenceTransform(context, xmlSecTransformEnvelopedId) < 0
        || xmlSecDSigCtxEnableReferenceTransform(context, xmlSecTransformExclC14NId) < 0
        || xmlSecDSigCtxEnableReferenceTransform(context, xmlSecTransformSha1Id) < 0
        || xmlSecDSigCtxEnableReferenceTransform(context, xmlSecTransformSha256Id) < 0
        || xmlSecDSigCtxEnableReferenceTransform(context, xmlSecTransformSha384Id) < 0
        || xmlSecDSigCtxEnableReferenceTransform(context, xmlSecTransformSha512Id) < 0)
        goto cleanup;
    error = 0;

cleanup:
    return error;
}

INKSEAL_EXTERN(int) inkseal_verifyfile(const char *kep_path, const char *ca_path,
                                       const char *crl_path)
{
    STACK_OF(X509_CRL) *crls = NULL;
    STACK_OF(X509) *certs = NULL; /* those of the signature, decoded once */
    X509_STORE *trusted = NULL;
    xmlSecDSigCtxPtr context = NULL;
    xmlNodePtr root, signature;
    ink_session session;
    xmlDocPtr doc = NULL;
    int error = -1;

    kep_path = kep_path != NULL ? kep_path : "";
    ca_path = ca_path != NULL ? ca_path : "";
    crl_path = crl_path != NULL ? crl_path : "";

    if (ink_session_open(&session, INK_FOR_VERIFYING) < 0)
        goto cleanup;

    if ((trusted = ink_load_trusted_certificates(ca_path)) == NULL) {
        ink_set_error("Error: Unable to load trusted certificates.");
        goto cleanup;
    }
    if (*crl_path != '\0' && (crls = ink_load_revocation_lists(crl_path)) == NULL) {
        ink_set_error("Error: Unable to load revocation list.");
        goto cleanup;
    }
    if (ink_open_kep(kep_path, INK_FOR_VERIFYING, &doc, &root) < 0)
        goto cleanup;
    if ((signature = ink_child_element(root, "Signature", xmlSecDSigNs)) == NULL) {
        ink_set_error("Error: unable to find signature.");
        goto cleanup;
    }

    if (crls != NULL && ink_embed_crls(signature, crls) < 0)
        goto cleanup;

    if ((context = xmlSecDSigCtxCreate(NULL)) == NULL || ink_restrict_context(context) < 0) {
        ink_set_error("Error: Failed to create signature context.");
        goto cleanup;
    }
    if (ink_check_accepted_algorithms(signature) < 0)
        goto cleanup;
    /* The revocation lists embedded above take part in the chain check. */
    if (!ink_signs_whole_document(signature)
        || (context->signKey = ink_trusted_signer_key(signature, trusted, &certs)) == NULL
        || xmlSecDSigCtxVerify(context, signature) < 0) {
        ink_set_error("Error: Signature verify.");
        goto cleanup;
    }
    if (context->status != xmlSecDSigStatusSucceeded) {
        ink_set_error("Error: Signature does not verify.");
        goto cleanup;
    }

    if (ink_identity_check(root, signature, context->signKey, certs) < 0)
        goto cleanup;
    error = 0;

cleanup:
    if (context != NULL)
        xmlSecDSigCtxDestroy(context);
    if (doc != NULL)
        xmlFreeDoc(doc);
    sk_X509_CRL_pop_free(crls, X509_CRL_free);
    sk_X509_pop_free(certs, X509_free);
    X509_STORE_free(trusted);
    ink_session_close(&session);
    return error;
}
