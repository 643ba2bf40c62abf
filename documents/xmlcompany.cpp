// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/xmlcompany.h"

#include "documents/fieldvalidator.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

namespace {

// Used both as the group looked up under the root and as the section name for the validator. The
// table below spells the same name in its paths, so a change has to be made in both.
const QString CompanyInfo = QStringLiteral("Company_Info");

// Index order; the element name is also the field name.
constexpr FieldDef kFields[] = {
    {1, "Company_Name", "Company_Name", "Company_Info", 40},
    {2, "Address_1", "Address_1", "Company_Info", 40},
    {3, "Address_2", "Address_2", "Company_Info", 40},
    {4, "City_Town", "City_Town", "Company_Info", 40},
    {5, "Zip_Postal_Code", "Zip_Postal_Code", "Company_Info", 20},
    {6, "Country", "Country", "Company_Info", 40},
    {7, "Company_WebSite_URL", "Company_WebSite_URL", "Company_Info", 70},
    {8, "State_Province", "State_Province", "Company_Info", 30},
    {9, "Author_First_Name", "Author_First_Name", "Company_Info/Contact_Info", 30},
    {10, "Author_Last_Name", "Author_Last_Name", "Company_Info/Contact_Info", 30},
    {11, "Author_Email", "Author_Email", "Company_Info/Contact_Info", 72},
    {12, "Contact_First_Name", "Contact_First_Name", "Company_Info/Contact_Info", 30},
    {13, "Contact_Last_Name", "Contact_Last_Name", "Company_Info/Contact_Info", 30},
    {14, "Contact_Email", "Contact_Email", "Company_Info/Contact_Info", 72},
    {15, "Sales_Email", "Sales_Email", "Company_Info/Support_Info", 72},
    {16, "Support_Email", "Support_Email", "Company_Info/Support_Info", 72},
    {17, "General_Email", "General_Email", "Company_Info/Support_Info", 72},
    {18, "Sales_Phone", "Sales_Phone", "Company_Info/Support_Info", 40},
    {19, "Support_Phone", "Support_Phone", "Company_Info/Support_Info", 40},
    {20, "General_Phone", "General_Phone", "Company_Info/Support_Info", 40},
    {21, "Fax_Phone", "Fax_Phone", "Company_Info/Support_Info", 40},
};
// Checks only the number of rows. The indexes must also run from 1 to 21 without repeats, since
// AssignNodes uses them to address m_nodes: a repeated one would leave another slot null.
static_assert(std::size(kFields) == TXMLCompany::FieldCount);

// The order of the fields in a file: State_Province stands before the postal code.
constexpr int kFileOrder[] = {1, 2, 3, 4, 8, 5, 6, 7, 9, 10, 11, 12, 13, 14,
                              15, 16, 17, 18, 19, 20, 21};
// Again only the count is checked. If one index stood here twice, another would be lacking, and
// its field would not appear in the template.
static_assert(std::size(kFileOrder) == TXMLCompany::FieldCount);

} // namespace

std::span<const FieldDef> TXMLCompany::Fields()
{
    return kFields;
}

// Binds every field to its element in the current document. It has to run again whenever the
// document is replaced, because the slots refer to nodes of that document's tree.
void TXMLCompany::AssignNodes()
{
    // Cleared first, so that after the exception below no slot still refers to a node of an
    // earlier document.
    m_nodes.fill(XmlNode());
    const XmlNode root = XMLDocument().documentElement();
    if (!root || !root.firstChildElement(CompanyInfo))
        throw VantrelError(Msg::CompanyInfoNotFound);
    for (const FieldDef &field : kFields)
        m_nodes[field.index] = FieldTable::resolve(root, field);
}

QString TXMLCompany::GetTemplate() const
{
    // The same for every company document: built once.
    static const QString text = [this] {
        // Paths are gathered in file order and not in index order, which puts State_Province (8)
        // ahead of Zip_Postal_Code (5). The captured this serves only the first call; later
        // objects get the stored text.
        QStringList paths;
        for (int index : kFileOrder)
            paths << FieldTable::elementPath(*FieldTable::byIndex(kFields, index));
        return FieldTable::buildTemplate(GetRootName(), FieldTable::appVerInfoText(), paths);
    }();
    return text;
}

QString TXMLCompany::GetEncoding() const
{
    return QStringLiteral("UTF-8");
}

int TXMLCompany::FieldIndex(const QString &fieldName) const
{
    return FieldTable::indexOfName(kFields, fieldName);
}

QString TXMLCompany::GetRootName() const
{
    return QStringLiteral("VANTREL_CML");
}

QString TXMLCompany::GetFieldValue(int index) const
{
    // A field without an element reads as empty, just like an index out of range, so callers
    // cannot tell the cases apart. An element with nested content makes text() throw.
    if (index < 1 || index > FieldCount || !m_nodes[index])
        return {};
    return FieldTable::toControlText(m_nodes[index].text());
}

void TXMLCompany::SetFieldValue(int index, const QString &value)
{
    // A value for a missing element is dropped silently; nothing is created here.
    if (index < 1 || index > FieldCount || !m_nodes[index])
        return;
    m_nodes[index].setText(FieldTable::toDocumentText(value));
}

void TXMLCompany::Validate(FieldValidator &validator, ValidationErrors &errors) const
{
    QString documentation;
    // Starts at 1 because slot 0 is unused. One documentation string serves all rounds, as
    // ValidateFieldAt clears it before each test.
    for (int index = 1; index <= FieldCount; ++index) {
        if (!ValidateFieldAt(index, validator, documentation))
            errors.Add(QLatin1String(FieldTable::byIndex(kFields, index)->element), documentation);
    }
}

bool TXMLCompany::ValidateFieldAt(int index, FieldValidator &validator, QString &documentation) const
{
    documentation.clear();
    if (index < 1 || index > FieldCount)
        return true;
    const QString name = QLatin1String(FieldTable::byIndex(kFields, index)->element);
    // A missing element is tested as an empty value, so rules on required fields still apply to
    // it. The validator gets the text as the document holds it, without the toControlText
    // conversion of GetFieldValue.
    const QString value = m_nodes[index] ? m_nodes[index].text() : QString();
    // Fields in Contact_Info and Support_Info are tested under the section "Company_Info" too.
    return validator.ValidateField(CompanyInfo, name, value, documentation);
}
