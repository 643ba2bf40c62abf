/* SPDX-License-Identifier: MIT */
#include "inkseal/src/p11api.h"

#include "inkseal/src/lasterror.h"

#include <dlfcn.h>
#include <stddef.h>

/* Names and places of the functions in ink_p11_api, in its order. */
typedef struct {
    /* Doubles as the index into libraries[] in ink_p11_load(): 0 picks the handle of libp11, 1
       that of p11-kit. */
    int from_p11_kit; /* else from libp11 */
    const char *name;
    size_t offset;
} ink_p11_function;

/* INK_P11(login, PKCS11_login) becomes {0, "PKCS11_login", offsetof(ink_p11_api, login)}. The
   compiler does not check that member and symbol belong together, because dlsym() gives an untyped
   address; a wrong pair shows only when the pointer is called. */
#define INK_P11(member, symbol) {0, #symbol, offsetof(ink_p11_api, member)}
#define INK_P11_KIT(member, symbol) {1, #symbol, offsetof(ink_p11_api, member)}

/* Each member of ink_p11_api needs a row here. A member without one would stay NULL while the load
   still reports success. */
static const ink_p11_function ink_p11_functions[] = {
    INK_P11(ctx_new, PKCS11_CTX_new),
    INK_P11(ctx_load, PKCS11_CTX_load),
    INK_P11(ctx_unload, PKCS11_CTX_unload),
    INK_P11(ctx_free, PKCS11_CTX_free),
    INK_P11(enumerate_slots, PKCS11_enumerate_slots),
    INK_P11(release_all_slots, PKCS11_release_all_slots),
    INK_P11(get_slotid_from_slot, PKCS11_get_slotid_from_slot),
    INK_P11(login, PKCS11_login),
    INK_P11(logout, PKCS11_logout),
    INK_P11(enumerate_keys, PKCS11_enumerate_keys),
    INK_P11(enumerate_certs, PKCS11_enumerate_certs),
    INK_P11(get_private_key, PKCS11_get_private_key),
    INK_P11(err_get_ckr_code, ERR_get_CKR_code),
    INK_P11_KIT(uri_new, p11_kit_uri_new),
    INK_P11_KIT(uri_parse, p11_kit_uri_parse),
    INK_P11_KIT(uri_any_unrecognized, p11_kit_uri_any_unrecognized),
    INK_P11_KIT(uri_free, p11_kit_uri_free),
    INK_P11_KIT(uri_get_pin_value, p11_kit_uri_get_pin_value),
    INK_P11_KIT(uri_get_pin_source, p11_kit_uri_get_pin_source),
    INK_P11_KIT(uri_get_module_path, p11_kit_uri_get_module_path),
    INK_P11_KIT(uri_get_slot_id, p11_kit_uri_get_slot_id),
    INK_P11_KIT(uri_match_slot_info, p11_kit_uri_match_slot_info),
    INK_P11_KIT(uri_match_token_info, p11_kit_uri_match_token_info),
    INK_P11_KIT(uri_get_attribute, p11_kit_uri_get_attribute),
};

/* Filled in place by ink_p11_load(). It may be half filled after a failure, but then ink_p11_state
   is -1 and its address is not handed out. */
static ink_p11_api ink_p11_loaded;
static int ink_p11_state; /* 0: not tried, 1: loaded, -1: cannot be loaded */

static int ink_p11_load(void)
{
    void *libraries[2];
    size_t i;

    /* Never closed: see ink_p11_api_get(). */
    libraries[0] = dlopen(INK_LIBP11_SONAME, RTLD_LAZY | RTLD_LOCAL);
    /* RTLD_LOCAL keeps the symbols out of the lookup for objects loaded later, so they have to be
       fetched by name below. */
    libraries[1] = dlopen(INK_P11_KIT_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (libraries[0] == NULL || libraries[1] == NULL)
        return -1;
    for (i = 0; i < sizeof ink_p11_functions / sizeof ink_p11_functions[0]; ++i) {
        const ink_p11_function *function = &ink_p11_functions[i];
        void *address = dlsym(libraries[function->from_p11_kit], function->name);

        /* One missing function fails the whole load, so callers need not test single members for
           NULL. */
        if (address == NULL)
            return -1;
        /* POSIX guarantees that a function's address survives this copy. */
        *(void **)((char *)&ink_p11_loaded + function->offset) = address;
    }
    return 0;
}

const ink_p11_api *ink_p11_api_get(void)
{
    /* A failure is remembered as well: after -1 the libraries are not tried again in this process. */
    if (ink_p11_state == 0)
        ink_p11_state = ink_p11_load() == 0 ? 1 : -1;
    if (ink_p11_state < 0) {
        /* Set at each call and not just at the failed load, so a later caller finds the message
           too. */
        ink_set_error("Error: No PKCS#11 module can be loaded.");
        return NULL;
    }
    return &ink_p11_loaded;
}
