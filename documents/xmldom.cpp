// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/xmldom.h"

#include "core/codepage.h"
#include "core/inputlimits.h"
#include "core/messages.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

namespace {

// Outside input never gets the network, external entities or a DTD; the
// parser reports through our collector, never on standard error.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The pointer is valid only while the byte array lives unchanged. Callers therefore keep the UTF-8
// bytes in a named variable until libxml2 has copied them.
const xmlChar *xc(const QByteArray &bytes)
{
    return reinterpret_cast<const xmlChar *>(bytes.constData());
}

QString fromXml(const xmlChar *text)
{
    // A text or name may open with U+FEFF; it is no byte-order mark here.
    return text ? CodePage::fromUtf8Exactly(reinterpret_cast<const char *>(text)) : QString();
}

/// Keeps the first error the parser raises during one parse; the last one
/// may only be a consequence of the first.
struct ErrorCollector
{
    bool have = false;
    int code = 0;
    int line = 0;
    int column = 0;
    QString message;

    // Static, because libxml2 calls back through a plain function pointer; the collector comes
    // back as userData.
    static void handle(void *userData, xmlErrorPtr error)
    {
        auto *self = static_cast<ErrorCollector *>(userData);
        // Warnings rank below XML_ERR_ERROR and are ignored, so a document that only raises
        // warnings leaves the collector empty.
        if (self->have || !error || error->level < XML_ERR_ERROR)
            return;
        self->have = true;
        self->code = error->code;
        self->line = error->line;
        // For parser errors libxml2 delivers the column in int2.
        self->column = error->int2;
        // The message belongs to libxml2 and is copied here; trimmed removes the line end its
        // messages carry.
        self->message = QString::fromUtf8(error->message ? error->message : "").trimmed();
    }
};

/// Installs the collector as libxml2's structured error handler for one
/// scope and restores the previous handler afterwards.
class ScopedErrorHandler
{
public:
    explicit ScopedErrorHandler(ErrorCollector &collector)
        : m_oldHandler(xmlStructuredError), m_oldContext(xmlStructuredErrorContext)
    {
        // The previous handler was saved in the initializer list, before this call overwrites it.
        // Nested scopes must end in reverse order, or an outdated handler would be restored.
        xmlSetStructuredErrorFunc(&collector, &ErrorCollector::handle);
    }
    ~ScopedErrorHandler() { xmlSetStructuredErrorFunc(m_oldContext, m_oldHandler); }
    ScopedErrorHandler(const ScopedErrorHandler &) = delete;
    ScopedErrorHandler &operator=(const ScopedErrorHandler &) = delete;

private:
    xmlStructuredErrorFunc m_oldHandler;
    void *m_oldContext;
};

// Empty text counts as blank as well. A CDATA section never does, so blanks written in one are
// kept.
bool isBlankText(xmlNodePtr node)
{
    if (node->type != XML_TEXT_NODE || !node->content)
        return false;
    for (const xmlChar *p = node->content; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
            return false;
    return true;
}

// Whitespace between elements is layout, not content: drop blank text
// nodes that have siblings, so an indented file reads like a compact one.
// A blank text that is an element's only child is a value and stays.
void dropLayoutWhitespace(xmlNodePtr node)
{
    // The next sibling is read before the child may be freed. In "<a> <b/> </a>" both blanks have
    // b beside them and go; in "<a> </a>" the blank stands alone and stays.
    for (xmlNodePtr child = node->children; child;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            dropLayoutWhitespace(child);
        } else if (isBlankText(child) && (child->prev || child->next)) {
            // xmlFreeNode does not detach a node, so without the unlink its parent and siblings
            // would still point at freed memory.
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

/// Stops the parse at the first element past the depth or count limit, so
/// a hostile document costs no more than the limits allow.
struct ElementBounds
{
    int elements = 0;
    QString exceeded; // the message, once a limit is passed
    // The parser's own handler, which builds the tree; each accepted element is passed on to it.
    startElementNsSAX2Func next = nullptr;

    static void startElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
                             int namespaceCount, const xmlChar **namespaces, int attributeCount,
                             int defaultedCount, const xmlChar **attributes)
    {
        auto *ctxt = static_cast<xmlParserCtxtPtr>(context);
        // The parser hands its context to the callback, and parseMemory has stored the address of
        // its ElementBounds in _private. The root sees nameNr 0, so exactly MaxXmlDepth levels
        // pass; the counter is raised before its test, so exactly MaxXmlElements elements pass.
        auto *self = static_cast<ElementBounds *>(ctxt->_private);
        // nameNr counts the open ancestors of this element.
        if (ctxt->nameNr >= InputLimits::MaxXmlDepth)
            self->exceeded = Msg::XmlTooDeep.arg(InputLimits::MaxXmlDepth);
        else if (++self->elements > InputLimits::MaxXmlElements)
            self->exceeded = Msg::XmlTooManyElements.arg(InputLimits::MaxXmlElements);
        // The refused element is not passed on and so never enters the tree. Clearing wellFormed
        // makes libxml2 discard the partial tree and return null instead of a document cut short.
        if (!self->exceeded.isEmpty()) {
            ctxt->wellFormed = 0;
            xmlStopParser(ctxt);
            return;
        }
        self->next(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                   attributes);
    }
};

// The one way into the parser for both parseText and parseBytes. It returns a document the caller
// owns, already stripped of layout whitespace, or throws XmlParseError; it never returns null.
xmlDocPtr parseMemory(const QByteArray &bytes, const QString &baseName, const char *encoding, int extraOptions)
{
    // Tested before the parser does any work; an input of exactly the limit is accepted.
    if (bytes.size() > InputLimits::MaxFileBytes)
        throw XmlParseError(Msg::FileTooLarge.arg(InputLimits::MaxFileBytes / (1024 * 1024)), XML_ERR_USER_STOP);
    // Both objects outlive the block below, since the parser writes to them through pointers and
    // their contents are examined after it is gone.
    ErrorCollector collector;
    ElementBounds bounds;
    xmlDocPtr doc = nullptr;
    {
        // The block ends the handler's scope before the results are judged, so the previous
        // handler is back in place on every path, including the throw below.
        ScopedErrorHandler scope(collector);
        xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
        if (!ctxt)
            throw XmlParseError(Msg::XmlParseErrorUnknown, 0);
        // Saved before the next line replaces it; in the other order startElement would call
        // itself without end.
        bounds.next = ctxt->sax->startElementNs;
        ctxt->sax->startElementNs = &ElementBounds::startElement;
        ctxt->_private = &bounds;
        const QByteArray url = baseName.toUtf8();
        doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()),
                                url.isEmpty() ? nullptr : url.constData(), encoding,
                                kParseOptions | extraOptions);
        // Some failures may be recorded only in the parser context. handle only reads the error,
        // so casting the const away changes nothing.
        if (!doc && !collector.have) {
            if (const xmlError *last = xmlCtxtGetLastError(ctxt))
                ErrorCollector::handle(&collector, const_cast<xmlError *>(last));
        }
        // Only now, because the last error read above is stored inside the context.
        xmlFreeParserCtxt(ctxt);
    }
    // Tested before the null document: a stop at a limit also yields no document, and the limit's
    // message tells the user more than the parser's.
    if (!bounds.exceeded.isEmpty()) {
        xmlFreeDoc(doc);
        throw XmlParseError(bounds.exceeded, XML_ERR_USER_STOP);
    }
    if (!doc) {
        if (!collector.have)
            throw XmlParseError(Msg::XmlParseErrorUnknown, 0);
        // Without a line number the position would be meaningless, so the message stands alone.
        // All three values go in by one arg call, so a percent sign in the parser's message is not
        // taken for a placeholder.
        const QString text = collector.line > 0
            ? Msg::XmlParseErrorAt.arg(collector.message, QString::number(collector.line),
                                      QString::number(collector.column))
            : collector.message;
        throw XmlParseError(text, collector.code, collector.line, collector.column);
    }
    // Only the tree under the root is cleaned; comments before or after it are not touched.
    if (xmlNodePtr root = xmlDocGetRootElement(doc))
        dropLayoutWhitespace(root);
    return doc;
}

// A new, unlinked element of doc; the name is checked first.
xmlNodePtr newElement(xmlDocPtr doc, const QString &name)
{
    // xmlNewDocNode accepts any bytes as a name, which would yield a document that cannot be
    // parsed again after saving.
    if (!XmlDom::isValidElementName(name))
        throw VantrelError(Msg::XmlInvalidElementName.arg(name));
    const QByteArray utf8 = name.toUtf8();
    xmlNodePtr element = xmlNewDocNode(doc, nullptr, xc(utf8), nullptr);
    if (!element)
        throw std::bad_alloc();
    // The element has no parent yet. The caller must link it into the tree, or nothing will free
    // it.
    return element;
}

bool isTextLike(xmlNodePtr node)
{
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

} // namespace

// ---- XmlParseError -----------------------------------------------------------

bool XmlParseError::isExtraContentAtEnd() const noexcept
{
    // True when the first error was content after the end of the root element; later errors are
    // not recorded and cannot change the answer.
    return m_code == XML_ERR_DOCUMENT_END;
}

// ---- XmlNode -------------------------------------------------------------------

XmlNode::Type XmlNode::type() const
{
    if (!m_node)
        return Type::Null;
    switch (m_node->type) {
    case XML_ELEMENT_NODE:
        return Type::Element;
    case XML_TEXT_NODE:
        return Type::Text;
    case XML_CDATA_SECTION_NODE:
        return Type::CDataSection;
    case XML_COMMENT_NODE:
        return Type::Comment;
    case XML_PI_NODE:
        return Type::ProcessingInstruction;
    // Whatever has no type of its own here, such as an entity reference.
    default:
        return Type::Other;
    }
}

QString XmlNode::name() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Text:
        return QStringLiteral("#text");
    case Type::CDataSection:
        return QStringLiteral("#cdata-section");
    case Type::Comment:
        return QStringLiteral("#comment");
    default:
        return fromXml(m_node->name);
    }
}

XmlNode XmlNode::parent() const
{
    // The root's parent in libxml2 is the document itself. It is reported as null, so a walk
    // upwards ends at the root element.
    if (!m_node || !m_node->parent || m_node->parent->type == XML_DOCUMENT_NODE)
        return {};
    return XmlNode(m_node->parent);
}

XmlNode XmlNode::firstChild() const
{
    return XmlNode(m_node ? m_node->children : nullptr);
}

XmlNode XmlNode::lastChild() const
{
    return XmlNode(m_node ? m_node->last : nullptr);
}

XmlNode XmlNode::nextSibling() const
{
    return XmlNode(m_node ? m_node->next : nullptr);
}

XmlNode XmlNode::previousSibling() const
{
    return XmlNode(m_node ? m_node->prev : nullptr);
}

bool XmlNode::hasChildNodes() const
{
    return m_node && m_node->children;
}

// Walks the whole sibling chain on each call, as child(index) does up to its index. A loop over
// many children is cheaper with firstChild and nextSibling.
int XmlNode::childCount() const
{
    int count = 0;
    if (m_node)
        for (xmlNodePtr c = m_node->children; c; c = c->next)
            ++count;
    return count;
}

XmlNode XmlNode::child(int index) const
{
    if (!m_node || index < 0)
        return {};
    xmlNodePtr c = m_node->children;
    // With two children, index 2 takes two steps and ends on null, so an index past the end gives
    // a null node and no error.
    for (; c && index > 0; c = c->next)
        --index;
    return XmlNode(c);
}

XmlNode XmlNode::firstChildElement(const QString &name) const
{
    // Converts the name at each call; repeated lookups can keep the UTF-8 bytes and call
    // firstChildElementUtf8 directly.
    return m_node ? firstChildElementUtf8(name.toUtf8()) : XmlNode();
}

XmlNode XmlNode::firstChildElementUtf8(QByteArrayView name) const
{
    if (!m_node)
        return {};
    for (xmlNodePtr c = m_node->children; c; c = c->next) {
        // Only direct children are compared, byte by byte and with regard to case. libxml2 keeps a
        // declared namespace prefix apart from the name, so the prefix plays no part.
        if (c->type == XML_ELEMENT_NODE && QByteArrayView(reinterpret_cast<const char *>(c->name)) == name)
            return XmlNode(c);
    }
    return {};
}

QString XmlNode::nodeValue() const
{
    switch (type()) {
    case Type::Text:
    case Type::CDataSection:
    case Type::Comment:
    case Type::ProcessingInstruction:
        return fromXml(m_node->content);
    // An element has no value of its own; its content is read with text().
    default:
        return {};
    }
}

// Examines the raw UTF-8 bytes, which spares the conversion to QString, and stops at the first
// hit. An element gives false whatever its children hold.
bool XmlNode::nodeValueHasNonAscii() const
{
    switch (type()) {
    case Type::Text:
    case Type::CDataSection:
    case Type::Comment:
    case Type::ProcessingInstruction:
        break;
    default:
        return false;
    }
    // A byte from 0x80 up belongs to a character beyond ASCII, and only then.
    for (const xmlChar *c = m_node->content; c && *c; ++c)
        if (*c >= 0x80)
            return true;
    return false;
}

QString XmlNode::text() const
{
    if (!m_node)
        return {};
    xmlNodePtr first = m_node->children;
    // An element without children is an empty value and not an error.
    if (!first)
        return {};
    // "<a>x<!--c-->y</a>" has three children and throws; returning only "x" would lose part of the
    // value unnoticed.
    if (first->next || !isTextLike(first))
        throw VantrelError(Msg::XmlNotSingleTextNode);
    return fromXml(first->content);
}

void XmlNode::setText(const QString &text)
{
    if (!m_node)
        return;
    xmlNodePtr first = m_node->children;
    // The same rule as in text(): nested elements are never overwritten by a value.
    if (first && (first->next || !isTextLike(first)))
        throw VantrelError(Msg::XmlNotSingleTextNode);
    const QByteArray utf8 = text.toUtf8();
    // A text node takes the characters as they are; xmlNodeSetContent would
    // read "&" as the start of an entity reference.
    xmlNodePtr textNode = xmlNewDocTextLen(m_node->doc, xc(utf8), int(utf8.size()));
    // The new node is created before the old one is removed, so a failure here leaves the element
    // as it was.
    if (!textNode)
        throw std::bad_alloc();
    // Removed before xmlAddChild runs, which would otherwise merge the new text into the old text
    // node. Any XmlNode still referring to the old text is invalid from here on.
    if (first) {
        xmlUnlinkNode(first);
        xmlFreeNode(first);
    }
    xmlAddChild(m_node, textNode);
}

XmlNode XmlNode::appendChildElement(const QString &name)
{
    if (!m_node)
        return {};
    return XmlNode(xmlAddChild(m_node, newElement(m_node->doc, name)));
}

XmlNode XmlNode::insertChildElementBefore(const XmlNode &before, const QString &name)
{
    if (!m_node)
        return {};
    // A missing position, or one under another parent, means the end of the child list, so the
    // element is added in either case.
    if (!before || before.m_node->parent != m_node)
        return appendChildElement(name);
    return XmlNode(xmlAddPrevSibling(before.m_node, newElement(m_node->doc, name)));
}

XmlNode XmlNode::appendDeepCopy(const XmlNode &source)
{
    if (!m_node || !source)
        return {};
    // The copy is made for this node's document, so source may belong to another one and keeps its
    // own tree. The 1 asks for attributes and all descendants.
    xmlNodePtr copy = xmlDocCopyNode(source.m_node, m_node->doc, 1);
    if (!copy)
        throw std::bad_alloc();
    return XmlNode(xmlAddChild(m_node, copy));
}

void XmlNode::removeChild(const XmlNode &child)
{
    // A node that is not a direct child is left alone. After a removal, every XmlNode referring to
    // the child or to anything below it is invalid.
    if (!m_node || !child || child.m_node->parent != m_node)
        return;
    xmlUnlinkNode(child.m_node);
    xmlFreeNode(child.m_node);
}

void XmlNode::removeAllChildren()
{
    if (!m_node)
        return;
    // Takes the first child anew in each round, so no pointer to a freed node is ever followed.
    while (xmlNodePtr c = m_node->children) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
}

// ---- XmlDocument ---------------------------------------------------------------

void XmlDocument::Deleter::operator()(_xmlDoc *doc) const
{
    // Frees the whole tree, so no XmlNode may be used once its document is gone.
    xmlFreeDoc(doc);
}

// The new document has no root yet: documentElement() is null and toText() empty until
// createDocumentElement is called.
XmlDocument XmlDocument::createEmpty()
{
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc)
        throw std::bad_alloc();
    return XmlDocument(doc);
}

XmlDocument XmlDocument::copy() const
{
    if (!m_doc)
        return {};
    // The 1 copies the whole tree. An XmlNode taken from the original goes on referring to the
    // original.
    xmlDocPtr doc = xmlCopyDoc(m_doc.get(), 1);
    if (!doc)
        throw std::bad_alloc();
    return XmlDocument(doc);
}

XmlDocument XmlDocument::parseFile(const QString &fileName)
{
    QByteArray bytes;
    QString error;
    // A file that cannot be read throws a plain VantrelError here, with the reader's reason; bad
    // content throws XmlParseError from parseBytes.
    if (!InputLimits::readFile(fileName, &bytes, &error))
        throw VantrelError(Msg::XmlFileReadFailed.arg(fileName, error));
    return parseBytes(bytes, fileName);
}

XmlDocument XmlDocument::parseText(const QString &text)
{
    QString body = text;
    // A leading U+FEFF is a leftover byte-order mark; only one is removed, and from the local
    // copy.
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    // The text is decoded already: whatever its declaration names, the
    // bytes handed over are UTF-8.
    return XmlDocument(parseMemory(body.toUtf8(), QString(), "UTF-8", XML_PARSE_IGNORE_ENC));
}

XmlDocument XmlDocument::parseBytes(const QByteArray &bytes, const QString &baseName)
{
    // With no encoding given, libxml2 goes by a byte-order mark or the XML declaration and
    // otherwise assumes UTF-8. The base name identifies the document to the parser.
    return XmlDocument(parseMemory(bytes, baseName, nullptr, 0));
}

XmlNode XmlDocument::documentElement() const
{
    return XmlNode(m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr);
}

XmlNode XmlDocument::createDocumentElement(const QString &name)
{
    // newElement tests the name too, but only after createEmpty may have run. Testing it here
    // keeps a null document null when the name is bad.
    if (!XmlDom::isValidElementName(name))
        throw VantrelError(Msg::XmlInvalidElementName.arg(name));
    if (!m_doc)
        *this = createEmpty();
    xmlNodePtr element = newElement(m_doc.get(), name);
    // libxml2 unlinks the old root and hands it back without freeing it. Nodes taken from the old
    // tree are invalid afterwards.
    if (xmlNodePtr old = xmlDocSetRootElement(m_doc.get(), element))
        xmlFreeNode(old);
    return XmlNode(element);
}

QString XmlDocument::toText() const
{
    xmlNodePtr root = m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr;
    // A document without a root gives an empty text, not an error.
    if (!root)
        return {};
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        throw std::bad_alloc();
    QString result;
    // Only the root element is written: no XML declaration, and nothing that stands outside the
    // root.
    if (xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL)) {
        xmlSaveTree(save, root);
        // Closing flushes the pending output into the buffer, so it has to come before the buffer
        // is read.
        xmlSaveClose(save);
        result = CodePage::fromUtf8Exactly(QByteArrayView(reinterpret_cast<const char *>(xmlBufferContent(buffer)),
                                                          xmlBufferLength(buffer)));
    }
    // The text has been converted into result by now; the buffer's bytes are gone after this call.
    xmlBufferFree(buffer);
    return result;
}

// ---- XmlDom --------------------------------------------------------------------

namespace XmlDom {

bool isValidElementName(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QByteArray utf8 = name.toUtf8();
    // xmlValidateName returns 0 for a valid name, and its second argument 0 refuses blanks around
    // it. "Zip_Code" passes; "1st" and "a b" do not.
    return xmlValidateName(xc(utf8), 0) == 0;
}

bool isXmlChar(char32_t ch)
{
    // Leaves out most control characters, the surrogates D800 to DFFF, and FFFE and FFFF. It
    // expects whole code points: the UTF-16 halves D83D and DE00 of U+1F600 would each fail, so a
    // pair must be joined first.
    return ch == 0x9 || ch == 0xA || ch == 0xD || (ch >= 0x20 && ch <= 0xD7FF)
        || (ch >= 0xE000 && ch <= 0xFFFD) || (ch >= 0x10000 && ch <= 0x10FFFF);
}

} // namespace XmlDom
