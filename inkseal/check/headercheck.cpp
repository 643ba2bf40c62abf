// Compiled with -pedantic -Werror only to prove the public header is clean C++.
#include "inkseal.h"

namespace {
using SignFn = int (*)(const char *, const char *, const char *, const char *);
using SignKeyFn = int (*)(const char *, const char *, const char *, const char *, const char *,
                          const char *);
using VerifyFn = int (*)(const char *, const char *, const char *);
using MessageFn = int (*)(char *, int);
}

extern "C" {
SignFn inkseal_check_sign_cxx = inkseal_signfile_pfx;
SignKeyFn inkseal_check_sign_key_cxx = inkseal_signfile_key;
VerifyFn inkseal_check_verify_cxx = inkseal_verifyfile;
MessageFn inkseal_check_message_cxx = inkseal_lasterrormsg;
}
