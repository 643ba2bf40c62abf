/* SPDX-License-Identifier: MIT */
/* inkseal_signfile_pfx and inkseal_signfile_key: add the enveloped signature to a KEP file. */
#include "inkseal/include/inkseal.h"

#include "inkseal/src/algorithms.h"
#include "inkseal/src/identity.h"
#include "inkseal/src/infile.h"
#include "inkseal/src/kepdoc.h"
#include "inkseal/src/keycerts.h"
#include "inkseal/src/lasterror.h"
#include "inkseal/src/outfile.h"
#include "inkseal/src/pkcs12walk.h"
#include "inkseal/src/session.h"
#include "inkseal/src/token.h"
#include "inkseal/src/tokensig.h"

#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/xmltree.h>

#include <openssl/bio.h>
#include <p11-kit/pkcs11.h>

/* Writes the document exactly as xmlsec left it: reformatting after the
 * digest was taken would break the signature of a file written without white
 * space between its elements. */
static int ink_save_signed(xmlDocPtr doc, const char *path)
{
    const char *encoding = doc->encoding != NULL ? (const char *)doc->encoding : "UTF-8";
    xmlChar *text = NULL;
    int size = 0, error = -1;

    xmlDocDumpMemoryEnc(doc, &text, &size, encoding);
    if (text == NULL || size <= 0)
        goto cleanup;
    error = ink_replace_file(path, text, (size_t)size);

cleanup:
    if (text != NULL)
        xmlFree(text);
    return error;
}

/* Appends the format's signature template as the last child of root:
 * exclusive canonicalization, RSA-SHA1, one SHA-1 reference to the whole
 * document with the enveloped-signature transform, and KeyInfo with an empty
 * X509Data. Returns the Signature element, or NULL with the last error set;
 * what was appended then stays with the document, which the caller frees. */
static xmlNodePtr ink_append_template(xmlDocPtr doc, xmlNodePtr root)
{
    xmlNodePtr signature, reference, key_info;

    signature = xmlSecTmplSignatureCreate(doc, xmlSecTransformExclC14NId,
                                          xmlSecTransformRsaSha1Id, NULL);
    if (signature == NULL || xmlAddChild(root, signature) == NULL) {
        if (signature != NULL)
            xmlFreeNode(signature);
        ink_set_error("Error: Unable to create signature template.");
        return NULL;
    }
    reference = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha1Id, NULL,
                                                BAD_CAST "", NULL);
    if (reference == NULL) {
        ink_set_error("Error: Unable to add reference to signature template.");
        return NULL;
    }
    if (xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId) == NULL) {
        ink_set_error("Error: Unable to add enveloped transform to reference.");
        return NULL;
    }
    if ((key_info = xmlSecTmplSignatureEnsureKeyInfo(signature, NULL)) == NULL) {
        ink_set_error("Error: Unable to add key info.");
        return NULL;
    }
    if (xmlSecTmplKeyInfoAddX509Data(key_info) == NULL) {
        ink_set_error("Error: Unable to add X509Data node.");
        return NULL;
    }
    return signature;
}

/* The file is opened here rather than by xmlsec's own file loader, which
 * leaks its file handle when the password is wrong. */
static xmlSecKeyPtr ink_load_pkcs12(const char *pfx_path, const char *password)
{
    BIO *file = ink_open_regular_bio(pfx_path);
    xmlSecKeyPtr key;

    if (file == NULL)
        return NULL;
    key = xmlSecOpenSSLAppPkcs12LoadBIO(file, password, NULL, NULL);
    BIO_free(file);
    return key;
}

/* A PFX without password may have been sealed with no password or with the
 * empty one; both mean the same to the user. Older key derivations tell the
 * two apart, so the form that opened the file goes to *used, for the
 * certificate walk to decrypt its safes with. */
static xmlSecKeyPtr ink_load_pfx_key(const char *pfx_path, const char *password,
                                     const char **used)
{
    xmlSecKeyPtr key = ink_load_pkcs12(pfx_path, password);

    *used = password;
    if (key == NULL && password == NULL) {
        key = ink_load_pkcs12(pfx_path, "");
        *used = "";
    }
    return key;
}

/* What to sign with. The PFX export passes no chain and no digest and keeps
 * the template's algorithms, so its output stays byte for byte what it was. */
typedef struct {
    const char *key;        /* a PFX path or a PKCS#11 URI */
    const char *secret;     /* the PFX password or the token's PIN; NULL: none */
    const char *chain_path; /* PEM certificates to add; NULL: none */
    const char *digest;     /* NULL: the key's default */
    int choose_algorithms;
} ink_sign_request;

/* The PFX's key with its certificates, named by its path, as the context's key. */
static int ink_use_pfx(xmlSecDSigCtxPtr context, const char *pfx_path, const char *password)
{
    const char *pfx_password = password;

    if ((context->signKey = ink_load_pfx_key(pfx_path, password, &pfx_password)) == NULL) {
        ink_set_error("Error: Unable to load private key.");
        return -1;
    }
    if (ink_pkcs12_walk(pfx_path, context->signKey, pfx_password) < 0) {
        ink_set_error("Error: Unable to load pem certificate.");
        return -1;
    }
    if (xmlSecKeySetName(context->signKey, BAD_CAST pfx_path) < 0) {
        ink_set_error("Error: Unable to set key name for key.");
        return -1;
    }
    return 0;
}

static int ink_use_token(xmlSecDSigCtxPtr context, ink_token **token, const char *uri,
                         const char *pin)
{
    if (ink_tokensig_install() < 0) {
        ink_set_error("Error: Unable to create signature context.");
        return -1;
    }
    context->signKey = ink_token_open_key(token, uri, pin);
    return context->signKey != NULL ? 0 : -1;
}

static int ink_use_algorithms(xmlNodePtr signature, xmlSecKeyPtr key, const char *digest)
{
    ink_algorithms chosen;

    if (ink_choose_algorithms(xmlSecOpenSSLEvpKeyDataGetEvp(xmlSecKeyGetValue(key)), digest,
                              &chosen) < 0)
        return -1;
    if (ink_set_template_algorithms(signature, &chosen) < 0) {
        ink_set_error("Error: Unable to create signature template.");
        return -1;
    }
    return 0;
}

static void ink_report_token_signing(void)
{
    const unsigned long reason = ink_tokensig_failure();

    if (reason == CKR_DEVICE_REMOVED || reason == CKR_TOKEN_NOT_PRESENT)
        ink_set_error("Error: The token is not present.");
    else
        ink_set_error("Error: The token refused to sign.");
}

static int ink_sign(const char *kep_path, const char *out_path, const ink_sign_request *request)
{
    xmlNodePtr root, old, signature;
    xmlSecDSigCtxPtr context = NULL;
    const int on_token = ink_is_pkcs11_uri(request->key);
    ink_token *token = NULL;
    ink_session session;
    xmlDocPtr doc = NULL;
    int error = -1;

    if (ink_session_open(&session, INK_FOR_SIGNING) < 0)
        goto cleanup;

    if (ink_open_kep(kep_path, INK_FOR_SIGNING, &doc, &root) < 0)
        goto cleanup;

    /* Only the first old signature goes; the new one is appended last. */
    if ((old = ink_child_element(root, "Signature", xmlSecDSigNs)) != NULL) {
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }

    if ((signature = ink_append_template(doc, root)) == NULL)
        goto cleanup;

    if ((context = xmlSecDSigCtxCreate(NULL)) == NULL) {
        ink_set_error("Error: Unable to create signature context.");
        goto cleanup;
    }
    if (on_token ? ink_use_token(context, &token, request->key, request->secret) < 0
                 : ink_use_pfx(context, request->key, request->secret) < 0)
        goto cleanup;
    if (request->chain_path != NULL
        && ink_key_add_chain_file(context->signKey, request->chain_path) < 0) {
        ink_set_error("Error: Unable to load the certificate chain file.");
        goto cleanup;
    }
    if (request->choose_algorithms
        && ink_use_algorithms(signature, context->signKey, request->digest) < 0)
        goto cleanup;

    if (xmlSecDSigCtxSign(context, signature) < 0) {
        if (on_token)
            ink_report_token_signing();
        else
            ink_set_error("Error: Unable to sign the template.");
        goto cleanup;
    }

    if (ink_identity_check(root, signature, context->signKey, NULL) < 0)
        goto cleanup;

    if (ink_save_signed(doc, out_path) < 0) {
        ink_set_error("Error: Unable to write signed KEP file.");
        goto cleanup;
    }
    error = 0;

cleanup:
    /* The key signs through the token, so it goes before the token closes. */
    if (context != NULL)
        xmlSecDSigCtxDestroy(context);
    ink_token_close(token);
    if (doc != NULL)
        xmlFreeDoc(doc);
    ink_session_close(&session);
    return error;
}

static const char *ink_text(const char *text)
{
    return text != NULL ? text : "";
}

static const char *ink_optional(const char *text)
{
    return text != NULL && *text != '\0' ? text : NULL;
}

INKSEAL_EXTERN(int) inkseal_signfile_pfx(const char *kep_path, const char *out_path,
                                         const char *pfx_path, const char *password)
{
    ink_sign_request request = {ink_text(pfx_path), ink_optional(password), NULL, NULL, 0};

    return ink_sign(ink_text(kep_path), ink_text(out_path), &request);
}

INKSEAL_EXTERN(int) inkseal_signfile_key(const char *kep_path, const char *out_path,
                                         const char *key, const char *secret,
                                         const char *chain_path, const char *digest)
{
    ink_sign_request request = {ink_text(key), ink_optional(secret), ink_optional(chain_path),
                                ink_optional(digest), 1};

    if (!ink_digest_name_valid(digest)) {
        ink_set_error("Error: The digest must be sha1 or sha256.");
        return -1;
    }
    if (ink_is_pkcs11_uri(request.key) && ink_token_check_uri(request.key) < 0)
        return -1;
    return ink_sign(ink_text(kep_path), ink_text(out_path), &request);
}
