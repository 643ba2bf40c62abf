/* SPDX-License-Identifier: MIT */
/* libp11 and p11-kit, opened when a key on a token is first used: signing
 * with a PFX file and verifying never load them. */
#ifndef INKSEAL_P11API_H
#define INKSEAL_P11API_H

#include <libp11.h>
#include <p11-kit/uri.h>

/* The functions of the two libraries that the token code calls, with their
 * own prototypes. */
typedef struct {
    __typeof__(&PKCS11_CTX_new) ctx_new;
    __typeof__(&PKCS11_CTX_load) ctx_load;
    __typeof__(&PKCS11_CTX_unload) ctx_unload;
    __typeof__(&PKCS11_CTX_free) ctx_free;
    __typeof__(&PKCS11_enumerate_slots) enumerate_slots;
    __typeof__(&PKCS11_release_all_slots) release_all_slots;
    __typeof__(&PKCS11_get_slotid_from_slot) get_slotid_from_slot;
    __typeof__(&PKCS11_login) login;
    __typeof__(&PKCS11_logout) logout;
    __typeof__(&PKCS11_enumerate_keys) enumerate_keys;
    __typeof__(&PKCS11_enumerate_certs) enumerate_certs;
    __typeof__(&PKCS11_get_private_key) get_private_key;
    __typeof__(&ERR_get_CKR_code) err_get_ckr_code;
    __typeof__(&p11_kit_uri_new) uri_new;
    __typeof__(&p11_kit_uri_parse) uri_parse;
    __typeof__(&p11_kit_uri_any_unrecognized) uri_any_unrecognized;
    __typeof__(&p11_kit_uri_free) uri_free;
    __typeof__(&p11_kit_uri_get_pin_value) uri_get_pin_value;
    __typeof__(&p11_kit_uri_get_pin_source) uri_get_pin_source;
    __typeof__(&p11_kit_uri_get_module_path) uri_get_module_path;
    __typeof__(&p11_kit_uri_get_slot_id) uri_get_slot_id;
    __typeof__(&p11_kit_uri_match_slot_info) uri_match_slot_info;
    __typeof__(&p11_kit_uri_match_token_info) uri_match_token_info;
    __typeof__(&p11_kit_uri_get_attribute) uri_get_attribute;
} ink_p11_api;

/* The functions, the libraries loaded at the first call and kept to the end
 * of the process (libp11 leaves its error texts and key methods with
 * OpenSSL). NULL with the last error set when they cannot be loaded. */
const ink_p11_api *ink_p11_api_get(void);

#endif
