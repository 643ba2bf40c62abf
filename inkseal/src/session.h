/* SPDX-License-Identifier: MIT */
/* Set-up and tear-down of libxml2, xmlsec and its OpenSSL back end around one call. */
#ifndef INKSEAL_SESSION_H
#define INKSEAL_SESSION_H

#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

/* The set-up messages differ between the two operations. */
typedef enum {
    INK_FOR_SIGNING,
    INK_FOR_VERIFYING
} ink_purpose;

/* What one call has brought up, so that tear-down undoes exactly that. */
typedef struct {
    int xmlsec_up;
    int app_up;
    int crypto_up;
    xmlExternalEntityLoader saved_loader;
    /* The host's libxml2 error handlers, silenced for the call. */
    int handlers_saved;
    xmlGenericErrorFunc saved_generic;
    void *saved_generic_context;
    xmlStructuredErrorFunc saved_structured;
    void *saved_structured_context;
} ink_session;

/* Returns 0, or -1 with the last error set and everything undone. */
int ink_session_open(ink_session *session, ink_purpose purpose);

/* Shuts down in reverse order whatever ink_session_open() brought up. */
void ink_session_close(ink_session *session);

#endif
