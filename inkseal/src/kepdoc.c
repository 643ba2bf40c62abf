/* SPDX-License-Identifier: MIT */
#include "inkseal/src/kepdoc.h"

#include "inkseal/src/infile.h"
#include "inkseal/src/lasterror.h"
#include "inkseal/src/limits.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <xmlsec/strings.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The handlers below are installed in one parser context only, so the host
 * program's own parsing in this process is not affected. */

static xmlParserInputPtr ink_resolve_nothing(void *ctx, const xmlChar *public_id,
                                             const xmlChar *system_id)
{
    (void)ctx; (void)public_id; (void)system_id;
    /* With no input returned, the parser has nothing to load for an external identifier. */
    return NULL;
}

/* Takes the place of libxml2's default handler, which would load the external DTD; doing nothing
   leaves only the internal subset in effect. */
static void ink_skip_external_subset(void *ctx, const xmlChar *name,
                                     const xmlChar *external_id, const xmlChar *system_id)
{
    (void)ctx; (void)name; (void)external_id; (void)system_id;
}

/* An external entity would carry outside content into the signed file, so a
 * document declaring one is not parsed at all. */
static void ink_entity_decl(void *ctx, const xmlChar *name, int type, const xmlChar *public_id,
                            const xmlChar *system_id, xmlChar *content)
{
    xmlParserCtxtPtr parser = (xmlParserCtxtPtr)ctx;

    /* Internal entities go on to libxml2's own handler, which records them so that references can
       be substituted. Every other type, unparsed entities included, ends the parse. */
    if (type == XML_INTERNAL_GENERAL_ENTITY || type == XML_INTERNAL_PARAMETER_ENTITY) {
        xmlSAX2EntityDecl(ctx, name, type, public_id, system_id, content);
        return;
    }
    /* Clearing wellFormed makes the read return NULL instead of the part of the tree built so far;
       stopping alone would not state that the document is bad. */
    parser->wellFormed = 0;
    xmlStopParser(parser);
}

/* With substitution on, the parser reports a reference only when the entity
 * is not declared (it may live in an external DTD that is never loaded);
 * such a file cannot be canonicalized, so it is refused here. */
static void ink_undeclared_reference(void *ctx, const xmlChar *name)
{
    xmlParserCtxtPtr parser = (xmlParserCtxtPtr)ctx;

    (void)name;
    parser->wellFormed = 0;
    xmlStopParser(parser);
}

int ink_kep_too_large(const char *path)
{
    struct stat info;

    /* A file of exactly 16,777,216 bytes still passes. One that cannot be examined counts as not
       too large, so its failure is reported by the parse that follows. */
    return path != NULL && stat(path, &info) == 0 && info.st_size > INK_MAX_FILE_BYTES;
}

xmlDocPtr ink_parse_kep(const char *path)
{
    /* XML_PARSE_DTDATTR also asks for the external DTD, which is why the handlers set below are
       needed besides these options. */
    const int options = XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_NONET
                      | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlParserCtxtPtr parser = NULL;
    xmlDocPtr doc = NULL;
    int fd = -1;

    if (path == NULL || *path == '\0')
        goto cleanup;
    if ((parser = xmlNewParserCtxt()) == NULL)
        goto cleanup;

    /* The handlers must be in place before the read, since the parser calls them while it builds
       the tree. */
    parser->sax->resolveEntity = ink_resolve_nothing;
    parser->sax->externalSubset = ink_skip_external_subset;
    parser->sax->entityDecl = ink_entity_decl;
    parser->sax->reference = ink_undeclared_reference;

    if ((fd = ink_open_regular(path)) < 0)
        goto cleanup;
    /* The content comes from the descriptor; path serves only as the document's URL. The read does
       not close fd, and the document outlives the parser context, so both are released below. */
    doc = xmlCtxtReadFd(parser, fd, path, NULL, options);

cleanup:
    if (fd >= 0)
        close(fd);
    if (parser != NULL)
        xmlFreeParserCtxt(parser);
    return doc;
}

xmlNodePtr ink_kep_root(xmlDocPtr doc)
{
    xmlNodePtr root = xmlDocGetRootElement(doc);

    if (root == NULL || !xmlStrEqual(root->name, BAD_CAST "XML_DIZ_INFO"))
        return NULL;
    return root;
}

int ink_open_kep(const char *path, ink_purpose purpose, xmlDocPtr *doc, xmlNodePtr *root)
{
    /* Signing has always written these with a capital, verifying without. */
    const int signing = purpose == INK_FOR_SIGNING;
    xmlDocPtr parsed = NULL;
    xmlNodePtr found;
    int error = -1;

    if (ink_kep_too_large(path)) {
        ink_set_error("Error: The KEP file is too large.");
        goto cleanup;
    }
    if ((parsed = ink_parse_kep(path)) == NULL) {
        ink_set_error(signing ? "Error: Unable to parse KEP file." : "Error: unable to parse KEP file.");
        goto cleanup;
    }
    if ((found = ink_kep_root(parsed)) == NULL) {
        ink_set_error(signing ? "Error: Unable to find XML_DIZ_INFO node in KEP file."
                              : "Error: unable to find XML_DIZ_INFO node in KEP file.");
        goto cleanup;
    }
    *doc = parsed;
    *root = found;
    /* The caller owns the document from here on; clearing parsed keeps cleanup from freeing it. */
    parsed = NULL;
    error = 0;

cleanup:
    if (parsed != NULL)
        xmlFreeDoc(parsed);
    return error;
}

/* A NULL ns means that the element must have no namespace, not that any will do: an element under
   a default namespace is then passed over. */
static int ink_is_element(xmlNodePtr node, const char *name, const xmlChar *ns)
{
    if (node->type != XML_ELEMENT_NODE || !xmlStrEqual(node->name, BAD_CAST name))
        return 0;
    if (ns == NULL)
        return node->ns == NULL;
    return node->ns != NULL && xmlStrEqual(node->ns->href, ns);
}

/* Looks at direct children only, not deeper. A NULL parent gives NULL, so lookups can be nested
   without a test between them. */
xmlNodePtr ink_child_element(xmlNodePtr parent, const char *name, const xmlChar *ns)
{
    xmlNodePtr child;

    if (parent == NULL)
        return NULL;
    for (child = parent->children; child != NULL; child = child->next) {
        if (ink_is_element(child, name, ns))
            return child;
    }
    return NULL;
}

/* Starts after node, so passing each result back in visits every match once; node itself must not
   be NULL. */
xmlNodePtr ink_next_element(xmlNodePtr node, const char *name, const xmlChar *ns)
{
    xmlNodePtr next;

    for (next = node->next; next != NULL; next = next->next) {
        if (ink_is_element(next, name, ns))
            return next;
    }
    return NULL;
}

xmlNodePtr ink_signature_x509_data(xmlNodePtr signature)
{
    return ink_child_element(ink_child_element(signature, "KeyInfo", xmlSecDSigNs), "X509Data",
                             xmlSecDSigNs);
}
