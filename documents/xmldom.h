// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vantrelerror.h"

#include <QByteArray>
#include <QString>

#include <memory>

// libxml2's tree types, kept out of every includer's way.
struct _xmlDoc;
struct _xmlNode;

/// A parse failure: the parser's own message, plus its error code so that a
/// caller can tell one particular failure apart from the others.
class XmlParseError : public VantrelError
{
public:
    XmlParseError(QString message, int code, int line = 0, int column = 0)
        : VantrelError(std::move(message)), m_code(code), m_line(line), m_column(column)
    {
    }

    /// libxml2's error code (xmlParserErrors), 0 when the failure was not the parser's.
    int code() const noexcept { return m_code; }
    int line() const noexcept { return m_line; }
    int column() const noexcept { return m_column; }

    /// True for "Extra content at the end of the document": something, in
    /// practice a second top-level element, follows the document element.
    bool isExtraContentAtEnd() const noexcept;

private:
    int m_code;
    int m_line;
    int m_column;
};

/// A light, non-owning handle to one node of an XmlDocument. It is only valid
/// while its document lives and the node is in the tree; a default handle is
/// null ("nothing").
class XmlNode
{
public:
    enum class Type {
        Null,                  // no node
        Element,
        Text,
        CDataSection,
        Comment,
        ProcessingInstruction,
        Other,                 // entity references, DTD nodes and the like
    };

    XmlNode() = default;
    explicit XmlNode(_xmlNode *node) : m_node(node) {}

    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const XmlNode &other) const { return m_node == other.m_node; }

    Type type() const;
    bool isElement() const { return type() == Type::Element; }
    /// Element name; "#text", "#cdata-section", "#comment" or the target of
    /// a processing instruction for the other kinds; empty for a null node.
    QString name() const;

    // Navigation, in document order.
    XmlNode parent() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlNode nextSibling() const;
    XmlNode previousSibling() const;
    bool hasChildNodes() const;
    int childCount() const;
    /// The child at position index (0-based), or null when out of range.
    XmlNode child(int index) const;
    /// The first child element named exactly name (case counts), or null.
    XmlNode firstChildElement(const QString &name) const;
    /// The same for a name given as UTF-8 bytes (the field table's names).
    XmlNode firstChildElementUtf8(QByteArrayView name) const;

    /// The raw content of a text, CDATA, comment or processing instruction node.
    QString nodeValue() const;
    /// Whether that content holds a character beyond ASCII, read from its
    /// UTF-8 bytes without converting them.
    bool nodeValueHasNonAscii() const;

    /// An element's text through its single text child: no children reads as
    /// empty, one text or CDATA child reads as its content; anything else
    /// raises "Element does not contain a single text node".
    QString text() const;
    /// Replaces the children of an element that has none or a single text or
    /// CDATA child by one text node (also for an empty text); an element with
    /// other children raises the same error as text().
    void setText(const QString &text);

    /// Appends a new element after the existing children and returns it (null
    /// on a null handle). Raises an error when name is not a valid XML element name.
    XmlNode appendChildElement(const QString &name);
    /// Inserts a new element right before the child before (appends it when
    /// before is not a child) and returns it.
    XmlNode insertChildElementBefore(const XmlNode &before, const QString &name);
    /// Appends a deep copy of source (element with its whole subtree, possibly
    /// from another document) as the last child and returns the copy.
    XmlNode appendDeepCopy(const XmlNode &source);

    /// Removes and frees one child; handles to it and its subtree are dead afterwards.
    void removeChild(const XmlNode &child);
    /// Removes and frees all children.
    void removeAllChildren();

    _xmlNode *raw() const { return m_node; }

private:
    _xmlNode *m_node = nullptr;
};

/// An owned XML document (the DOM) with the parser's entry points. Parsing
/// never loads external entities or DTDs and never touches the network.
/// Releasing the document frees all its nodes.
class XmlDocument
{
public:
    /// No document at all (isNull()).
    XmlDocument() = default;
    XmlDocument(XmlDocument &&) noexcept = default;
    XmlDocument &operator=(XmlDocument &&) noexcept = default;
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;
    ~XmlDocument() = default;

    /// An empty document without elements.
    static XmlDocument createEmpty();
    /// Parses a file; the encoding declaration and a byte-order mark are
    /// honoured. Raises XmlParseError, or VantrelError when the file cannot be read.
    static XmlDocument parseFile(const QString &fileName);
    /// Parses a complete document held as text; an encoding declaration in
    /// the text is ignored since the text is already decoded.
    static XmlDocument parseText(const QString &text);
    /// Parses raw bytes (an HTTP response, a file's content); the encoding is
    /// taken from the bytes. baseName only names the source in messages.
    static XmlDocument parseBytes(const QByteArray &bytes, const QString &baseName = QString());

    /// A deep copy of the whole document; a null document copies as null.
    XmlDocument copy() const;

    bool isNull() const { return !m_doc; }
    /// The root element, or null.
    XmlNode documentElement() const;
    /// Makes a new element named name the root (replacing any old root) and returns it.
    XmlNode createDocumentElement(const QString &name);

    /// The document element and its subtree as XML text, without an XML
    /// declaration; empty when there is no root.
    QString toText() const;

    /// Frees the document now; the object becomes null.
    void release() { m_doc.reset(); }

    _xmlDoc *raw() const { return m_doc.get(); }

private:
    struct Deleter
    {
        void operator()(_xmlDoc *doc) const;
    };
    explicit XmlDocument(_xmlDoc *doc) : m_doc(doc) {}

    std::unique_ptr<_xmlDoc, Deleter> m_doc;
};

namespace XmlDom {

/// True when name is a valid XML element name.
bool isValidElementName(const QString &name);

/// True when ch may appear in an XML 1.0 document (tab, LF, CR and the
/// ranges from U+0020; surrogate pairs count as one valid character).
bool isXmlChar(char32_t ch);

} // namespace XmlDom
