/*
 * Carries the parts of a program file that have no place in the window from load to save.
 * takeFrom() copies them into a small XML document of its own, and writeInto() copies them back
 * into the program about to be saved. When a language gets a tab, language() must be read before
 * forgetLanguage() removes its nodes. All methods rely on the two group elements that clear()
 * creates.
 */
#include "editor/setasideelements.h"

#include "documents/xmlprogram.h"

namespace {

const QString LanguagesGroup = QStringLiteral("languages");
const QString SectionsGroup = QStringLiteral("sections");
const QString DescriptionsElement = QStringLiteral("Program_Descriptions");

/// The root children a program document has of its own; everything else at
/// that level is an extension's section.
bool isOwnGroup(const QString &name)
{
    // The comparison is case-sensitive. A document group left out of this list would be treated as
    // an extension's section.
    static const QStringList own{QStringLiteral("AppVerInfo"),   QStringLiteral("CompanyName"),
                                 QStringLiteral("Program_Info"), DescriptionsElement,
                                 QStringLiteral("Web_Info"),     QStringLiteral("Permissions")};
    return own.contains(name);
}

// Skips text and comments between the elements; a repeated name appears as often as it occurs.
QStringList childNames(const XmlNode &parent)
{
    QStringList names;
    for (XmlNode child = parent.firstChild(); child; child = child.nextSibling())
        if (child.isElement())
            names.append(child.name());
    return names;
}

} // namespace

SetAsideElements::SetAsideElements()
{
    clear();
}

// Both groups are created at once because languagesRoot() and sectionsRoot() only look them up.
// The constructor needs this for the same reason.
void SetAsideElements::clear()
{
    m_store = XmlDocument::createEmpty();
    XmlNode root = m_store.createDocumentElement(QStringLiteral("kept"));
    root.appendChildElement(LanguagesGroup);
    root.appendChildElement(SectionsGroup);
}

XmlNode SetAsideElements::languagesRoot() const
{
    return m_store.documentElement().firstChildElement(LanguagesGroup);
}

XmlNode SetAsideElements::sectionsRoot() const
{
    return m_store.documentElement().firstChildElement(SectionsGroup);
}

bool SetAsideElements::isEmpty() const
{
    return !languagesRoot().hasChildNodes() && !sectionsRoot().hasChildNodes();
}

QStringList SetAsideElements::languageNames() const
{
    return childNames(languagesRoot());
}

QStringList SetAsideElements::sectionNames() const
{
    return childNames(sectionsRoot());
}

void SetAsideElements::takeFrom(const TXMLProgram &program, const QStringList &shownLanguages,
                                const QStringList &shownSections)
{
    // Comes before the root test, so a program without a root element leaves nothing behind from
    // the previous one.
    clear();
    const XmlNode root = program.XMLDocument().documentElement();
    if (!root)
        return;
    XmlNode languages = languagesRoot();
    XmlNode sections = sectionsRoot();
    for (XmlNode child = root.firstChild(); child; child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = child.name();
        if (name == DescriptionsElement) {
            // With only English shown, a German element is copied and the English one passed over.
            // Two elements of the same hidden language are both kept.
            for (XmlNode language = child.firstChild(); language; language = language.nextSibling())
                if (language.isElement() && !shownLanguages.contains(language.name()))
                    languages.appendDeepCopy(language);
        } else if (!isOwnGroup(name) && !shownSections.contains(name)) {
            sections.appendDeepCopy(child);
        }
    }
}

void SetAsideElements::writeInto(TXMLProgram &program) const
{
    XmlNode root = program.XMLDocument().documentElement();
    if (!root)
        return;
    // Names the window wrote itself win; duplicates the file had stay.
    if (languagesRoot().hasChildNodes()) {
        XmlNode descriptions = root.firstChildElement(DescriptionsElement);
        if (!descriptions)
            descriptions = root.appendChildElement(DescriptionsElement);
        // Read once before the loop, so names added by the loop don't count as shown. A check
        // against the live children would drop the second of two kept elements with the same name.
        const QStringList shown = childNames(descriptions);
        for (XmlNode language = languagesRoot().firstChild(); language; language = language.nextSibling())
            if (!shown.contains(language.name()))
                descriptions.appendDeepCopy(language);
    }
    // Taken before any section is appended, for the same reason.
    const QStringList shownSections = childNames(root);
    for (XmlNode section = sectionsRoot().firstChild(); section; section = section.nextSibling())
        if (!shownSections.contains(section.name()))
            root.appendDeepCopy(section);
}

// Returns only the first element of that name, still inside the store.
XmlNode SetAsideElements::language(const QString &name) const
{
    return languagesRoot().firstChildElement(name);
}

void SetAsideElements::forgetLanguage(const QString &name)
{
    XmlNode languages = languagesRoot();
    // Searches again from the start after each removal, since a removed node can't lead to its
    // next sibling. The loop ends when no duplicate is left, so writeInto() can't bring the
    // language back.
    for (XmlNode found = languages.firstChildElement(name); found; found = languages.firstChildElement(name))
        languages.removeChild(found);
}
