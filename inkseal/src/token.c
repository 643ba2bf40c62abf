/* SPDX-License-Identifier: MIT */
#include "inkseal/src/token.h"

#include "inkseal/src/keycerts.h"
#include "inkseal/src/lasterror.h"
#include "inkseal/src/p11api.h"

#include <p11-kit/pkcs11.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>

#include <stdlib.h>
#include <string.h>
#include <strings.h>

/* Each field is filled in as its opening step succeeds, so ink_token_close() can tell from the
   fields what there is to undo. slot points into the slots array and is not released on its own. */
struct ink_token {
    P11KitUri *uri;
    PKCS11_CTX *ctx;
    int loaded;
    PKCS11_SLOT *slots;
    unsigned int slot_count;
    PKCS11_SLOT *slot;
    int logged_in;
};

/* The libraries' functions, loaded by the entry points below (a token is
 * only ever reached through them). */
static const ink_p11_api *p11;

/* The scheme is compared without regard to case over 7 characters, colon included:
   "PKCS11:token=a" is a URI, "pkcs11.pem" is a file name. */
int ink_is_pkcs11_uri(const char *key)
{
    return key != NULL && strncasecmp(key, "pkcs11:", 7) == 0;
}

/* Needs p11 to be set. The caller frees the result with uri_free(). */
static P11KitUri *ink_parse_uri(const char *text)
{
    P11KitUri *uri = p11->uri_new();

    if (uri != NULL && p11->uri_parse(text, P11_KIT_URI_FOR_ANY, uri) == P11_KIT_URI_OK
        && !p11->uri_any_unrecognized(uri))
        return uri;
    if (uri != NULL)
        p11->uri_free(uri);
    ink_set_error("Error: The PKCS#11 URI is malformed.");
    return NULL;
}

int ink_token_check_uri(const char *text)
{
    P11KitUri *uri = NULL;
    const char *module;
    int error = -1;

    if ((p11 = ink_p11_api_get()) == NULL || (uri = ink_parse_uri(text)) == NULL)
        goto cleanup;
    if (p11->uri_get_pin_value(uri) != NULL || p11->uri_get_pin_source(uri) != NULL) {
        ink_set_error("Error: The PKCS#11 URI may not hold a PIN.");
        goto cleanup;
    }
    /* A relative module path would load whatever lies in the current folder. */
    module = p11->uri_get_module_path(uri);
    /* A URI without a module path passes: ink_open_module() then loads the p11-kit proxy. */
    if (module != NULL && module[0] != '/') {
        ink_set_error("Error: No PKCS#11 module can be loaded.");
        goto cleanup;
    }
    error = 0;

cleanup:
    if (uri != NULL)
        p11->uri_free(uri);
    return error;
}

unsigned long ink_token_reported_failure(void)
{
    /* Without libp11 loaded no error of its can be queued. */
    const int library = p11 != NULL ? p11->err_get_ckr_code() : -1;
    unsigned long error, reported = 0;

    /* The queue gives its oldest error first, so the newest libp11 error wins and those of other
       libraries are dropped. */
    while ((error = ERR_get_error()) != 0) {
        if (ERR_GET_LIB(error) == library)
            reported = (unsigned long)ERR_GET_REASON(error);
    }
    return reported;
}

/* PKCS#11 pads its fixed text fields with blanks; libp11 gives them trimmed. */
static void ink_pad(unsigned char *field, size_t size, const char *text)
{
    /* The field gets no terminating zero. A 4-character label in the 32-byte label field is
       followed by 28 blanks; a longer text is cut at the field's size, and NULL gives blanks only. */
    size_t length = text != NULL ? strlen(text) : 0;

    memset(field, ' ', size);
    memcpy(field, text != NULL ? text : "", length < size ? length : size);
}

/* Rebuilds the PKCS#11 info structures from libp11's strings so that p11-kit can compare them with
   the URI. Attributes the URI leaves out do not restrict the match. */
static int ink_slot_matches(const P11KitUri *uri, PKCS11_SLOT *slot)
{
    const CK_SLOT_ID wanted = p11->uri_get_slot_id((P11KitUri *)uri);
    CK_SLOT_INFO slot_info;
    CK_TOKEN_INFO token_info;

    if (slot->token == NULL || !slot->token->initialized)
        return 0;
    /* p11-kit gives -1 when the URI names no slot ID. */
    if (wanted != (CK_SLOT_ID)-1 && wanted != p11->get_slotid_from_slot(slot))
        return 0;

    memset(&slot_info, 0, sizeof slot_info);
    ink_pad(slot_info.slotDescription, sizeof slot_info.slotDescription, slot->description);
    ink_pad(slot_info.manufacturerID, sizeof slot_info.manufacturerID, slot->manufacturer);
    if (!p11->uri_match_slot_info(uri, &slot_info))
        return 0;

    memset(&token_info, 0, sizeof token_info);
    ink_pad(token_info.label, sizeof token_info.label, slot->token->label);
    ink_pad(token_info.manufacturerID, sizeof token_info.manufacturerID, slot->token->manufacturer);
    ink_pad(token_info.model, sizeof token_info.model, slot->token->model);
    ink_pad(token_info.serialNumber, sizeof token_info.serialNumber, slot->token->serialnr);
    return p11->uri_match_token_info(uri, &token_info);
}

/* Comparing the lengths first keeps memcmp() inside both values. NULL bytes match nothing, not
   even an empty attribute. */
static int ink_same_bytes(const CK_ATTRIBUTE *attribute, const void *bytes, size_t length)
{
    return bytes != NULL && attribute->ulValueLen == length
           && memcmp(attribute->pValue, bytes, length) == 0;
}

/* An attribute missing from the URI comes back as NULL and is not checked, so several keys may
   match; ink_find_key() takes the first. */
static int ink_key_matches(P11KitUri *uri, const PKCS11_KEY *key)
{
    const CK_ATTRIBUTE *type = p11->uri_get_attribute(uri, CKA_CLASS);
    const CK_ATTRIBUTE *id = p11->uri_get_attribute(uri, CKA_ID);
    const CK_ATTRIBUTE *label = p11->uri_get_attribute(uri, CKA_LABEL);

    if (!key->isPrivate)
        return 0;
    /* The length is checked before the value is read as a CK_OBJECT_CLASS. A URI that asks for a
       certificate or a public key matches nothing here. */
    if (type != NULL && (type->ulValueLen != sizeof(CK_OBJECT_CLASS)
                         || *(const CK_OBJECT_CLASS *)type->pValue != CKO_PRIVATE_KEY))
        return 0;
    if (id != NULL && !ink_same_bytes(id, key->id, key->id_len))
        return 0;
    if (label != NULL
        && !ink_same_bytes(label, key->label, key->label != NULL ? strlen(key->label) : 0))
        return 0;
    return 1;
}

/* The token's PIN flags as it reports them now. The slots are listed anew:
 * libp11's own refresh of a slot list reads past its first entry. */
static void ink_pin_flags(ink_token *token, int *locked, int *final_try, int *count_low)
{
    const unsigned long id = p11->get_slotid_from_slot(token->slot);
    PKCS11_SLOT *slots = NULL;
    unsigned int count = 0, i;

    *locked = *final_try = *count_low = 0;
    /* If the listing fails, all three flags stay 0 and the caller reports a wrong PIN without a
       hint about the tries left. */
    if (p11->enumerate_slots(token->ctx, &slots, &count) < 0)
        return;
    for (i = 0; i < count; ++i) {
        const PKCS11_TOKEN *state = slots[i].token;

        /* The slot is found again by its ID, since token->slot points into the older array. */
        if (state != NULL && p11->get_slotid_from_slot(&slots[i]) == id) {
            *locked = state->userPinLocked;
            *final_try = state->userPinFinalTry;
            *count_low = state->userPinCountLow;
        }
    }
    p11->release_all_slots(token->ctx, slots, count);
}

/* After a refused PIN the token's flags say how many tries remain. */
static void ink_report_wrong_pin(ink_token *token)
{
    int locked, final_try, count_low;

    ink_pin_flags(token, &locked, &final_try, &count_low);
    /* The gravest state is tested first, because a token may set several of these flags at once. */
    if (locked)
        ink_set_error("Error: The PIN is wrong, and the token has now locked it.");
    else if (final_try)
        ink_set_error("Error: The PIN is wrong; one try is left before the token locks it.");
    else if (count_low)
        ink_set_error("Error: The PIN is wrong; only a few tries are left before the token "
                      "locks it.");
    else
        ink_set_error("Error: The PIN is wrong.");
}

static void ink_report_login_failure(ink_token *token, unsigned long reason)
{
    switch (reason) {
    case CKR_PIN_INCORRECT:
    case CKR_PIN_INVALID:
    case CKR_PIN_LEN_RANGE:
        ink_report_wrong_pin(token);
        break;
    case CKR_PIN_LOCKED:
        ink_set_error("Error: The PIN is locked.");
        break;
    case CKR_DEVICE_REMOVED:
    case CKR_TOKEN_NOT_PRESENT:
        ink_set_error("Error: The token is not present.");
        break;
    default:
        ink_set_error("Error: Unable to log in to the token.");
        break;
    }
}

/* One login at most, so a wrong PIN costs the user one try. */
static int ink_log_in(ink_token *token, const char *pin)
{
    const PKCS11_TOKEN *state = token->slot->token;
    const int with_pin = pin != NULL && *pin != '\0';

    if (state->userPinLocked) {
        ink_set_error("Error: The PIN is locked.");
        return -1;
    }
    /* With neither a PIN nor a PIN pad this succeeds without logging in. If the keys turn out to
       be hidden, ink_find_key() reports that a PIN is needed. */
    if (!with_pin && !state->secureLogin)
        return 0;
    /* Empties the error queue, so that an older error cannot be taken for the reason this login
       failed. */
    ink_token_reported_failure();
    /* The 0 logs in as the user, not as the security officer. A NULL PIN leaves its entry to the
       reader's pad. */
    if (p11->login(token->slot, 0, with_pin ? pin : NULL) < 0) {
        ink_report_login_failure(token, ink_token_reported_failure());
        return -1;
    }
    token->logged_in = 1;
    return 0;
}

/* The key returned belongs to libp11's list for this token: it is not freed here and must not be
   used once the slots are released. */
static PKCS11_KEY *ink_find_key(ink_token *token)
{
    PKCS11_KEY *keys = NULL;
    unsigned int count = 0, i;

    if (p11->enumerate_keys(token->slot->token, &keys, &count) == 0) {
        for (i = 0; i < count; ++i) {
            if (ink_key_matches(token->uri, &keys[i]))
                return &keys[i];
        }
    }
    /* A token that requires a login usually hides its private keys until then, so a search that
       fails without one points to the PIN, not the URI. A failed listing ends up here too. */
    if (!token->logged_in && token->slot->token->loginRequired)
        ink_set_error("Error: The token needs a PIN.");
    else
        ink_set_error("Error: No key on the token matches the URI.");
    return NULL;
}

/* Two full passes let an ID match anywhere beat a label match: if certs[0] has the key's label and
   certs[2] its ID, certs[2] is returned. Entries without a decoded certificate are skipped, so the
   result's x509 is not NULL. */
static PKCS11_CERT *ink_find_signer(PKCS11_CERT *certs, unsigned int count, const PKCS11_KEY *key)
{
    unsigned int i;

    /* Without the length check, an empty ID on the key would match any certificate whose ID is
       also empty. */
    for (i = 0; key->id_len > 0 && i < count; ++i) {
        if (certs[i].x509 != NULL && certs[i].id_len == key->id_len
            && memcmp(certs[i].id, key->id, key->id_len) == 0)
            return &certs[i];
    }
    for (i = 0; key->label != NULL && i < count; ++i) {
        if (certs[i].x509 != NULL && certs[i].label != NULL
            && strcmp(certs[i].label, key->label) == 0)
            return &certs[i];
    }
    return NULL;
}

/* The original belongs to libp11 and goes away with the slots, so the key data is given a copy. */
static int ink_adopt_copy(xmlSecKeyDataPtr x509, X509 *cert)
{
    X509 *copy = X509_dup(cert);

    return copy != NULL ? ink_key_adopt_certificate(x509, copy) : -1;
}

/* The token's certificates up from the signer, each issuing the one before;
 * a certificate that issued itself ends the chain. */
static int ink_add_token_chain(xmlSecKeyDataPtr x509, PKCS11_CERT *certs, unsigned int count,
                               X509 *signer)
{
    X509 *current = signer;
    unsigned int step, i;

    /* The limit of count steps stops certificates that issued each other in a circle from looping
       forever. With signer, intermediate and root on the token, step 0 adopts the intermediate,
       step 1 the root, and the root's check against itself then ends the loop. */
    for (step = 0; step < count && X509_check_issued(current, current) != X509_V_OK; ++step) {
        X509 *issuer = NULL;

        for (i = 0; i < count && issuer == NULL; ++i) {
            if (certs[i].x509 != NULL && X509_cmp(certs[i].x509, current) != 0
                && X509_check_issued(certs[i].x509, current) == X509_V_OK)
                issuer = certs[i].x509;
        }
        /* An issuer that is not on the token is no error; the chain just stops there. */
        if (issuer == NULL)
            break;
        if (ink_adopt_copy(x509, issuer) < 0)
            return -1;
        current = issuer;
    }
    return 0;
}

/* Takes over evp in every case: it ends up in the returned key or is released. certs and signer
   remain the caller's. */
static xmlSecKeyPtr ink_make_key(EVP_PKEY *evp, PKCS11_CERT *certs, unsigned int count,
                                 X509 *signer)
{
    xmlSecKeyDataPtr value, x509;
    xmlSecKeyPtr key = xmlSecKeyCreate();
    X509 *copy = NULL;

    /* evp is freed directly only while nothing has adopted it. After that value owns it, and once
       xmlSecKeySetValue() succeeds the key owns value. */
    if (key == NULL || (value = xmlSecOpenSSLEvpKeyAdopt(evp)) == NULL) {
        EVP_PKEY_free(evp);
        goto failed;
    }
    if (xmlSecKeySetValue(key, value) < 0) {
        xmlSecKeyDataDestroy(value);
        goto failed;
    }
    if ((x509 = xmlSecKeyEnsureData(key, xmlSecOpenSSLKeyDataX509Id)) == NULL)
        goto failed;
    if ((copy = X509_dup(signer)) == NULL || xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, copy) < 0)
        goto failed;
    /* The key data owns the copy now; clearing the pointer keeps the failure path from freeing it
       again. */
    copy = NULL;
    if (ink_adopt_copy(x509, signer) < 0 || ink_add_token_chain(x509, certs, count, signer) < 0)
        goto failed;
    return key;

failed:
    X509_free(copy);
    if (key != NULL)
        xmlSecKeyDestroy(key);
    ink_set_error("Error: Unable to load private key.");
    return NULL;
}

static int ink_open_module(ink_token *token)
{
    const char *module = p11->uri_get_module_path(token->uri);

    if ((token->ctx = p11->ctx_new()) == NULL
        || p11->ctx_load(token->ctx, module != NULL ? module : INK_P11_KIT_PROXY) < 0)
        goto failed;
    /* A context can exist without a module in it; this flag tells ink_token_close() that there is
       one to unload. */
    token->loaded = 1;
    if (p11->enumerate_slots(token->ctx, &token->slots, &token->slot_count) < 0)
        goto failed;
    return 0;

failed:
    ink_set_error("Error: No PKCS#11 module can be loaded.");
    return -1;
}

static int ink_find_token(ink_token *token)
{
    unsigned int i;

    for (i = 0; i < token->slot_count; ++i) {
        if (ink_slot_matches(token->uri, &token->slots[i])) {
            token->slot = &token->slots[i];
            return 0;
        }
    }
    ink_set_error("Error: The token is not present.");
    return -1;
}

xmlSecKeyPtr ink_token_open_key(ink_token **opened, const char *uri, const char *pin)
{
    PKCS11_CERT *certs = NULL, *signer;
    unsigned int cert_count = 0;
    ink_token *token;
    PKCS11_KEY *key;
    EVP_PKEY *evp;

    *opened = NULL;
    if ((p11 = ink_p11_api_get()) == NULL)
        return NULL;
    /* Handed out before anything is opened, so the caller can close what a later failure leaves
       behind. The zeroes from calloc() mark every step as not yet done. */
    if ((*opened = token = calloc(1, sizeof *token)) == NULL) {
        ink_set_error("Error: Unable to load private key.");
        return NULL;
    }
    if ((token->uri = ink_parse_uri(uri)) == NULL)
        return NULL;
    /* The order matters: the slots come from the loaded module, the login needs the matched slot,
       and the key search below may see private keys only after the login. */
    if (ink_open_module(token) < 0 || ink_find_token(token) < 0 || ink_log_in(token, pin) < 0)
        return NULL;
    if ((key = ink_find_key(token)) == NULL)
        return NULL;
    /* A failed listing counts as no certificates, so the search below reports the error. */
    if (p11->enumerate_certs(token->slot->token, &certs, &cert_count) < 0)
        cert_count = 0;
    if ((signer = ink_find_signer(certs, cert_count, key)) == NULL) {
        ink_set_error("Error: No certificate on the token goes with the key.");
        return NULL;
    }
    if ((evp = p11->get_private_key(key)) == NULL) {
        ink_set_error("Error: Unable to load private key.");
        return NULL;
    }
    return ink_make_key(evp, certs, cert_count, signer->x509);
}

/* Undoes the opening in reverse: the logout needs the slot, releasing the slots needs the context,
   and the module is unloaded only after both. */
void ink_token_close(ink_token *token)
{
    if (token == NULL)
        return;
    if (token->logged_in && token->slot != NULL)
        p11->logout(token->slot);
    if (token->slots != NULL)
        p11->release_all_slots(token->ctx, token->slots, token->slot_count);
    if (token->loaded)
        p11->ctx_unload(token->ctx);
    if (token->ctx != NULL)
        p11->ctx_free(token->ctx);
    if (token->uri != NULL)
        p11->uri_free(token->uri);
    free(token);
}
