/* SPDX-License-Identifier: MIT */
#include "inkseal/src/session.h"

#include "inkseal/src/lasterror.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlversion.h>
#include <openssl/err.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include <string.h>

/* xmlsec and libxml2 (canonicalization, for one) report through libxml2's
 * error handlers, which belong to the host program and print on standard
 * error by default; our callers get one message through the last-error text. */
static void ink_quiet_xmlsec_errors(const char *file, int line, const char *func,
                                    const char *errorObject, const char *errorSubject,
                                    int reason, const char *msg)
{
    (void)file; (void)line; (void)func; (void)errorObject;
    (void)errorSubject; (void)reason; (void)msg;
}

static void ink_quiet_generic_errors(void *context, const char *msg, ...)
{
    (void)context; (void)msg;
}

static void ink_quiet_structured_errors(void *context, xmlErrorPtr error)
{
    (void)context; (void)error;
}

int ink_session_open(ink_session *session, ink_purpose purpose)
{
    int signing = purpose == INK_FOR_SIGNING;

    memset(session, 0, sizeof *session);

    xmlInitParser();
    xmlCheckVersion(20626);

    session->saved_generic = xmlGenericError;
    session->saved_generic_context = xmlGenericErrorContext;
    session->saved_structured = xmlStructuredError;
    session->saved_structured_context = xmlStructuredErrorContext;
    session->handlers_saved = 1;
    xmlSetGenericErrorFunc(NULL, ink_quiet_generic_errors);
    xmlSetStructuredErrorFunc(NULL, ink_quiet_structured_errors);

    /* Parser options are given per parse (see kepdoc.c), never as
     * process-wide defaults. xmlsec's initialisation does install its own
     * process-wide entity loader; the host's loader is put back on close. */
    session->saved_loader = xmlGetExternalEntityLoader();

    if (xmlSecInit() < 0) {
        ink_set_error(signing ? "Error: Unable to initialize xmlsec."
                              : "Error: xmlsec initialization failed.");
        goto failed;
    }
    session->xmlsec_up = 1;
    xmlSecErrorsSetCallback(ink_quiet_xmlsec_errors);

    if (xmlSecCheckVersionExt(1, 2, 10, xmlSecCheckVersionABICompatible) != 1) {
        ink_set_error(signing ? "Error: Incompatible xmlsec library version."
                              : "Error: loaded xmlsec library version is not compatible.");
        goto failed;
    }

    if (xmlSecCryptoAppInit(NULL) < 0) {
        ink_set_error("Error: crypto initialization failed.");
        goto failed;
    }
    session->app_up = 1;

    if (xmlSecCryptoInit() < 0) {
        ink_set_error("Error: xmlsec-crypto initialization failed.");
        goto failed;
    }
    session->crypto_up = 1;

    /* Again: the back end installs its own reporting callback. */
    xmlSecErrorsSetCallback(ink_quiet_xmlsec_errors);
    return 0;

failed:
    ink_session_close(session);
    return -1;
}

void ink_session_close(ink_session *session)
{
    if (session->crypto_up)
        xmlSecCryptoShutdown();
    if (session->app_up)
        xmlSecCryptoAppShutdown();
    if (session->xmlsec_up) {
        xmlSecErrorsSetCallback(xmlSecErrorsDefaultCallback);
        xmlSecShutdown();
    }
    /* libxml2's global clean-up (xmlCleanupParser) is left out on purpose: it
     * would tear down state that the host program's own XML code in this
     * process still relies on. Restoring the loader is all the parser needs. */
    if (session->saved_loader != NULL)
        xmlSetExternalEntityLoader(session->saved_loader);
    if (session->handlers_saved) {
        xmlSetGenericErrorFunc(session->saved_generic_context, session->saved_generic);
        xmlSetStructuredErrorFunc(session->saved_structured_context, session->saved_structured);
    }
    /* What failed is told by the last-error text; OpenSSL's queue is not
     * left to the host's next TLS or crypto call. */
    ERR_clear_error();
    memset(session, 0, sizeof *session);
}
