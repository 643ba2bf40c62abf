/*
 * Replaces four xmlsec signature methods with ones that sign through OpenSSL's EVP interface, so
 * the private key need not be readable. ink_tokensig_install() puts them into xmlsec's transform
 * list, and xmlsec then drives each one through its callbacks: initialize, key requirements, set
 * key, execute and finalize. Execute feeds incoming data to a digest context and, on the last
 * call, has the key sign; ECDSA results are rewritten into the XML-DSig form. A failed signing
 * operation leaves its PKCS#11 code in a static variable, which stays readable after the transform
 * is gone.
 */
#include "inkseal/src/tokensig.h"

#include "inkseal/src/token.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/strings.h>
#include <xmlsec/transforms.h>

#include <stdlib.h>

/* Per-transform state. key is a counted reference of its own, so it outlives the xmlSecKey it came
   from if need be. */
typedef struct {
    EVP_MD_CTX *digest;
    EVP_PKEY *key;
} ink_tokensig_ctx;

/* xmlsec allocates this many bytes per transform, which puts our state right behind its own
   struct. The macro below is valid only for transforms of these classes. */
#define INK_TOKENSIG_SIZE (sizeof(xmlSecTransform) + sizeof(ink_tokensig_ctx))
#define ink_tokensig_get_ctx(transform) \
    ((ink_tokensig_ctx *)(((xmlSecByte *)(transform)) + sizeof(xmlSecTransform)))

/* One value for the whole process, reset by ink_tokensig_install(). */
static unsigned long ink_last_failure;

static int ink_tokensig_initialize(xmlSecTransformPtr transform);
static void ink_tokensig_finalize(xmlSecTransformPtr transform);
static int ink_tokensig_set_key_req(xmlSecTransformPtr transform, xmlSecKeyReqPtr req);
static int ink_tokensig_set_key(xmlSecTransformPtr transform, xmlSecKeyPtr key);
static int ink_tokensig_execute(xmlSecTransformPtr transform, int last,
                                xmlSecTransformCtxPtr context);

/* The classes differ only in name and href. The address of each variable is its transform ID,
   which the helpers below compare to choose the digest and the signature form. */
#define INK_TOKENSIG_KLASS(variable, name, href)                                      \
    static const struct _xmlSecTransformKlass variable = {                            \
        sizeof(xmlSecTransformKlass), INK_TOKENSIG_SIZE, BAD_CAST name, href,         \
        xmlSecTransformUsageSignatureMethod, ink_tokensig_initialize,                 \
        ink_tokensig_finalize, NULL, NULL, ink_tokensig_set_key_req,                  \
        ink_tokensig_set_key, NULL, xmlSecTransformDefaultGetDataType,                \
        xmlSecTransformDefaultPushBin, xmlSecTransformDefaultPopBin, NULL, NULL,      \
        ink_tokensig_execute, NULL, NULL}

INK_TOKENSIG_KLASS(ink_token_rsa_sha1, "token-rsa-sha1", xmlSecHrefRsaSha1);
INK_TOKENSIG_KLASS(ink_token_rsa_sha256, "token-rsa-sha256", xmlSecHrefRsaSha256);
INK_TOKENSIG_KLASS(ink_token_ecdsa_sha256, "token-ecdsa-sha256", xmlSecHrefEcdsaSha256);
INK_TOKENSIG_KLASS(ink_token_ecdsa_sha384, "token-ecdsa-sha384", xmlSecHrefEcdsaSha384);

static const xmlSecTransformKlass *const ink_tokensig_klasses[] = {
    &ink_token_rsa_sha1, &ink_token_rsa_sha256, &ink_token_ecdsa_sha256, &ink_token_ecdsa_sha384,
};

static int ink_tokensig_is_ecdsa(xmlSecTransformPtr transform)
{
    return transform->id == &ink_token_ecdsa_sha256 || transform->id == &ink_token_ecdsa_sha384;
}

static const EVP_MD *ink_tokensig_md(xmlSecTransformPtr transform)
{
    if (transform->id == &ink_token_rsa_sha1)
        return EVP_sha1();
    if (transform->id == &ink_token_ecdsa_sha384)
        return EVP_sha384();
    /* Serves both SHA-256 methods; a class added for another digest needs its own case above. */
    return EVP_sha256();
}

static int ink_tokensig_initialize(xmlSecTransformPtr transform)
{
    ink_tokensig_ctx *ctx = ink_tokensig_get_ctx(transform);

    ctx->digest = EVP_MD_CTX_new();
    ctx->key = NULL;
    return ctx->digest != NULL ? 0 : -1;
}

static void ink_tokensig_finalize(xmlSecTransformPtr transform)
{
    ink_tokensig_ctx *ctx = ink_tokensig_get_ctx(transform);

    EVP_MD_CTX_free(ctx->digest);
    EVP_PKEY_free(ctx->key);
    ctx->digest = NULL;
    ctx->key = NULL;
}

/* The key is the one the caller set; its type says nothing of the token. */
static int ink_tokensig_set_key_req(xmlSecTransformPtr transform, xmlSecKeyReqPtr req)
{
    req->keyId = ink_tokensig_is_ecdsa(transform) ? xmlSecOpenSSLKeyDataEcdsaId
                                                  : xmlSecOpenSSLKeyDataRsaId;
    req->keyType = xmlSecKeyDataTypeAny;
    req->keyUsage = xmlSecKeyUsageSign;
    /* Any operation but signing is refused, so these methods cannot verify. */
    return transform->operation == xmlSecTransformOperationSign ? 0 : -1;
}

static int ink_tokensig_set_key(xmlSecTransformPtr transform, xmlSecKeyPtr key)
{
    ink_tokensig_ctx *ctx = ink_tokensig_get_ctx(transform);
    EVP_PKEY *evp = xmlSecOpenSSLEvpKeyDataGetEvp(xmlSecKeyGetValue(key));

    /* The key data keeps its own reference. Taking ours before the old key is freed keeps evp
       alive even when the same key is set twice. */
    if (evp == NULL || EVP_PKEY_up_ref(evp) != 1)
        return -1;
    EVP_PKEY_free(ctx->key);
    ctx->key = evp;
    return 0;
}

/* XML-DSig writes an ECDSA signature as r and s side by side, each as long
 * as the curve's order; the key's operation gives it DER-encoded. */
static int ink_ecdsa_to_raw(EVP_PKEY *key, const unsigned char *der, size_t der_size,
                            xmlSecBufferPtr out)
{
    /* Rounds bits up to whole bytes: a 256-bit curve gives 32, so the output has 64 bytes; 521
       bits give 66. */
    const int half = (EVP_PKEY_get_bits(key) + 7) / 8;
    ECDSA_SIG *sig = d2i_ECDSA_SIG(NULL, &der, (long)der_size);
    const BIGNUM *r = NULL, *s = NULL;
    xmlSecByte *raw;
    int error = -1;

    if (sig == NULL || half <= 0 || xmlSecBufferSetSize(out, (xmlSecSize)(2 * half)) < 0)
        goto cleanup;
    raw = xmlSecBufferGetData(out);
    ECDSA_SIG_get0(sig, &r, &s);
    /* Each number is padded with leading zeros to half bytes, so an r of 31 bytes still fills 32.
       One that does not fit makes the call fail. */
    if (BN_bn2binpad(r, raw, half) != half || BN_bn2binpad(s, raw + half, half) != half)
        goto cleanup;
    error = 0;

cleanup:
    ECDSA_SIG_free(sig);
    return error;
}

static int ink_tokensig_sign(xmlSecTransformPtr transform, xmlSecBufferPtr out)
{
    ink_tokensig_ctx *ctx = ink_tokensig_get_ctx(transform);
    unsigned char *value = NULL;
    size_t size = 0;
    int error = -1;

    /* With no buffer the call only gives the largest size the signature can have; the second call
       signs and sets size to the length really written. */
    if (EVP_DigestSignFinal(ctx->digest, NULL, &size) != 1 || (value = malloc(size)) == NULL)
        goto cleanup;
    if (EVP_DigestSignFinal(ctx->digest, value, &size) != 1) {
        /* Read at once, because it empties OpenSSL's error queue and later calls could add to it. */
        ink_last_failure = ink_token_reported_failure();
        goto cleanup;
    }
    if (ink_tokensig_is_ecdsa(transform))
        error = ink_ecdsa_to_raw(ctx->key, value, size, out);
    else
        error = xmlSecBufferSetData(out, value, (xmlSecSize)size);

cleanup:
    free(value);
    return error;
}

static int ink_tokensig_execute(xmlSecTransformPtr transform, int last,
                                xmlSecTransformCtxPtr context)
{
    ink_tokensig_ctx *ctx = ink_tokensig_get_ctx(transform);
    xmlSecBufferPtr in = &transform->inBuf;
    xmlSecSize size = xmlSecBufferGetSize(in);

    (void)context;
    if (transform->operation != xmlSecTransformOperationSign || ctx->key == NULL)
        return -1;
    /* The digest starts on the first call, since the key is not yet known in
       ink_tokensig_initialize(). */
    if (transform->status == xmlSecTransformStatusNone) {
        if (EVP_DigestSignInit(ctx->digest, NULL, ink_tokensig_md(transform), NULL, ctx->key) != 1)
            return -1;
        transform->status = xmlSecTransformStatusWorking;
    }
    /* Once finished, a further call without input succeeds and does not sign again; leftover input
       is an error. */
    if (transform->status != xmlSecTransformStatusWorking)
        return transform->status == xmlSecTransformStatusFinished && size == 0 ? 0 : -1;

    /* Data may arrive in several pieces. What has been digested is removed, so the next call does
       not count it twice. */
    if (size > 0) {
        if (EVP_DigestSignUpdate(ctx->digest, xmlSecBufferGetData(in), size) != 1
            || xmlSecBufferRemoveHead(in, size) < 0)
            return -1;
    }
    if (last) {
        if (ink_tokensig_sign(transform, &transform->outBuf) < 0)
            return -1;
        transform->status = xmlSecTransformStatusFinished;
    }
    return 0;
}

/* Takes the place of the back end's method for the same algorithm. */
static int ink_tokensig_replace(xmlSecPtrListPtr list, xmlSecTransformId ours)
{
    xmlSecSize i, size = xmlSecPtrListGetSize(list);

    /* The href alone is not enough: the entry must also be usable as a signature method. Without a
       match the method is added at the end. */
    for (i = 0; i < size; ++i) {
        xmlSecTransformId id = xmlSecPtrListGetItem(list, i);

        if (id != NULL && (id->usage & xmlSecTransformUsageSignatureMethod) != 0
            && xmlStrEqual(id->href, ours->href))
            return xmlSecPtrListSet(list, (xmlSecPtr)ours, i);
    }
    return xmlSecPtrListAdd(list, (xmlSecPtr)ours);
}

int ink_tokensig_install(void)
{
    xmlSecPtrListPtr list = xmlSecTransformIdsGet();
    size_t i;

    ink_last_failure = 0;
    for (i = 0; i < sizeof ink_tokensig_klasses / sizeof *ink_tokensig_klasses; ++i) {
        /* A failure part way leaves the methods already replaced in the list. */
        if (list == NULL || ink_tokensig_replace(list, ink_tokensig_klasses[i]) < 0)
            return -1;
    }
    return 0;
}

unsigned long ink_tokensig_failure(void)
{
    return ink_last_failure;
}
