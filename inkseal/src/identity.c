/* SPDX-License-Identifier: MIT */
#include "inkseal/src/identity.h"

#include "inkseal/src/certnodes.h"
#include "inkseal/src/kepdoc.h"
#include "inkseal/src/lasterror.h"

#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/strings.h>

#include <stdlib.h>
#include <string.h>

/* The names sit at fixed places of the format; an element of the same name
 * elsewhere (a decoy in the body or in an unsigned part) is never read. */
static xmlChar *ink_publisher_text(xmlNodePtr root, const char *section, const char *name)
{
    /* ink_child_element() returns NULL for a NULL parent, so a missing Company_Info or section
       passes through the later lookups and ends as NULL here. */
    xmlNodePtr node = ink_child_element(root, "Company_Info", NULL);

    if (section != NULL)
        node = ink_child_element(node, section, NULL);
    node = ink_child_element(node, name, NULL);
    /* The text is a copy that the caller frees with xmlFree(). */
    return node != NULL ? xmlNodeGetContent(node) : NULL;
}

/* Joins two names with one space; the caller frees the result with free(). "Ann" and "Lee" take 3
   + 1 + 3 + 1 = 8 bytes, the last for the NUL. */
static char *ink_join_names(const xmlChar *a, const xmlChar *b)
{
    size_t a_length = strlen((const char *)a);
    size_t b_length = strlen((const char *)b);
    char *joined = malloc(a_length + 1 + b_length + 1);

    if (joined != NULL) {
        memcpy(joined, a, a_length);
        joined[a_length] = ' ';
        /* Copying one byte more than b's length brings its terminating NUL along. */
        memcpy(joined + a_length + 1, b, b_length + 1);
    }
    return joined;
}

/* Raw bytes of the subject's organisation name; NULL with the last error set. */
static char *ink_organization_name(X509 *cert, int *length)
{
    X509_NAME *subject;
    char *text = NULL;
    int nid, size, error = -1;

    if ((subject = X509_get_subject_name(cert)) == NULL) {
        ink_set_error("Error: Unable to get certificate name.");
        goto cleanup;
    }
    if ((nid = OBJ_txt2nid("organizationName")) == NID_undef) {
        ink_set_error("Error: Unable to look up org name.");
        goto cleanup;
    }
    /* With no buffer the call only reports the length, without the NUL, and gives a negative value
       when the subject has no organisation name. */
    if ((size = X509_NAME_get_text_by_NID(subject, nid, NULL, 0)) < 0) {
        ink_set_error("Error: Unable to get org name text size.");
        goto cleanup;
    }
    if ((text = malloc((size_t)size + 1)) == NULL) {
        ink_set_error("Error: Unable to get org name text buffer.");
        goto cleanup;
    }
    /* The size passed includes the NUL while the result does not, so a complete copy returns
       exactly size; anything else is treated as a failure. */
    if (X509_NAME_get_text_by_NID(subject, nid, text, size + 1) != size) {
        ink_set_error("Error: Unable to get org name text.");
        goto cleanup;
    }
    *length = size;
    error = 0;

cleanup:
    if (error != 0) {
        free(text);
        text = NULL;
    }
    return text;
}

/* The lengths are compared first because a certificate's name may contain a NUL byte. "Acme", NUL,
   "X" has length 6 and so differs from "Acme" with length 4, although a plain string comparison
   would stop at the NUL and call them equal. */
static int ink_same_bytes(const char *org, int org_length, const char *name)
{
    return strlen(name) == (size_t)org_length && memcmp(org, name, (size_t)org_length) == 0;
}

/* Returns 1 only when the extended key usage extension lists code signing itself. Without the
   extension usage is NULL, the loop does not run and the answer is 0. */
static int ink_allows_code_signing(X509 *cert)
{
    EXTENDED_KEY_USAGE *usage = X509_get_ext_d2i(cert, NID_ext_key_usage, NULL, NULL);
    int allowed = 0, i;

    for (i = 0; usage != NULL && i < sk_ASN1_OBJECT_num(usage); ++i) {
        if (OBJ_obj2nid(sk_ASN1_OBJECT_value(usage, i)) == NID_code_sign)
            allowed = 1;
    }
    EXTENDED_KEY_USAGE_free(usage);
    return allowed;
}

/* Names and usage of the signing certificate. */
static int ink_check_certificate(X509 *cert, const xmlChar *company, const char *forward,
                                 const char *reversed)
{
    char *org = NULL;
    int org_length = 0, error = -1;

    if ((org = ink_organization_name(cert, &org_length)) == NULL)
        goto cleanup;

    /* One match of the three is enough. The comparison is byte for byte, so a difference in case
       or spacing counts as a mismatch. */
    if (!ink_same_bytes(org, org_length, (const char *)company)
        && !ink_same_bytes(org, org_length, forward)
        && !ink_same_bytes(org, org_length, reversed)) {
        ink_set_errorf("Error: Company name '%s' or personal name '%s' in KEP file do not "
                       "match org name '%s' in certificate.",
                       (const char *)company, forward, org);
        goto cleanup;
    }
    if (!ink_allows_code_signing(cert)) {
        ink_set_error("Error: Cannot verify extended key usage.");
        goto cleanup;
    }
    error = 0;

cleanup:
    free(org);
    return error;
}

/* Collects the publisher's names first, then looks for the signer's certificate in the signature's
   X509Data and checks only that one. Each failure jumps to cleanup with error still -1; only
   ink_check_certificate() can turn it into 0. */
int ink_identity_check(xmlNodePtr root, xmlNodePtr signature, xmlSecKeyPtr signing_key,
                       const STACK_OF(X509) *decoded)
{
    xmlChar *company = NULL, *first = NULL, *last = NULL;
    char *forward = NULL, *reversed = NULL;
    xmlSecKeyDataPtr key_data;
    X509 *signer = NULL, *cert = NULL, *known;
    xmlNodePtr x509_data, node;
    int error = -1, index = 0;

    if ((company = ink_publisher_text(root, NULL, "Company_Name")) == NULL) {
        ink_set_error("Error: Unable to find company name in KEP file.");
        goto cleanup;
    }
    if ((first = ink_publisher_text(root, "Contact_Info", "Author_First_Name")) == NULL) {
        ink_set_error("Error: Unable to find first name in KEP file.");
        goto cleanup;
    }
    if ((last = ink_publisher_text(root, "Contact_Info", "Author_Last_Name")) == NULL) {
        ink_set_error("Error: Unable to find last name in KEP file.");
        goto cleanup;
    }
    if ((forward = ink_join_names(first, last)) == NULL) {
        ink_set_error("Error: Unable to allocate first name last name buffer.");
        goto cleanup;
    }
    if ((reversed = ink_join_names(last, first)) == NULL) {
        ink_set_error("Error: Unable to allocate last name first name buffer.");
        goto cleanup;
    }

    if ((x509_data = ink_signature_x509_data(signature)) == NULL) {
        ink_set_error("Error: Unable to find certificate data in KEP file.");
        goto cleanup;
    }
    node = ink_child_element(x509_data, "X509Certificate", xmlSecDSigNs);
    if (node == NULL) {
        ink_set_error("Error: Unable to find certificate in KEP file.");
        goto cleanup;
    }

    /* Without a signing key, or without X.509 data in it, signer stays NULL; the loop then matches
       nothing and the check fails. The signer pointer belongs to the key and is not freed here. */
    key_data = signing_key != NULL ? xmlSecKeyGetData(signing_key, xmlSecOpenSSLKeyDataX509Id)
                                   : NULL;
    if (key_data != NULL)
        signer = xmlSecOpenSSLKeyDataX509GetKeyCert(key_data);

    /* Only the signer's own certificate counts: any other certificate in the
     * X509Data (a CA, or one added after signing) is not covered by the
     * signature and says nothing about who signed. */
    for (; node != NULL; node = ink_next_element(node, "X509Certificate", xmlSecDSigNs), ++index) {
        /* index counts the X509Certificate elements, so it pairs each with the entry at the same
           place in decoded. With two entries there, a third element has index 2, finds no entry
           and is decoded from its text. */
        known = decoded != NULL && index < sk_X509_num(decoded) ? sk_X509_value(decoded, index) : NULL;
        /* The extra reference lets X509_free() below treat a certificate from decoded and a
           freshly decoded one alike, leaving the caller's list intact. If it cannot be taken, the
           element is decoded instead. */
        if (known != NULL && X509_up_ref(known) == 1)
            cert = known;
        else if ((cert = ink_decode_certificate(node)) == NULL)
            goto cleanup;
        /* X509_cmp() compares whole certificates, so another one with the same subject or key does
           not match. The first match settles the result, and later elements are not looked at. */
        if (signer != NULL && X509_cmp(cert, signer) == 0) {
            error = ink_check_certificate(cert, company, forward, reversed);
            goto cleanup;
        }
        X509_free(cert);
        /* Cleared so that cleanup does not free the same certificate again when the loop ends
           without a match. */
        cert = NULL;
    }
    ink_set_error("Error: Unable to find certificate in KEP file.");

cleanup:
    X509_free(cert);
    free(reversed);
    free(forward);
    if (last != NULL)
        xmlFree(last);
    if (first != NULL)
        xmlFree(first);
    if (company != NULL)
        xmlFree(company);
    return error;
}
