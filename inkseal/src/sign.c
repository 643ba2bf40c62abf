/* inkseal_signfile_pfx: adds the enveloped signature to a KEP file. */
#include "inkseal/include/inkseal.h"

#include "inkseal/src/identity.h"
#include "inkseal/src/infile.h"
#include "inkseal/src/kepdoc.h"
#include "inkseal/src/lasterror.h"
#include "inkseal/src/outfile.h"
#include "inkseal/src/pkcs12walk.h"
#include "inkseal/src/session.h"

#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/xmltree.h>

#include <openssl/bio.h>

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

INKSEAL_EXTERN(int) inkseal_signfile_pfx(const char *kep_path, const char *out_path,
                                         const char *pfx_path, const char *password)
{
    xmlNodePtr root, old, signature;
    xmlSecDSigCtxPtr context = NULL;
    const char *pfx_password;
    ink_session session;
    xmlDocPtr doc = NULL;
    int error = -1;

    kep_path = kep_path != NULL ? kep_path : "";
    out_path = out_path != NULL ? out_path : "";
    pfx_path = pfx_path != NULL ? pfx_path : "";
    pfx_password = password != NULL && *password != '\0' ? password : NULL;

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
    if ((context->signKey = ink_load_pfx_key(pfx_path, pfx_password, &pfx_password)) == NULL) {
        ink_set_error("Error: Unable to load private key.");
        goto cleanup;
    }
    if (ink_pkcs12_walk(pfx_path, context->signKey, pfx_password) < 0) {
        ink_set_error("Error: Unable to load pem certificate.");
        goto cleanup;
    }
    if (xmlSecKeySetName(context->signKey, BAD_CAST pfx_path) < 0) {
        ink_set_error("Error: Unable to set key name for key.");
        goto cleanup;
    }
    if (xmlSecDSigCtxSign(context, signature) < 0) {
        ink_set_error("Error: Unable to sign the template.");
        goto cleanup;
    }

    if (ink_identity_check(root, signature, context->signKey) < 0)
        goto cleanup;

    if (ink_save_signed(doc, out_path) < 0) {
        ink_set_error("Error: Unable to write signed KEP file.");
        goto cleanup;
    }
    error = 0;

cleanup:
    if (context != NULL)
        xmlSecDSigCtxDestroy(context);
    if (doc != NULL)
        xmlFreeDoc(doc);
    ink_session_close(&session);
    return error;
}
