#include "inkseal/src/session.h"

#include "inkseal/src/lasterror.h"

#include <libxml/parser.h>
#include <libxml/xmlversion.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include <string.h>

/* xmlsec reports through libxml2's generic error handler, which belongs to the
 * host program; our callers get one message through the last-error text. */
static void ink_quiet_xmlsec_errors(const char *file, int line, const char *func,
                                    const char *errorObject, const char *errorSubject,
                                    int reason, const char *msg)
{
    (void)file; (void)line; (void)func; (void)errorObject;
    (void)errorSubject; (void)reason; (void)msg;
}

int ink_session_open(ink_session *session, ink_purpose purpose)
{
    int signing = purpose == INK_FOR_SIGNING;

    memset(session, 0, sizeof *session);

    xmlInitParser();
    xmlCheckVersion(20626);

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

    /* Set last: the back end installs its own reporting callback. */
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
    memset(session, 0, sizeof *session);
}
