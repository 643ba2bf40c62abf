/* Reading KEP files: the hardened parse and the few elements the library needs. */
#ifndef INKSEAL_KEPDOC_H
#define INKSEAL_KEPDOC_H

#include "inkseal/src/session.h"

#include <libxml/tree.h>

/* True when the file is larger than any KEP file this library reads (the
 * editor's limit for every file it reads), so it is refused unparsed. */
int ink_kep_too_large(const char *path);

/* Parses a file with internal entities substituted, ID detection and
 * attribute defaults from the internal subset, but no external entity, no
 * external DTD and no network access. A document that declares an external
 * entity is refused. Returns NULL on any failure; the caller frees the
 * document with xmlFreeDoc(). */
xmlDocPtr ink_parse_kep(const char *path);

/* The root element when its local name is exactly XML_DIZ_INFO, else NULL. */
xmlNodePtr ink_kep_root(xmlDocPtr doc);

/* Opens a KEP file to sign or verify: refused when too large, then parsed
 * by ink_parse_kep() and its XML_DIZ_INFO root found. Returns 0 with *doc
 * (for the caller to free with xmlFreeDoc()) and *root set, or -1 with the
 * last error set and neither output written. The texts differ by purpose. */
int ink_open_kep(const char *path, ink_purpose purpose, xmlDocPtr *doc, xmlNodePtr *root);

/* First child element of parent with this local name and namespace URI
 * (NULL: no namespace). */
xmlNodePtr ink_child_element(xmlNodePtr parent, const char *name, const xmlChar *ns);

/* Next sibling element after node with this local name and namespace URI. */
xmlNodePtr ink_next_element(xmlNodePtr node, const char *name, const xmlChar *ns);

/* The first X509Data of the signature's KeyInfo: where signing writes the
 * certificates and the one verification, the identity check and the
 * revocation lists all use. NULL when there is none. */
xmlNodePtr ink_signature_x509_data(xmlNodePtr signature);

#endif
