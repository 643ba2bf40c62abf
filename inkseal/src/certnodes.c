/* SPDX-License-Identifier: MIT */
#include "inkseal/src/certnodes.h"

#include "inkseal/src/lasterror.h"

#include <xmlsec/base64.h>
#include <xmlsec/buffer.h>

/* Decodes the text into a separate xmlsec buffer. Failures leave cert NULL and meet at cleanup,
   which frees the text and the buffer on success too. */
X509 *ink_decode_certificate(xmlNodePtr node)
{
    xmlSecBufferPtr buffer = NULL;
    xmlChar *content = NULL;
    const unsigned char *der;
    xmlSecSize written = 0;
    X509 *cert = NULL;

    if ((buffer = xmlSecBufferCreate(0)) == NULL) {
        ink_set_error("Error: Unable to create certificate buffer.");
        goto cleanup;
    }
    if ((content = xmlNodeGetContent(node)) == NULL) {
        ink_set_error("Error: Unable to read certificate content.");
        goto cleanup;
    }
    /* Base64 turns four characters into at most three bytes, so the text's length is room enough:
       1,000 characters give up to 750 bytes in a buffer of 1,001. Text that decodes to nothing is
       refused. */
    if (xmlSecBufferSetMaxSize(buffer, (xmlSecSize)xmlStrlen(content) + 1) < 0
        || xmlSecBase64Decode_ex(content, xmlSecBufferGetData(buffer),
                                 xmlSecBufferGetMaxSize(buffer), &written) < 0
        || written == 0) {
        ink_set_error("Error: Unable to get certificate content.");
        goto cleanup;
    }
    der = xmlSecBufferGetData(buffer);
    if ((cert = d2i_X509(NULL, &der, (long)written)) == NULL)
        ink_set_error("Error: Unable to convert certificate content.");

cleanup:
    if (content != NULL)
        xmlFree(content);
    if (buffer != NULL)
        xmlSecBufferDestroy(buffer);
    return cert;
}

/* Sets no error text of its own; NULL is the only sign of failure. */
X509_CRL *ink_decode_crl(xmlNodePtr node)
{
    xmlChar *content = xmlNodeGetContent(node);
    const unsigned char *der;
    xmlSecSize written = 0;
    X509_CRL *crl = NULL;

    if (content == NULL)
        goto cleanup;
    /* Decoded in place: Base64 never grows. */
    if (xmlSecBase64DecodeInPlace(content, &written) < 0 || written == 0)
        goto cleanup;
    /* d2i_X509_CRL() moves the pointer it is given, so content keeps the start for xmlFree(). */
    der = content;
    crl = d2i_X509_CRL(NULL, &der, (long)written);

cleanup:
    if (content != NULL)
        xmlFree(content);
    return crl;
}
