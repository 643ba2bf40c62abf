#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

/// One entry of a selection list: the text shown, its value attribute and
/// whether the page selects it initially.
struct ExtensionEntry
{
    QString text;
    QString value;
    bool initiallySelected = false;
};

/// One form control of an extension page, as the page's HTML describes it.
struct ExtensionControl
{
    enum class Kind {
        TextInput, // single-line input (text, password and the other typed inputs)
        TextArea,
        DropDown,  // selection list of one line and single choice
        List,      // selection list of several lines or multiple choice
        CheckBox,
        Radio,
        Hidden,
        Button,    // buttons and any other input: an empty element
    };

    Kind kind = Kind::TextInput;
    QString name;           // the name attribute: the element name of the field
    QString valueAttribute; // the value attribute ("on" for a check box or radio without one)
    QString initialText;    // text inputs and text areas: the text the page gives (CR LF line breaks)
    bool initiallyChecked = false;
    QList<ExtensionEntry> entries; // selection lists, in list order
    QString inputType;      // the type attribute in lower case (input and button elements)
    QString caption;        // buttons: the label shown
    bool masked = false;    // a password input
    int maxLength = 0;      // 0: no limit
    int lines = 0;          // text area rows or list size; 0: the default
    int columns = 0;        // text inputs' size and text areas' cols; 0: the default

    bool isTextControl() const { return kind == Kind::TextInput || kind == Kind::TextArea; }
    bool isSelectionList() const { return kind == Kind::DropDown || kind == Kind::List; }
};

/// A KEP extension: the description page of one extension, read once. Its
/// name is the file name without ".htm"; its title is the element name of
/// its section; its form controls are listed in document order. The page is
/// read with an HTML parser that tolerates sloppy markup and never loads
/// anything (no network, no entities, no DTD).
class TKEPExtension
{
public:
    /// Reads folder + name + ".htm" (a byte-order mark decides the encoding,
    /// else UTF-8 when valid, else Windows-1252). Raises VantrelError with
    /// the read error when the file cannot be read.
    static std::unique_ptr<TKEPExtension> fromFile(const QString &folder, const QString &name);
    /// The same for a page held as text.
    static std::unique_ptr<TKEPExtension> fromText(const QString &name, const QString &html);

    const QString &Name() const { return m_name; }
    /// The page's HTML text as lines.
    const QStringList &Lines() const { return m_lines; }
    /// The title's text with its white space trimmed; empty when the page has
    /// none (then it is no extension).
    const QString &Title() const { return m_title; }
    const QList<ExtensionControl> &Controls() const { return m_controls; }
    /// The page as HTML for a viewer: every form control replaced by an image
    /// whose source is "ctl:N" (N its index in Controls()); hidden inputs and
    /// scripts removed.
    /// Made at the first call, from the page as it was parsed: a run that
    /// shows no page (vantrel-cli) never pays for it.
    const QString &DisplayHtml() const;

    /// The URL scheme of the placeholders in DisplayHtml().
    static QString placeholderScheme() { return QStringLiteral("ctl"); }

    ~TKEPExtension();
    TKEPExtension(const TKEPExtension &) = delete;
    TKEPExtension &operator=(const TKEPExtension &) = delete;

private:
    struct ParsedPage;

    TKEPExtension();
    void parse(const QString &html);

    QString m_name;
    QStringList m_lines;
    QString m_title;
    QList<ExtensionControl> m_controls;
    mutable std::unique_ptr<ParsedPage> m_parsed; // until DisplayHtml() made its text
    mutable QString m_displayHtml;
};
