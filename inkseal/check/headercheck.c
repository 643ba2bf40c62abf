/* Compiled with -pedantic -Werror only to prove the public header is clean C. */
#include "inkseal.h"

typedef int (*inkseal_sign_fn)(const char *, const char *, const char *, const char *);
typedef int (*inkseal_sign_key_fn)(const char *, const char *, const char *, const char *,
                                   const char *, const char *);
typedef int (*inkseal_verify_fn)(const char *, const char *, const char *);
typedef int (*inkseal_message_fn)(char *, int);

inkseal_sign_fn inkseal_check_sign = inkseal_signfile_pfx;
inkseal_sign_key_fn inkseal_check_sign_key = inkseal_signfile_key;
inkseal_verify_fn inkseal_check_verify = inkseal_verifyfile;
inkseal_message_fn inkseal_check_message = inkseal_lasterrormsg;
