/* A PKCS#11 module for tests: SoftHSM2 behind it, with the faults a real
 * token shows and SoftHSM2 does not, chosen by FAULTY_TOKEN:
 *   final-try  the token reports that one PIN try is left
 *   locks      a wrong PIN locks the PIN
 *   locked     the PIN is locked; every login is refused
 *   pulled     the token is pulled out when it is asked to sign
 * Every login is recorded as a line in the file FAULTY_TOKEN_LOG names. */
#include <p11-kit/pkcs11.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static CK_FUNCTION_LIST faulty;
static CK_FUNCTION_LIST_PTR real;
static int locked_by_wrong_pin;

static int fault(const char *name)
{
    const char *chosen = getenv("FAULTY_TOKEN");
    return chosen != NULL && strcmp(chosen, name) == 0;
}

static CK_RV faulty_get_token_info(CK_SLOT_ID slot, CK_TOKEN_INFO_PTR info)
{
    CK_RV rv = real->C_GetTokenInfo(slot, info);

    if (rv == CKR_OK && fault("final-try"))
        info->flags |= CKF_USER_PIN_FINAL_TRY;
    if (rv == CKR_OK && (fault("locked") || locked_by_wrong_pin))
        info->flags |= CKF_USER_PIN_LOCKED;
    return rv;
}

static CK_RV faulty_login(CK_SESSION_HANDLE session, CK_USER_TYPE user, CK_UTF8CHAR_PTR pin,
                          CK_ULONG length)
{
    const char *log = getenv("FAULTY_TOKEN_LOG");
    CK_RV rv;
    FILE *file;

    if (log != NULL && (file = fopen(log, "a")) != NULL) {
        fputs("login\n", file);
        fclose(file);
    }
    if (fault("locked") || locked_by_wrong_pin)
        return CKR_PIN_LOCKED;
    rv = real->C_Login(session, user, pin, length);
    if (rv == CKR_PIN_INCORRECT && fault("locks"))
        locked_by_wrong_pin = 1;
    return rv;
}

static CK_RV faulty_sign(CK_SESSION_HANDLE session, CK_BYTE_PTR data, CK_ULONG length,
                         CK_BYTE_PTR signature, CK_ULONG_PTR signature_length)
{
    if (fault("pulled"))
        return CKR_DEVICE_REMOVED;
    return real->C_Sign(session, data, length, signature, signature_length);
}

static CK_RV faulty_sign_final(CK_SESSION_HANDLE session, CK_BYTE_PTR signature,
                               CK_ULONG_PTR signature_length)
{
    if (fault("pulled"))
        return CKR_DEVICE_REMOVED;
    return real->C_SignFinal(session, signature, signature_length);
}

CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR list)
{
    CK_RV (*get_list)(CK_FUNCTION_LIST_PTR_PTR);
    void *module;

    if (real == NULL) {
        if ((module = dlopen(SOFTHSM2_MODULE, RTLD_NOW | RTLD_LOCAL)) == NULL)
            return CKR_GENERAL_ERROR;
        *(void **)&get_list = dlsym(module, "C_GetFunctionList");
        if (get_list == NULL || get_list(&real) != CKR_OK)
            return CKR_GENERAL_ERROR;
        faulty = *real;
        faulty.C_GetTokenInfo = faulty_get_token_info;
        faulty.C_Login = faulty_login;
        faulty.C_Sign = faulty_sign;
        faulty.C_SignFinal = faulty_sign_final;
    }
    *list = &faulty;
    return CKR_OK;
}
