#pragma once

#include "documents/xmldom.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class FieldControl;

/// The base of every XML document of the editor: new documents from a
/// class template, loading with repairs, path access, the serializer and the
/// binding of window controls to numbered fields.
///
/// A bare constructed object holds no document (C++ cannot call a subclass's
/// GetTemplate from the base constructor); create documents through
/// Create<T>() and CreateFromFile<T>(), which finish the construction and,
/// when that fails, leave no object behind.
class TXMLFile
{
public:
    TXMLFile() = default;
    virtual ~TXMLFile();

    TXMLFile(const TXMLFile &) = delete;
    TXMLFile &operator=(const TXMLFile &) = delete;

    /// A new document of class T from its template (NewDocument).
    template <class T, class... Args>
    static std::unique_ptr<T> Create(Args &&...args)
    {
        auto doc = std::make_unique<T>(std::forward<Args>(args)...);
        doc->NewDocument();
        return doc;
    }

    /// A document of class T loaded from fileName (LoadFromFile). Raises
    /// "TXMLFile.Create: File not found: <name>" when there is no such file.
    template <class T, class... Args>
    static std::unique_ptr<T> CreateFromFile(const QString &fileName, Args &&...args)
    {
        checkFileExists(fileName);
        auto doc = std::make_unique<T>(std::forward<Args>(args)...);
        doc->LoadFromFile(fileName);
        return doc;
    }

    // ---- Virtual operations, in this order --------------------------------

    /// Looks up the subclass's field elements; called after every successful parse.
    virtual void AssignNodes();
    /// The XML text of a new, empty document.
    virtual QString GetTemplate() const;
    /// The encoding the class always writes in; empty lets the caller of SaveToFile choose.
    virtual QString GetEncoding() const;
    /// The version the document records of its writer; empty here.
    virtual QString GetFileVersion() const;
    /// The index of a field by name; 0 here, -1 in subclasses for an unknown name.
    virtual int FieldIndex(const QString &fieldName) const;
    /// The name of the root element.
    virtual QString GetRootName() const = 0;
    /// Copies the control's value into the field numbered by its Tag.
    virtual void ReadControl(FieldControl &control);
    /// Copies the field numbered by the control's Tag into the control.
    virtual void WriteControl(FieldControl &control);
    /// The value of a field (CR LF line breaks); empty here.
    virtual QString GetFieldValue(int index) const;
    /// Sets a field (CR LF in value is stored as LF); nothing here.
    virtual void SetFieldValue(int index, const QString &value);
    /// Parses a file with the repairs for a second top-level element and a
    /// foreign root name; see the error texts in core/messages.h.
    virtual void LoadFromFile(const QString &fileName);
    /// Serialises the document and writes it through a temporary file in the
    /// target's folder, renamed over the target only when complete.
    virtual void SaveToFile(const QString &fileName, const QString &encoding = QString(),
                            bool writeBOM = false);
    /// The bytes SaveToFile writes for these settings: the declaration
    /// (naming the encoding when there is one), the serialised document in
    /// UTF-8 when the encoding is exactly "UTF-8" (after EF BB BF with
    /// writeBOM), otherwise in Windows-1252, every line ending in CR LF.
    QByteArray SaveToBytes(const QString &encoding = QString(), bool writeBOM = false) const;

    // ---- Non-virtual operations ---------------------------------------------

    /// LoadFromString of GetTemplate() (a template is parsed once per process).
    void NewDocument();
    /// Parses Text as the new document and calls AssignNodes; any failure is
    /// raised as "TXMLFile.LoadFromString: Parse error\r\nError: ...".
    void LoadFromString(const QString &text);
    /// Parses Text as the new document; no AssignNodes, errors unchanged.
    void SetXML(const QString &text);

    /// The element at a "/"-separated path below the document element (an
    /// empty path is the document element itself), or null. With create,
    /// missing elements are appended on the way.
    XmlNode NodeFromPath(const QString &path, bool create = false);
    /// NodeFromPath without creating, for const documents.
    XmlNode NodeFromPath(const QString &path) const;
    /// The text at path with LF turned into CR LF; empty when there is no such element.
    QString GetNodeText(const QString &path) const;
    /// Sets the text at path, creating missing elements; CR LF is stored as LF.
    void SetNodeText(const QString &path, const QString &text);

    /// ReadControl for every descendant control of container, in child order.
    void ReadFromControls(FieldControl &container);
    /// WriteControl for every descendant control of container, in child order.
    void WriteToControls(FieldControl &container);

    /// True when the text of any text element holds a character above 127.
    bool HasNonASCIIText() const;

    /// Appends the serialised lines of node and its subtree, indented by
    /// depth tabs and each ended by CR LF, to out. Text is escaped for the
    /// given encoding.
    void WriteNode(const XmlNode &node, QString &out, const QString &encoding, int depth) const;
    /// Encloses lines in the start and end tag of GetRootName().
    void WrapInRoot(QStringList &lines) const;
    /// The lines of a text file wrapped in the root element, joined with CR LF.
    QString LoadWrapped(const QString &fileName) const;
    /// Wraps the document in the root element when its root has another name.
    void CheckRootName();

    // ---- Members --------------------------------------------------------------

    XmlDocument &XMLDocument() { return m_document; }
    const XmlDocument &XMLDocument() const { return m_document; }
    /// GetFileVersion as taken right after LoadFromFile parsed a file; empty
    /// for a new document.
    QString FileVersion() const { return m_fileVersion; }

    /// The text of an element escaped for the serializer: "&" and "<" as
    /// entities, "]]>" as "]]&gt;", each line break (LF, CR LF or a lone CR)
    /// as CR LF, characters XML 1.0 forbids
    /// left out, and, unless encoding is exactly "UTF-8", the text as it
    /// reads back from Windows-1252.
    static QString EscapeText(const QString &text, const QString &encoding);

private:
    static void checkFileExists(const QString &fileName);
    void replaceDocument(XmlDocument document);
    /// replaceDocument(make()) and AssignNodes, failures raised as LoadFromString raises them.
    void loadDocument(const std::function<XmlDocument()> &make);

    XmlDocument m_document;
    QString m_fileVersion;
};

/// A document the editor stores for itself (company and program files): the
/// root's first child "AppVerInfo" names the writer's version.
class TXMLStorageFile : public TXMLFile
{
public:
    /// The text of the root's child "AppVerInfo", or empty when there is none.
    QString GetFileVersion() const override;
};
