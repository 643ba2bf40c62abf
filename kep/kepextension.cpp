/*
 * Turns the HTML text of an extension page into a title, a list of form controls and, on demand,
 * HTML for a viewer. Text enters through fromText(), directly or from fromFile(), and parse()
 * walks the libxml2 tree once, reading each control it meets into a plain description. The tree
 * and raw pointers to the nodes to change stay in ParsedPage until DisplayHtml() consumes them.
 * The controls and their nodes share one index, and that index is also the number in each
 * placeholder's source. Reordering one list without the other would tie placeholders to the wrong
 * controls.
 */
#include "kep/kepextension.h"

#include "core/codepage.h"
#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

#include <QFile>

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <vector>

namespace {

const xmlChar *xc(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// A null pointer, which libxml2 returns for an attribute that is not there, becomes a null
// QString, so callers need no check of their own.
QString fromXml(const xmlChar *text)
{
    return text ? CodePage::fromUtf8Exactly(reinterpret_cast<const char *>(text)) : QString();
}

struct HtmlDocFree
{
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// The type is tested first because text and comment nodes are no elements. The name is compared
// without regard to letter case, so markup such as INPUT matches too.
bool isElement(xmlNodePtr node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, xc(name)) == 0;
}

// Needed beside attribute(), which gives an empty text both for a missing attribute and for an
// empty one. Flags such as checked or selected count by their presence alone, whatever their
// value.
bool hasAttribute(xmlNodePtr node, const char *name)
{
    return xmlHasProp(node, xc(name)) != nullptr;
}

QString attribute(xmlNodePtr node, const char *name)
{
    // xmlGetProp() returns a copy the caller owns, so it is converted first and released
    // afterwards.
    xmlChar *value = xmlGetProp(node, xc(name));
    const QString text = fromXml(value);
    xmlFree(value);
    return text;
}

// Anything but a positive whole number gives 0, which the control's fields take as no limit or the
// default. " 20 " gives 20, while "-1", "0", "5px" and a missing attribute give 0.
int numberAttribute(xmlNodePtr node, const char *name)
{
    bool ok = false;
    const int value = attribute(node, name).trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

QString content(xmlNodePtr node)
{
    // The text of all descendants joined, so an option or button with nested markup still yields
    // its words. As with attributes, the buffer belongs to the caller.
    xmlChar *text = xmlNodeGetContent(node);
    const QString result = fromXml(text);
    xmlFree(text);
    return result;
}

/// Line breaks as the window's controls hold them.
QString withCrLf(QString text)
{
    // Every break is first reduced to a single LF, and pairs go before lone CRs, or CR LF would
    // count as two breaks. "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc". Text that has CR
    // LF already comes out the same.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Expects the type trimmed and in lower case, as readInput() prepares it. Types not named here,
// such as "email" or "password", become text inputs, so an unknown type still gives a field to
// fill in.
ExtensionControl::Kind inputKind(const QString &type)
{
    using Kind = ExtensionControl::Kind;
    if (type == QLatin1String("checkbox"))
        return Kind::CheckBox;
    if (type == QLatin1String("radio"))
        return Kind::Radio;
    if (type == QLatin1String("hidden"))
        return Kind::Hidden;
    static const QStringList buttons{QStringLiteral("submit"), QStringLiteral("reset"), QStringLiteral("button"),
                                     QStringLiteral("image"), QStringLiteral("file")};
    return buttons.contains(type) ? Kind::Button : Kind::TextInput;
}

QString defaultButtonCaption(const QString &type)
{
    if (type == QLatin1String("reset"))
        return QStringLiteral("Reset");
    if (type == QLatin1String("submit") || type == QLatin1String("image"))
        return QStringLiteral("Submit");
    if (type == QLatin1String("file"))
        return QStringLiteral("Browse...");
    // A plain "button" has no standard label, so its caption stays empty.
    return QString();
}

ExtensionControl readInput(xmlNodePtr node)
{
    ExtensionControl control;
    control.name = attribute(node, "name");
    control.inputType = attribute(node, "type").trimmed().toLower();
    if (control.inputType.isEmpty())
        control.inputType = QStringLiteral("text");
    control.kind = inputKind(control.inputType);
    // Line breaks as a text area's, so a value goes into the section and
    // comes back out of it unchanged.
    control.valueAttribute = withCrLf(attribute(node, "value"));
    using Kind = ExtensionControl::Kind;
    // The presence of the attribute decides, not its text: value="" stays empty, and only a box
    // without the attribute gets "on".
    if ((control.kind == Kind::CheckBox || control.kind == Kind::Radio) && !hasAttribute(node, "value"))
        control.valueAttribute = QStringLiteral("on"); // what a form sends for such a box
    control.initiallyChecked = hasAttribute(node, "checked");
    if (control.kind == Kind::TextInput)
        control.initialText = control.valueAttribute;
    control.masked = control.inputType == QLatin1String("password");
    control.maxLength = numberAttribute(node, "maxlength");
    control.columns = numberAttribute(node, "size");
    // An input with value="" keeps an empty caption, because the default label stands in only when
    // the attribute is missing.
    if (control.kind == Kind::Button)
        control.caption = hasAttribute(node, "value") ? control.valueAttribute : defaultButtonCaption(control.inputType);
    return control;
}

void readOptions(xmlNodePtr parent, QList<ExtensionEntry> &entries)
{
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        // Groups are flattened: their options join the same list in document order and the group's
        // own label is not kept. Elements other than groups and options are passed over.
        if (isElement(child, "optgroup")) {
            readOptions(child, entries);
        } else if (isElement(child, "option")) {
            ExtensionEntry entry;
            entry.text = content(child).simplified(); // as the list shows it
            // An option without a value attribute stands for its shown text, so "<option> Win  XP
            // </option>" has both text and value "Win XP". An empty value attribute is kept as
            // empty.
            entry.value = hasAttribute(child, "value") ? attribute(child, "value") : entry.text;
            entry.initiallySelected = hasAttribute(child, "selected");
            entries.append(entry);
        }
    }
}

ExtensionControl readSelect(xmlNodePtr node)
{
    ExtensionControl control;
    control.name = attribute(node, "name");
    const bool multiple = hasAttribute(node, "multiple");
    control.lines = numberAttribute(node, "size");
    // A size of 1, or one that cannot be read and so became 0, leaves a drop-down unless multiple
    // is set. A size of 4 makes a list even for single choice.
    control.kind = multiple || control.lines > 1 ? ExtensionControl::Kind::List : ExtensionControl::Kind::DropDown;
    readOptions(node, control.entries);
    // With entries A, B and C where B and C are selected, chosen ends at 2 and C alone stays
    // selected. With none selected it stays 0, so A is. An empty list keeps -1 and neither loop
    // runs. Lists of the other kind keep every selection the page gives.
    if (control.kind == ExtensionControl::Kind::DropDown) {
        // One line shows one entry: the last one the page selects, else the first.
        int chosen = control.entries.isEmpty() ? -1 : 0;
        for (int i = 0; i < control.entries.size(); ++i)
            if (control.entries[i].initiallySelected)
                chosen = i;
        for (int i = 0; i < control.entries.size(); ++i)
            control.entries[i].initiallySelected = i == chosen;
    }
    return control;
}

ExtensionControl readTextArea(xmlNodePtr node)
{
    ExtensionControl control;
    control.kind = ExtensionControl::Kind::TextArea;
    control.name = attribute(node, "name");
    // Taken without trimming, since blanks and further line breaks are part of the initial text.
    // "\n\nabc" loses its first break only.
    QString text = content(node);
    if (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2); // a line break right after the start tag belongs to the markup
    else if (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    control.initialText = withCrLf(text);
    control.lines = numberAttribute(node, "rows");
    control.columns = numberAttribute(node, "cols");
    control.maxLength = numberAttribute(node, "maxlength");
    return control;
}

// Differs from an input button in that the label is the element's content and not its value
// attribute. A button without a type counts as "submit", and one without text content, such as one
// holding just an image, falls back to the default label for its type.
ExtensionControl readButton(xmlNodePtr node)
{
    ExtensionControl control;
    control.kind = ExtensionControl::Kind::Button;
    control.name = attribute(node, "name");
    control.inputType = attribute(node, "type").trimmed().toLower();
    if (control.inputType.isEmpty())
        control.inputType = QStringLiteral("submit");
    control.valueAttribute = attribute(node, "value");
    control.caption = content(node).simplified();
    if (control.caption.isEmpty())
        control.caption = defaultButtonCaption(control.inputType);
    return control;
}

/// Collects the title, the controls in document order and the nodes to
/// replace or drop for the viewer.
struct PageWalk
{
    QString title;
    bool titleSeen = false;
    QList<ExtensionControl> controls;
    std::vector<xmlNodePtr> controlNodes;
    std::vector<xmlNodePtr> dropped;

    // Control elements, titles and scripts are not descended into, so no collected node lies
    // inside another. DisplayHtml() relies on this: it frees each collected node with its subtree,
    // and a nested one would then be freed twice.
    void visit(xmlNodePtr node)
    {
        for (xmlNodePtr child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            if (isElement(child, "title")) {
                // The first title wins even when it is empty, which is why a flag is kept instead
                // of testing the text.
                if (!titleSeen)
                    title = content(child).trimmed();
                titleSeen = true;
            } else if (isElement(child, "script")) {
                dropped.push_back(child);
            } else if (isElement(child, "input")) {
                add(readInput(child), child);
            } else if (isElement(child, "select")) {
                add(readSelect(child), child);
            } else if (isElement(child, "textarea")) {
                add(readTextArea(child), child);
            } else if (isElement(child, "button")) {
                add(readButton(child), child);
            } else {
                visit(child);
            }
        }
    }

    void add(const ExtensionControl &control, xmlNodePtr node)
    {
        // Both lists grow together, so entry i of one always describes node i of the other.
        controls.append(control);
        controlNodes.push_back(node);
    }
};

// The fourth control, index 3, gets "ctl:3".
QString placeholderSource(int index)
{
    return TKEPExtension::placeholderScheme() + QLatin1Char(':') + QString::number(index);
}

/// The page's lines, split at CR LF, CR and LF.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // The LF of a CR LF pair is stepped over so that it does not open an empty line of its
        // own.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // The rest after the last break is added even when empty, so "a\r\n" gives "a" and "".
    // fromText() removes that last empty line.
    lines.append(text.mid(start));
    return lines;
}

} // namespace

/// The parsed page with the nodes DisplayHtml() replaces or drops.
struct TKEPExtension::ParsedPage
{
    // Owns the whole tree. The pointers below belong to it and are valid only while it lives.
    std::unique_ptr<xmlDoc, HtmlDocFree> doc;
    std::vector<xmlNodePtr> controlNodes; // in the order of Controls()
    std::vector<xmlNodePtr> dropped;
};

TKEPExtension::TKEPExtension() = default;
// Defined here because the unique_ptr member needs the complete ParsedPage to destroy it, and the
// header only declares that type.
TKEPExtension::~TKEPExtension() = default;

std::unique_ptr<TKEPExtension> TKEPExtension::fromFile(const QString &folder, const QString &name)
{
    // The parts are joined as they are, so folder must bring its own trailing separator.
    const QString fileName = folder + name + QStringLiteral(".htm");
    QByteArray bytes;
    QString error;
    if (!InputLimits::readFile(fileName, &bytes, &error))
        throw VantrelError(Msg::XmlFileReadFailed.arg(fileName, error));
    return fromText(name, CodePage::decodeTextFile(bytes));
}

std::unique_ptr<TKEPExtension> TKEPExtension::fromText(const QString &name, const QString &html)
{
    std::unique_ptr<TKEPExtension> extension(new TKEPExtension);
    extension->m_name = name;
    extension->m_lines = splitLines(html);
    // A break at the end of the text closes the last line and starts no new one. Just one empty
    // line goes: "a\n\n" keeps "a" and "". An empty page ends up with no lines.
    if (!extension->m_lines.isEmpty() && extension->m_lines.constLast().isEmpty())
        extension->m_lines.removeLast();
    extension->parse(html);
    return extension;
}

void TKEPExtension::parse(const QString &html)
{
    const QByteArray utf8 = html.toUtf8();
    // The text is decoded already: a charset the page declares must not
    // decode it a second time.
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, HtmlDocFree> doc(
        htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8", options));
    if (!doc)
        return; // nothing a parser can read: no title, so no extension

    PageWalk walk;
    // A document node begins with the same fields as any other node, its child list included, so
    // the walk can start at it.
    walk.visit(reinterpret_cast<xmlNodePtr>(doc.get()));
    m_title = walk.title;
    m_controls = walk.controls;
    m_parsed = std::make_unique<ParsedPage>();
    // Moving the owner leaves the tree where it is, so the node pointers collected by the walk
    // stay valid.
    m_parsed->doc = std::move(doc);
    m_parsed->controlNodes = std::move(walk.controlNodes);
    m_parsed->dropped = std::move(walk.dropped);
}

const QString &TKEPExtension::DisplayHtml() const
{
    // Either the text was made by an earlier call and is returned again, or parsing gave no
    // document and the text is empty.
    if (!m_parsed)
        return m_displayHtml;
    // Taking the tree out of the member makes this a one-time step, since the nodes are altered
    // below. The tree is released when the function returns.
    const std::unique_ptr<ParsedPage> page = std::move(m_parsed);
    xmlDocPtr doc = page->doc.get();
    for (xmlNodePtr node : page->dropped) {
        // Unlinking must come before freeing, or the tree would keep a pointer to freed memory.
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }
    for (size_t i = 0; i < page->controlNodes.size(); ++i) {
        // A hidden control leaves no image but keeps its index: with a hidden one at 1 of three,
        // the page holds "ctl:0" and "ctl:2".
        if (m_controls[int(i)].kind == ExtensionControl::Kind::Hidden) {
            xmlUnlinkNode(page->controlNodes[i]); // nothing to show
            xmlFreeNode(page->controlNodes[i]);
            continue;
        }
        xmlNodePtr placeholder = xmlNewDocNode(doc, nullptr, xc("img"), nullptr);
        xmlNewProp(placeholder, xc("src"), reinterpret_cast<const xmlChar *>(placeholderSource(int(i)).toUtf8().constData()));
        // The old node comes back detached from the tree, so the document no longer frees it and
        // it has to be freed here.
        xmlNodePtr old = xmlReplaceNode(page->controlNodes[i], placeholder);
        xmlFreeNode(old);
    }
    xmlChar *buffer = nullptr;
    int size = 0;
    htmlDocDumpMemoryFormat(doc, &buffer, &size, 0);
    m_displayHtml = buffer ? QString::fromUtf8(reinterpret_cast<const char *>(buffer), size) : QString();
    xmlFree(buffer);
    return m_displayHtml;
}
