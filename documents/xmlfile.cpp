// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/xmlfile.h"

#include "core/atomicfile.h"
#include "core/inputlimits.h"

#include "core/codepage.h"
#include "core/filename.h"
#include "documents/controlbinding.h"
#include "documents/fieldcontrol.h"
#include "core/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>

namespace {

const QString kUtf8 = QStringLiteral("UTF-8");

XmlNode walkPath(XmlNode current, const QString &path, bool create)
{
    if (!current || path.isEmpty())
        return current;
    // Step by step along the path's UTF-8 bytes, the form the element names
    // are compared in: every field read and written goes through here.
    const QByteArray utf8 = path.toUtf8();
    const QByteArrayView steps(utf8);
    for (qsizetype start = 0; start <= steps.size();) {
        qsizetype end = steps.indexOf('/', start);
        if (end < 0)
            end = steps.size();
        const QByteArrayView name = steps.sliced(start, end - start);
        start = end + 1;
        if (!current.hasChildNodes()) {
            if (!create)
                throw VantrelError(Msg::XmlFileNoChildrenInPath.arg(QString::fromUtf8(name), path));
            current = current.appendChildElement(QString::fromUtf8(name));
            continue;
        }
        XmlNode next = current.firstChildElementUtf8(name);
        if (!next && create)
            next = current.appendChildElement(QString::fromUtf8(name));
        if (!next)
            return {};
        current = next;
    }
    return current;
}

// Every descendant, parent before its children, in child order.
void visitDescendants(FieldControl &container, const std::function<void(FieldControl &)> &action)
{
    container.visitChildren([&](FieldControl &child) {
        action(child);
        visitDescendants(child, action);
    });
}

bool nonAsciiBelow(const XmlNode &element)
{
    const XmlNode first = element.firstChild();
    if (first && !first.nextSibling() && first.type() == XmlNode::Type::Text)
        return first.nodeValueHasNonAscii();
    for (XmlNode c = first; c; c = c.nextSibling())
        if (c.isElement() && nonAsciiBelow(c))
            return true;
    return false;
}

QByteArray readWholeFile(const QString &fileName)
{
    QByteArray bytes;
    QString error;
    if (!InputLimits::readFile(fileName, &bytes, &error))
        throw VantrelError(Msg::XmlFileReadFailed.arg(fileName, error));
    return bytes;
}

/// The message of the first read limit the document or its bytes pass;
/// empty when a load would take them. Counted as the parser counts: the
/// root stands at depth 0 and counts as one element.
QString pastReadLimits(const XmlNode &root, const QByteArray &bytes)
{
    if (bytes.size() > InputLimits::MaxFileBytes)
        return Msg::FileTooLarge.arg(InputLimits::MaxFileBytes / (1024 * 1024));
    int elements = 0;
    int depth = 0;
    // Iterative, so that no document can be too deep for the walk itself.
    for (XmlNode node = root; node;) {
        if (node.isElement()) {
            if (depth >= InputLimits::MaxXmlDepth)
                return Msg::XmlTooDeep.arg(InputLimits::MaxXmlDepth);
            if (++elements > InputLimits::MaxXmlElements)
                return Msg::XmlTooManyElements.arg(InputLimits::MaxXmlElements);
            if (const XmlNode child = node.firstChild()) {
                node = child;
                ++depth;
                continue;
            }
        }
        while (node && node != root && !node.nextSibling()) {
            node = node.parent();
            --depth;
        }
        if (!node || node == root)
            break;
        node = node.nextSibling();
    }
    return {};
}

// Lines as a text file reader sees them: CR LF, LF or CR ends a line, and a
// break after the last line adds no empty line.
QStringList splitLines(const QString &text)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normal.isEmpty())
        return {};
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1);
    return normal.split(QLatin1Char('\n'));
}

} // namespace

TXMLFile::~TXMLFile() = default;

void TXMLFile::checkFileExists(const QString &fileName)
{
    if (!FileName::isFile(fileName))
        throw VantrelError(Msg::XmlFileCreateNotFound + fileName);
}

void TXMLFile::replaceDocument(XmlDocument document)
{
    m_document = std::move(document);
}

// ---- Virtual operations --------------------------------------------------------

void TXMLFile::AssignNodes() {}

QString TXMLFile::GetTemplate() const
{
    return {};
}

QString TXMLFile::GetEncoding() const
{
    return {};
}

QString TXMLFile::GetFileVersion() const
{
    return {};
}

int TXMLFile::FieldIndex(const QString &) const
{
    return 0;
}

void TXMLFile::ReadControl(FieldControl &control)
{
    using Kind = FieldControl::Kind;
    const int tag = control.tag();
    if (tag <= 0)
        return;
    switch (control.kind()) {
    case Kind::LineEdit:
    case Kind::Memo:
        SetFieldValue(tag, control.text());
        break;
    case Kind::ComboBox:
        SetFieldValue(tag, ControlBinding::ComboValue(control));
        break;
    case Kind::CheckBox:
        SetFieldValue(tag, ControlBinding::CheckBoxValue(control));
        break;
    case Kind::CheckList:
        SetFieldValue(tag, ControlBinding::CheckListValue(control));
        break;
    case Kind::RadioGroup:
        SetFieldValue(tag, ControlBinding::RadioGroupValue(control));
        break;
    case Kind::DatePicker: {
        const ControlBinding::DateFields fields = ControlBinding::DatePickerValue(control);
        SetFieldValue(tag, fields.month);
        SetFieldValue(tag + 1, fields.day);
        SetFieldValue(tag + 2, fields.year);
        break;
    }
    case Kind::Other:
        break;
    }
}

void TXMLFile::WriteControl(FieldControl &control)
{
    using Kind = FieldControl::Kind;
    const int tag = control.tag();
    if (tag <= 0)
        return;
    switch (control.kind()) {
    case Kind::LineEdit:
    case Kind::Memo:
        control.setText(GetFieldValue(tag));
        break;
    case Kind::ComboBox:
        ControlBinding::SetComboValue(control, GetFieldValue(tag));
        break;
    case Kind::CheckBox:
        ControlBinding::SetCheckBoxValue(control, GetFieldValue(tag));
        break;
    case Kind::CheckList:
        ControlBinding::SetCheckListValue(control, GetFieldValue(tag));
        break;
    case Kind::RadioGroup:
        ControlBinding::SetRadioGroupValue(control, GetFieldValue(tag));
        break;
    case Kind::DatePicker:
        ControlBinding::SetDatePickerValue(
            control, {GetFieldValue(tag), GetFieldValue(tag + 1), GetFieldValue(tag + 2)});
        break;
    case Kind::Other:
        break;
    }
}

QString TXMLFile::GetFieldValue(int) const
{
    return {};
}

void TXMLFile::SetFieldValue(int, const QString &) {}

void TXMLFile::LoadFromFile(const QString &fileName)
{
    const auto failure = [&fileName](const VantrelError &error) {
        return VantrelError(Msg::XmlFileLoadParseError + fileName + QStringLiteral("\r\nError: ") + error.message());
    };
    m_fileVersion.clear();
    XmlDocument parsed;
    try {
        parsed = XmlDocument::parseFile(fileName);
    } catch (const XmlParseError &error) {
        // A file holding several top-level elements (a fragment) is read
        // again with its lines enclosed in the root element.
        if (error.isExtraContentAtEnd()
            || error.message().startsWith(QLatin1String("Only one"), Qt::CaseInsensitive)) {
            try {
                LoadFromString(LoadWrapped(fileName));
                return;
            } catch (const VantrelError &) {
                // Not a fragment either. The second reading counts lines
                // shifted by the added root and fails at whatever the
                // wrapping broke; the first reading's error names the
                // file's own line and column.
            }
        }
        throw;
    } catch (const VantrelError &error) {
        throw failure(error);
    }
    try {
        replaceDocument(std::move(parsed));
        CheckRootName();
        m_fileVersion = GetFileVersion();
        AssignNodes();
    } catch (const VantrelError &error) {
        throw failure(error);
    }
}

void TXMLFile::SaveToFile(const QString &fileName, const QString &encoding, bool writeBOM)
{
    if (fileName.isEmpty() && !m_document.isNull() && m_document.documentElement())
        throw VantrelError(Msg::XmlFileSaveBlankName);
    const QByteArray bytes = SaveToBytes(encoding, writeBOM);
    // Nothing is written that Vantrel itself would refuse to read back.
    if (const QString exceeded = pastReadLimits(m_document.documentElement(), bytes); !exceeded.isEmpty())
        throw VantrelError(Msg::XmlFileSaveFailed.arg(fileName, exceeded));

    const QString folder = QFileInfo(fileName).absolutePath();
    if (!FileName::makePath(folder))
        throw VantrelError(Msg::XmlFileSaveFolderFailed.arg(folder));

    QString error;
    if (!AtomicFile::write(fileName, bytes, AtomicFile::Access::Keep, &error))
        throw VantrelError(Msg::XmlFileSaveFailed.arg(fileName, error));
}

QByteArray TXMLFile::SaveToBytes(const QString &encoding, bool writeBOM) const
{
    const XmlNode root = m_document.documentElement();
    if (m_document.isNull() || !root)
        throw VantrelError(Msg::XmlFileSaveNoDocument);

    const QString classEncoding = GetEncoding();
    const QString used = classEncoding.isEmpty() ? encoding : classEncoding;
    const bool utf8 = used == kUtf8;

    // The whole text first, every line ended by CR LF, then one conversion.
    QString text = used.isEmpty() ? QStringLiteral("<?xml version=\"1.0\" ?>")
                                  : QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" ?>").arg(used);
    text += QLatin1String("\r\n");
    WriteNode(root, text, used, 0);

    QByteArray bytes = utf8 ? text.toUtf8() : CodePage::toWindows1252(text);
    if (utf8 && writeBOM)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// ---- Non-virtual operations ------------------------------------------------------

namespace {

// A document is made from its template many times (every composition makes
// three): each template is parsed once, by its text, and copied after.
XmlDocument parsedTemplate(const QString &text)
{
    static std::mutex mutex;
    static std::map<QString, XmlDocument> parsed;
    const std::lock_guard lock(mutex);
    auto found = parsed.find(text);
    if (found == parsed.end())
        found = parsed.emplace(text, XmlDocument::parseText(text)).first;
    return found->second.copy();
}

} // namespace

void TXMLFile::NewDocument()
{
    loadDocument([this] { return parsedTemplate(GetTemplate()); });
}

void TXMLFile::LoadFromString(const QString &text)
{
    loadDocument([&text] { return XmlDocument::parseText(text); });
}

void TXMLFile::loadDocument(const std::function<XmlDocument()> &make)
{
    try {
        replaceDocument(make());
        AssignNodes();
    } catch (const VantrelError &error) {
        throw VantrelError(Msg::XmlFileLoadStringParseError + error.message());
    }
}

void TXMLFile::SetXML(const QString &text)
{
    replaceDocument(XmlDocument::parseText(text));
}

XmlNode TXMLFile::NodeFromPath(const QString &path, bool create)
{
    return walkPath(m_document.documentElement(), path, create);
}

XmlNode TXMLFile::NodeFromPath(const QString &path) const
{
    return walkPath(m_document.documentElement(), path, false);
}

QString TXMLFile::GetNodeText(const QString &path) const
{
    const XmlNode node = NodeFromPath(path);
    if (!node)
        return {};
    QString text = node.text();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void TXMLFile::SetNodeText(const QString &path, const QString &text)
{
    XmlNode node = NodeFromPath(path, true);
    if (!node)
        return;
    QString stored = text;
    stored.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    node.setText(stored);
}

void TXMLFile::ReadFromControls(FieldControl &container)
{
    visitDescendants(container, [this](FieldControl &control) { ReadControl(control); });
}

void TXMLFile::WriteToControls(FieldControl &container)
{
    visitDescendants(container, [this](FieldControl &control) { WriteControl(control); });
}

bool TXMLFile::HasNonASCIIText() const
{
    const XmlNode root = m_document.documentElement();
    return root && nonAsciiBelow(root);
}

void TXMLFile::WriteNode(const XmlNode &node, QString &out, const QString &encoding, int depth) const
{
    if (!node.isElement())
        return;
    const QString name = node.name();
    const XmlNode first = node.firstChild();
    out.append(QString(depth, QLatin1Char('\t')));
    if (!first || (!first.nextSibling() && first.type() == XmlNode::Type::Text)) {
        const QString text = first ? EscapeText(first.nodeValue(), encoding) : QString();
        out += QLatin1Char('<');
        out += name;
        if (!text.isEmpty()) {
            out += QLatin1Char('>');
            out += text;
            out += QLatin1String("</");
            out += name;
            out += QLatin1String(">\r\n");
        } else {
            out += QLatin1String(" />\r\n");
        }
        return;
    }
    out += QLatin1Char('<');
    out += name;
    out += QLatin1String(">\r\n");
    for (XmlNode child = first; child; child = child.nextSibling())
        WriteNode(child, out, encoding, depth + 1);
    out.append(QString(depth, QLatin1Char('\t')));
    out += QLatin1String("</");
    out += name;
    out += QLatin1String(">\r\n");
}

void TXMLFile::WrapInRoot(QStringList &lines) const
{
    const QString root = GetRootName();
    lines.prepend(QLatin1Char('<') + root + QLatin1Char('>'));
    lines.append(QLatin1String("</") + root + QLatin1Char('>'));
}

QString TXMLFile::LoadWrapped(const QString &fileName) const
{
    QStringList lines = splitLines(CodePage::decodeTextFile(readWholeFile(fileName)));
    WrapInRoot(lines);
    return lines.join(QLatin1String("\r\n"));
}

void TXMLFile::CheckRootName()
{
    const XmlNode root = m_document.documentElement();
    if (root && root.name() == GetRootName())
        return;
    QStringList lines = splitLines(m_document.toText());
    WrapInRoot(lines);
    SetXML(lines.join(QLatin1String("\r\n")));
}

namespace {

// A character EscapeText writes as it is, in either encoding.
bool plainTextCharacter(char16_t c)
{
    return (c >= 0x20 && c < 0x7F && c != u'&' && c != u'<' && c != u'>') || c == u'\t'
        || (c >= 0xA0 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
}

} // namespace

QString TXMLFile::EscapeText(const QString &text, const QString &encoding)
{
    // Most texts need nothing: no markup character, no line break, nothing
    // Windows-1252 would change.
    const bool utf8 = encoding == kUtf8;
    const bool plain = std::all_of(text.cbegin(), text.cend(), [utf8](QChar ch) {
        return plainTextCharacter(ch.unicode()) && (utf8 || ch.unicode() < 0x100);
    });
    if (plain)
        return text;

    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    qsizetype run = 0; // the characters from here on are written as they are
    const auto flush = [&](qsizetype end) {
        if (end > run)
            out.append(text.constData() + run, end - run);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        const char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // What XML 1.0 forbids (most control characters, lone surrogates,
        // U+FFFE and U+FFFF) would make the file unreadable: leave it out.
        if (ch.isSurrogate() || !XmlDom::isXmlChar(code)) {
            flush(i);
            run = i + 1;
            continue;
        }
        if (code != '&' && code != '<' && code != '>' && code != '\n' && code != '\r')
            continue;
        flush(i);
        run = i + 1;
        switch (code) {
        case '&':
            out.append(QLatin1String("&amp;"));
            break;
        case '<':
            out.append(QLatin1String("&lt;"));
            break;
        case '>':
            // Only the end of a CDATA marker needs it; any other ">" stays.
            if (out.endsWith(QLatin1String("]]")))
                out.append(QLatin1String("&gt;"));
            else
                out.append(ch);
            break;
        case '\n':
            out.append(QLatin1String("\r\n"));
            break;
        case '\r':
            // A parser reads CR LF and a lone CR as one LF: write either as
            // one CR LF, so "\r\n" held in the text does not come back as
            // two line breaks.
            if (i + 1 >= n || text.at(i + 1) != QLatin1Char('\n'))
                out.append(QLatin1String("\r\n"));
            break;
        default:
            break;
        }
    }
    flush(n);
    if (encoding != kUtf8) {
        out = CodePage::throughWindows1252(out);
        // The five bytes Windows-1252 leaves unassigned are refused by
        // decoders that read the file back, so they go out as "?" too.
        for (QChar &ch : out) {
            const char16_t c = ch.unicode();
            if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
                ch = QLatin1Char('?');
        }
    }
    return out;
}

// ---- TXMLStorageFile ---------------------------------------------------------------

QString TXMLStorageFile::GetFileVersion() const
{
    const XmlNode info = XMLDocument().documentElement().firstChildElement(QStringLiteral("AppVerInfo"));
    return info ? info.text() : QString();
}
