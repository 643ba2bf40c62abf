/*
 * Picks the signature and digest algorithms for signing and decides which ones a signature may
 * name when it is checked. For signing, ink_choose_algorithms() maps the key type and the
 * requested digest to a pair of xmlsec transforms, which ink_set_template_algorithms() then writes
 * into the signature template as URIs. For checking, ink_check_accepted_algorithms() compares the
 * URIs found in a signature with fixed lists. Functions returning int status give 0 or -1.
 */
#include "inkseal/src/algorithms.h"

#include "inkseal/src/kepdoc.h"
#include "inkseal/src/lasterror.h"

#include <xmlsec/crypto.h>
#include <xmlsec/strings.h>

#include <string.h>

/* Whatever ink_choose_algorithms() can pick must also be listed here and in the digest list, or
   the library's own signatures would fail this check. */
static const xmlChar *const ink_accepted_signatures[] = {
    xmlSecHrefRsaSha1, xmlSecHrefRsaSha256, xmlSecHrefRsaSha384, xmlSecHrefRsaSha512,
    xmlSecHrefEcdsaSha256, xmlSecHrefEcdsaSha384, xmlSecHrefEcdsaSha512,
};

static const xmlChar *const ink_accepted_digests[] = {
    xmlSecHrefSha1, xmlSecHrefSha256, xmlSecHrefSha384, xmlSecHrefSha512,
};

/* The format canonicalizes SignedInfo one way only; another (inclusive, or
 * keeping comments) would sign other bytes than those checked. */
static const xmlChar *const ink_accepted_canonicalizations[] = {xmlSecHrefExcC14N};

/* NULL and "" both ask for the default. Names are matched exactly, so "SHA256" is not valid. */
int ink_digest_name_valid(const char *digest)
{
    return digest == NULL || *digest == '\0' || strcmp(digest, "sha1") == 0
           || strcmp(digest, "sha256") == 0;
}

/* Everything except "sha256" ends in SHA-1, even an unknown name such as "sha512", so the name has
   to pass ink_digest_name_valid() beforehand. */
static int ink_choose_rsa(const char *digest, ink_algorithms *chosen)
{
    if (digest != NULL && strcmp(digest, "sha256") == 0) {
        chosen->signature = xmlSecTransformRsaSha256Id;
        chosen->digest = xmlSecTransformSha256Id;
    } else {
        chosen->signature = xmlSecTransformRsaSha1Id;
        chosen->digest = xmlSecTransformSha1Id;
    }
    return 0;
}

static int ink_choose_ec(EVP_PKEY *key, const char *digest, ink_algorithms *chosen)
{
    char curve[64] = "";

    /* Only an explicit "sha1" is refused; no digest, or an empty one, goes on to SHA-256. */
    if (digest != NULL && strcmp(digest, "sha1") == 0) {
        ink_set_error("Error: An EC key cannot sign with SHA-1.");
        return -1;
    }
    /* A curve whose name cannot be read becomes "", which matches neither name below and so ends
       as an unsupported key. */
    if (EVP_PKEY_get_group_name(key, curve, sizeof curve, NULL) != 1)
        curve[0] = '\0';
    /* The document digest is SHA-256 for both curves; a P-384 key changes only the signature, to
       ECDSA-SHA384. It is set before the curve is known, so chosen must not be used after -1. */
    chosen->digest = xmlSecTransformSha256Id;
    if (strcmp(curve, "prime256v1") == 0) {
        chosen->signature = xmlSecTransformEcdsaSha256Id;
    } else if (strcmp(curve, "secp384r1") == 0) {
        chosen->signature = xmlSecTransformEcdsaSha384Id;
    } else {
        ink_set_error("Error: The key's algorithm is not supported.");
        return -1;
    }
    return 0;
}

int ink_choose_algorithms(EVP_PKEY *key, const char *digest, ink_algorithms *chosen)
{
    /* A NULL key counts as EVP_PKEY_NONE and gets the same error as an unsupported type. */
    switch (key != NULL ? EVP_PKEY_get_base_id(key) : EVP_PKEY_NONE) {
    case EVP_PKEY_RSA:
        return ink_choose_rsa(digest, chosen);
    case EVP_PKEY_EC:
        return ink_choose_ec(key, digest, chosen);
    default:
        ink_set_error("Error: The key's algorithm is not supported.");
        return -1;
    }
}

static xmlNodePtr ink_digest_method(xmlNodePtr reference)
{
    return ink_child_element(reference, "DigestMethod", xmlSecDSigNs);
}

int ink_set_template_algorithms(xmlNodePtr signature, const ink_algorithms *chosen)
{
    xmlNodePtr signed_info = ink_child_element(signature, "SignedInfo", xmlSecDSigNs);
    xmlNodePtr method = ink_child_element(signed_info, "SignatureMethod", xmlSecDSigNs);
    xmlNodePtr digest = ink_digest_method(ink_child_element(signed_info, "Reference", xmlSecDSigNs));

    /* The template must already hold both elements, since only their Algorithm attributes are set,
       replacing earlier values. Failure sets no error text here, and if the second attribute fails
       the first is already changed. */
    if (method == NULL || digest == NULL
        || xmlSetProp(method, xmlSecAttrAlgorithm, chosen->signature->href) == NULL
        || xmlSetProp(digest, xmlSecAttrAlgorithm, chosen->digest->href) == NULL)
        return -1;
    return 0;
}

static int ink_listed(const xmlChar *href, const xmlChar *const *list, size_t count)
{
    size_t i;

    for (i = 0; i < count; ++i) {
        if (xmlStrEqual(href, list[i]))
            return 1;
    }
    return 0;
}

/* Refuses the node's algorithm unless it is listed; a node without one is
 * passed on. */
static int ink_check_algorithm(xmlNodePtr node, const xmlChar *const *list, size_t count)
{
    /* xmlGetProp() returns a copy, which must stay allocated until the error text has been
       formatted from it and is then freed on either outcome. */
    xmlChar *href = node != NULL ? xmlGetProp(node, xmlSecAttrAlgorithm) : NULL;
    int error = 0;

    if (href != NULL && !ink_listed(href, list, count)) {
        ink_set_errorf("Error: Signature algorithm not accepted: %s.", (const char *)href);
        error = -1;
    }
    if (href != NULL)
        xmlFree(href);
    return error;
}

int ink_check_accepted_algorithms(xmlNodePtr signature)
{
    const size_t signatures = sizeof ink_accepted_signatures / sizeof *ink_accepted_signatures;
    const size_t digests = sizeof ink_accepted_digests / sizeof *ink_accepted_digests;
    xmlNodePtr signed_info = ink_child_element(signature, "SignedInfo", xmlSecDSigNs);
    xmlNodePtr reference;

    if (ink_check_algorithm(ink_child_element(signed_info, "CanonicalizationMethod", xmlSecDSigNs),
                            ink_accepted_canonicalizations, 1) < 0)
        return -1;
    if (ink_check_algorithm(ink_child_element(signed_info, "SignatureMethod", xmlSecDSigNs),
                            ink_accepted_signatures, signatures) < 0)
        return -1;
    /* Every Reference is checked, not just the first, so a single digest outside the list, such as
       MD5, refuses the whole signature. */
    for (reference = ink_child_element(signed_info, "Reference", xmlSecDSigNs); reference != NULL;
         reference = ink_next_element(reference, "Reference", xmlSecDSigNs)) {
        if (ink_check_algorithm(ink_digest_method(reference), ink_accepted_digests, digests) < 0)
            return -1;
    }
    return 0;
}
