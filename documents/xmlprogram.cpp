// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/xmlprogram.h"

#include "core/atomicfile.h"

#include "documents/controlbinding.h"
#include "documents/fieldcontrol.h"
#include "documents/fieldvalidator.h"
#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "documents/vocabularies.h"

#include <QFile>

#include <algorithm>

namespace {

// Program_Info serves twice: as the child element AssignNodes insists on, and as the section name
// handed to the validator for every test, descriptions included.
const QString ProgramInfo = QStringLiteral("Program_Info");
const QString ProgramDescriptions = QStringLiteral("Program_Descriptions");
const QString English = QStringLiteral("English");

// These parent paths are relative to the root element. The table below joins each with an element
// name; Company_Name has an empty path because its element sits directly under the root.
constexpr const char *PI = "Program_Info";
constexpr const char *FI = "Program_Info/File_Info";
constexpr const char *EI = "Program_Info/Expire_Info";
constexpr const char *AU = "Web_Info/Application_URLs";
constexpr const char *DU = "Web_Info/Download_URLs";
constexpr const char *PE = "Permissions";

// Index order. Field 1 is the only one whose element is not named like the field.
constexpr FieldDef kFields[] = {
    {1, "Company_Name", "CompanyName", "", 0},
    {2, "Program_Name", "Program_Name", PI, 40},
    {3, "Program_Version", "Program_Version", PI, 15},
    {4, "Program_Release_Month", "Program_Release_Month", PI, 0},
    {5, "Program_Release_Day", "Program_Release_Day", PI, 0},
    {6, "Program_Release_Year", "Program_Release_Year", PI, 0},
    {7, "Program_Cost_Dollars", "Program_Cost_Dollars", PI, 10},
    {8, "Program_Cost_Other_Code", "Program_Cost_Other_Code", PI, 0},
    {9, "Program_Cost_Other", "Program_Cost_Other", PI, 0},
    {10, "Program_Type", "Program_Type", PI, 0},
    {11, "Program_Release_Status", "Program_Release_Status", PI, 0},
    {12, "Program_Install_Support", "Program_Install_Support", PI, 0},
    {13, "Program_OS_Support", "Program_OS_Support", PI, 0},
    {14, "Program_Language", "Program_Language", PI, 0},
    {15, "Program_Change_Info", "Program_Change_Info", PI, 300},
    {16, "Program_Specific_Category", "Program_Specific_Category", PI, 0},
    {17, "Program_Categories", "Program_Categories", PI, 0},
    {18, "Program_System_Requirements", "Program_System_Requirements", PI, 100},
    {19, "Includes_JAVA_VM", "Includes_JAVA_VM", PI, 0},
    {20, "Includes_VB_Runtime", "Includes_VB_Runtime", PI, 0},
    {21, "Includes_DirectX", "Includes_DirectX", PI, 0},
    {22, "Filename_Versioned", "Filename_Versioned", FI, 0},
    {23, "Filename_Previous", "Filename_Previous", FI, 0},
    {24, "Filename_Generic", "Filename_Generic", FI, 0},
    {25, "Filename_Long", "Filename_Long", FI, 0},
    {26, "File_Size_Bytes", "File_Size_Bytes", FI, 0},
    {27, "File_Size_K", "File_Size_K", FI, 0},
    {28, "File_Size_MB", "File_Size_MB", FI, 0},
    {29, "Has_Expire_Info", "Has_Expire_Info", EI, 0},
    {30, "Expire_Count", "Expire_Count", EI, 0},
    {31, "Expire_Based_On", "Expire_Based_On", EI, 0},
    {32, "Expire_Other_Info", "Expire_Other_Info", EI, 100},
    {33, "Expire_Month", "Expire_Month", EI, 0},
    {34, "Expire_Day", "Expire_Day", EI, 0},
    {35, "Expire_Year", "Expire_Year", EI, 0},
    {36, "Application_Info_URL", "Application_Info_URL", AU, 0},
    {37, "Application_Order_URL", "Application_Order_URL", AU, 0},
    {38, "Application_Screenshot_URL", "Application_Screenshot_URL", AU, 0},
    {39, "Application_Icon_URL", "Application_Icon_URL", AU, 0},
    {40, "Application_XML_File_URL", "Application_XML_File_URL", AU, 0},
    {41, "Primary_Download_URL", "Primary_Download_URL", DU, 0},
    {42, "Secondary_Download_URL", "Secondary_Download_URL", DU, 0},
    {43, "Additional_Download_URL_1", "Additional_Download_URL_1", DU, 0},
    {44, "Additional_Download_URL_2", "Additional_Download_URL_2", DU, 0},
    {45, "Distribution_Permissions", "Distribution_Permissions", PE, 0},
    {46, "EULA", "EULA", PE, 0},
    {47, "Program_Category_Class", "Program_Category_Class", PI, 0},
};
// The loops over 1 to FieldCount and the size of m_nodes rely on this count. It does not check the
// index values, so a new row also needs an index within 1 to FieldCount that matches its position.
static_assert(std::size(kFields) == TXMLProgram::FieldCount);

// The fields a new document holds, in file order; 0 stands for the English
// description group. The compatibility fields 17, 19 to 25 are only read.
constexpr int kEnglishDescriptions = 0;
// The order here is the element order of a new document, which is why 47 stands beside 16 instead
// of at the end. Every nonzero entry must exist in kFields, since GetTemplate dereferences the
// lookup without a test.
constexpr int kTemplateLayout[] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 47, 18,
    26, 27, 28, 29, 30, 31, 32, 33, 34, 35, kEnglishDescriptions,
    36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
};

struct DescriptionDef
{
    const char *name;
    int maxLength;
};
// The order of these rows is the order of DescriptionNames, and so that of the template's
// description elements and of the validation results within a language.
constexpr DescriptionDef kDescriptions[] = {
    {"Keywords", 250},      {"Char_Desc_45", 45},   {"Char_Desc_80", 80},
    {"Char_Desc_250", 250}, {"Char_Desc_450", 450}, {"Char_Desc_2000", 2000},
};

// The closing ">" is part of the pattern but "<" is not, so one replacement catches both the start
// tag and the end tag, and a longer name that merely begins this way is left alone.
const QByteArray OutdatedADDS = QByteArrayLiteral("ADDS_BASIC_$FEE>");
const QByteArray RepairedADDS = QByteArrayLiteral("ADDS_BASIC_USDFEE>");

// A control can carry the description tag without being an editor. ReadControl and WriteControl
// both ask here, so such a control is neither stored nor filled.
bool isDescriptionEdit(const FieldControl &control)
{
    return control.tag() == TXMLProgram::DescriptionTag
        && (control.kind() == FieldControl::Kind::LineEdit
            || control.kind() == FieldControl::Kind::Memo);
}

} // namespace

std::span<const FieldDef> TXMLProgram::Fields()
{
    return kFields;
}

// The list is built on the first call and kept for the life of the process, so the returned
// reference stays valid.
const QStringList &TXMLProgram::DescriptionNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const DescriptionDef &d : kDescriptions)
            list << QLatin1String(d.name);
        return list;
    }();
    return names;
}

int TXMLProgram::DescriptionMaxLength(const QString &descriptionName)
{
    for (const DescriptionDef &d : kDescriptions) {
        if (descriptionName == QLatin1String(d.name))
            return d.maxLength;
    }
    return 0;
}

void TXMLProgram::AssignNodes()
{
    // The handles of a previous document are dropped first. If the check below raises, every field
    // is null and the accessors treat it as absent, rather than reaching into the old tree.
    m_nodes.fill(XmlNode());
    const XmlNode root = XMLDocument().documentElement();
    if (!root || !root.firstChildElement(ProgramInfo))
        throw VantrelError(Msg::ProgramInfoNotFound);
    for (const FieldDef &field : kFields)
        m_nodes[field.index] = FieldTable::resolve(root, field);
}

QString TXMLProgram::GetTemplate() const
{
    // The same for every program document: built once.
    static const QString text = [this] {
        QStringList paths;
        for (int index : kTemplateLayout) {
            if (index == kEnglishDescriptions) {
                for (const QString &name : DescriptionNames())
                    paths << ProgramDescriptions + QLatin1Char('/') + English + QLatin1Char('/') + name;
            } else {
                // For field 2 the table yields the parent Program_Info and the element
                // Program_Name; the descriptions above get paths such as
                // Program_Descriptions/English/Keywords.
                paths << FieldTable::elementPath(*FieldTable::byIndex(kFields, index));
            }
        }
        return FieldTable::buildTemplate(GetRootName(), FieldTable::appVerInfoText(), paths);
    }();
    return text;
}

QString TXMLProgram::GetEncoding() const
{
    return QStringLiteral("UTF-8");
}

int TXMLProgram::FieldIndex(const QString &fieldName) const
{
    return FieldTable::indexOfName(kFields, fieldName);
}

QString TXMLProgram::GetRootName() const
{
    return QStringLiteral("VANTREL_PML");
}

void TXMLProgram::ReadControl(FieldControl &control)
{
    const int tag = control.tag();
    // This test has to precede the range check: 888 lies above FieldCount and would otherwise be
    // dropped there.
    if (tag == DescriptionTag) {
        if (isDescriptionEdit(control))
            SetNodeText(DescriptionPath(control.name()), control.text());
        return;
    }
    if (tag > FieldCount)
        return;

    // The base class stores the control's own value first. The category branch below depends on
    // that order, because for anything but a combo box it reads field 47 back from the document.
    TXMLStorageFile::ReadControl(control);
    // Fields 27 and 28 follow the byte size: "5,242,880" stores "5120" and "5.00". A size that
    // gives no positive number empties both, so no stale sizes remain.
    if (tag == FileSizeTag && control.kind() == FieldControl::Kind::LineEdit) {
        const auto [kibibytes, mebibytes] = DerivedFileSizes(control.text());
        SetFieldValue(27, kibibytes);
        SetFieldValue(28, mebibytes);
    } else if (tag == CategoryClassTag) {
        const QString categoryClass = control.kind() == FieldControl::Kind::ComboBox
                                          ? ControlBinding::ComboValue(control)
                                          : GetFieldValue(CategoryClassTag);
        // The specific category is derived from the class on each read, so whatever field 16 held
        // before is overwritten.
        SetFieldValue(16, Vocabularies::SpecificCategoryOf(categoryClass));
    }
}

void TXMLProgram::WriteControl(FieldControl &control)
{
    const int tag = control.tag();
    if (tag == DescriptionTag) {
        if (isDescriptionEdit(control))
            control.setText(GetNodeText(DescriptionPath(control.name())));
        return;
    }
    if (tag > FieldCount)
        return;
    TXMLStorageFile::WriteControl(control);
}

QString TXMLProgram::GetFieldValue(int index) const
{
    // Index 0 and numbers outside the table give an empty text, and so does a field whose element
    // the loaded document lacks. Callers cannot tell a missing element from an empty one.
    if (index < 1 || index > FieldCount || !m_nodes[index])
        return {};
    return FieldTable::toControlText(m_nodes[index].text());
}

void TXMLProgram::SetFieldValue(int index, const QString &value)
{
    // A value for an element the document lacks is dropped silently. Unlike SetNodeText, this
    // method creates nothing.
    if (index < 1 || index > FieldCount || !m_nodes[index])
        return;
    m_nodes[index].setText(FieldTable::toDocumentText(value));
}

void TXMLProgram::LoadFromFile(const QString &fileName)
{
    // The repair changes the file on disk, so it must run before the base class parses it.
    // Declining raises before that load starts, which leaves the document already held in this
    // object as it was.
    if (!FixOutdatedADDS(fileName, m_repairAnswer))
        throw ProgramLoadDeclined();
    TXMLStorageFile::LoadFromFile(fileName);
    // This needs the parsed tree. The renamed elements are descriptions, which m_nodes does not
    // hold, so the handles set by AssignNodes remain good.
    NormalizeDescriptionNames();
}

QString TXMLProgram::DescriptionPath(const QString &controlName)
{
    const QString prefix = ProgramDescriptions + QLatin1Char('/');
    // A bare element name belongs to English, the one language whose controls need no prefix.
    if (DescriptionNames().contains(controlName))
        return prefix + English + QLatin1Char('/') + controlName;

    // The language is everything before the "x" that precedes the element
    // name, so a language whose own name holds an "x" stays whole.
    for (const QString &name : DescriptionNames()) {
        // For "LuxembourgishxChar_Desc_45" this is 26 - 12 - 1 = 13. Position 13 holds the
        // separating "x", and the 13 characters before it are the language, its own "x" included.
        // A result of 0 or less means there is no language part.
        const qsizetype language = controlName.size() - name.size() - 1; // the length before "x" + name
        if (language > 0 && controlName.endsWith(name) && controlName.at(language) == QLatin1Char('x'))
            return prefix + controlName.left(language) + QLatin1Char('/') + name;
    }
    // An element name outside the known six is split at the last "x", so "GermanxNotes" gives
    // German/Notes. A leading "x" does not count as a separator, as the language would be empty.
    const qsizetype x = controlName.lastIndexOf(QLatin1Char('x'));
    if (x > 0)
        return prefix + controlName.left(x) + QLatin1Char('/') + controlName.mid(x + 1);
    return prefix + English + QLatin1Char('/') + controlName;
}

// True means that loading may go on, whether the file was repaired, needed no repair or could not
// be read. Only a declined repair gives false, and a failed write raises.
bool TXMLProgram::FixOutdatedADDS(const QString &fileName, std::optional<UserDialogs::Answer> answer)
{
    // A file that cannot be read is left to the load, which says why.
    QByteArray bytes;
    QString error;
    if (!InputLimits::readFile(fileName, &bytes, &error))
        return true;
    if (!bytes.contains(OutdatedADDS))
        return true;

    // The outdated tag holds a "$", which no XML parser accepts in a name.
    if (answer)
        userDialogs().answeredInAdvance(Msg::ProgramOutdatedADDS, *answer);
    else
        answer = userDialogs().askOkCancel(Msg::ProgramOutdatedADDS);
    // Nothing has been written up to this point, so declining leaves the file untouched.
    if (*answer != UserDialogs::Answer::Ok)
        return false;

    // All occurrences are replaced in the raw bytes, without parsing, and the result goes back to
    // the same file because the load that follows reads it from there.
    bytes.replace(OutdatedADDS, RepairedADDS);
    if (!AtomicFile::write(fileName, bytes, AtomicFile::Access::Keep, &error))
        throw VantrelError(Msg::ProgramADDSWriteFailed.arg(fileName, error));
    return true;
}

void TXMLProgram::NormalizeDescriptionNames()
{
    const XmlNode root = XMLDocument().documentElement();
    XmlNode descriptions = root ? root.firstChildElement(ProgramDescriptions) : XmlNode();
    // A file without the description group fails to load here, after the parse itself has
    // succeeded.
    if (!descriptions)
        throw VantrelError(Msg::ProgramDescriptionsNotFound);

    for (XmlNode language = descriptions.firstChild(); language; language = language.nextSibling()) {
        if (!language.isElement())
            continue;
        // The prefix comes from the enclosing element: within German it is "German_", so
        // German_Keywords becomes Keywords, while a French_Keywords found there keeps its name.
        const QString prefix = language.name() + QLatin1Char('_');
        // Walking by index is safe although the loop edits the list: the new element is inserted
        // at position i and the old one then removed, so the count and the positions of later
        // siblings are unchanged. Following nextSibling from the removed element would not be.
        for (int i = 0; i < language.childCount(); ++i) {
            const XmlNode old = language.child(i);
            if (!old.isElement() || !old.name().startsWith(prefix))
                continue;
            const QString name = old.name().mid(prefix.size());
            if (!XmlDom::isValidElementName(name))
                continue; // "German_" alone, say: no name to give it
            // Like every text access, an old element with child elements
            // fails the load with the DOM's message.
            const QString text = old.text();
            XmlNode renamed = language.insertChildElementBefore(old, name);
            renamed.setText(text);
            language.removeChild(old);
        }
    }
}

std::pair<QString, QString> TXMLProgram::DerivedFileSizes(const QString &sizeBytes)
{
    QString digits = sizeBytes;
    // Both characters count as thousands separators, never as a decimal point: "1.572.864" and
    // "1,572,864" both read as 1572864, and "1.5" reads as 15.
    digits.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    bool ok = false;
    // 64 bits: distributions over 2 GiB are common and the size is filled from files.
    const qlonglong bytes = digits.trimmed().toLongLong(&ok);
    // Text that is no number, a value beyond 64 bits, zero and negative sizes all end here with
    // two empty texts.
    if (!ok || bytes <= 0)
        return {};
    // The division rounds down, so 1535 bytes give 1. The lower bound keeps a file under 1024
    // bytes from showing as 0.
    const qlonglong kibibytes = std::max<qlonglong>(bytes / 1024, 1);
    // 1572864 bytes give "1.50". Without the lower bound a file of 1536 bytes would print as
    // "0.00" instead of "0.01".
    const double mebibytes = std::max(0.01, double(bytes) / 1024.0 / 1024.0);
    return {QString::number(kibibytes), QString::number(mebibytes, 'f', 2)};
}

void TXMLProgram::StoreExtension(ProgramExtensionPage &page)
{
    // The page does the copying, since it knows its form; the document only passes itself in.
    page.storeInto(*this);
}

void TXMLProgram::LoadExtension(ProgramExtensionPage &page) const
{
    page.loadFrom(*this);
}

void TXMLProgram::Validate(FieldValidator &validator, ValidationErrors &errors) const
{
    QString documentation;
    // Testing starts at 2, so Company_Name is never validated here.
    for (int index = 2; index <= FieldCount; ++index) {
        if (!ValidateFieldAt(index, validator, documentation))
            errors.Add(QLatin1String(FieldTable::byIndex(kFields, index)->name), documentation);
    }

    const XmlNode root = XMLDocument().documentElement();
    const XmlNode descriptions = root ? root.firstChildElement(ProgramDescriptions) : XmlNode();
    // A document without descriptions adds no errors for them, although LoadFromFile would have
    // refused such a file.
    if (!descriptions)
        return;
    for (XmlNode language = descriptions.firstChild(); language; language = language.nextSibling()) {
        if (!language.isElement())
            continue;
        // All six names are tested for each language present, so an element missing from German is
        // judged as an empty text and can be reported as "German/Keywords".
        for (const QString &name : DescriptionNames()) {
            if (!validateDescription(language, name, validator, documentation))
                errors.Add(language.name() + QLatin1Char('/') + name, documentation);
        }
    }
}

bool TXMLProgram::ValidateFieldAt(int index, FieldValidator &validator, QString &documentation) const
{
    documentation.clear();
    if (index < 2 || index > FieldCount)
        return true;
    const QString name = QLatin1String(FieldTable::byIndex(kFields, index)->name);
    // The validator gets the text as the document stores it, not the CR LF form GetFieldValue
    // returns. A missing element is tested as an empty value.
    const QString value = m_nodes[index] ? m_nodes[index].text() : QString();
    return validator.ValidateField(ProgramInfo, name, value, documentation);
}

bool TXMLProgram::ValidateDescription(const QString &language, const QString &name, FieldValidator &validator,
                                      QString &documentation) const
{
    documentation.clear();
    const XmlNode root = XMLDocument().documentElement();
    const XmlNode descriptions = root ? root.firstChildElement(ProgramDescriptions) : XmlNode();
    const XmlNode element = descriptions ? descriptions.firstChildElement(language) : XmlNode();
    // Only a missing language passes unseen. If the language exists but lacks the named element,
    // the test still runs, on an empty text.
    return !element || validateDescription(element, name, validator, documentation);
}

bool TXMLProgram::validateDescription(const XmlNode &language, const QString &name, FieldValidator &validator,
                                      QString &documentation)
{
    const XmlNode element = language.firstChildElement(name);
    const QString value = element ? element.text() : QString();
    // The section passed is Program_Info even though the element lies under Program_Descriptions,
    // so the validator has to know the description names under that section.
    return validator.ValidateField(ProgramInfo, name, value, documentation);
}
