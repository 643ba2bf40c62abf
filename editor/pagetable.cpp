/*
 * Answers questions about the editor's pages from one constant table, kPages, which holds a row
 * per page and an entry per field control. A control's name and input limit come from the company
 * or program field table through its tag, and its choices from a vocabulary or from the caller's
 * language items. The Descriptions row is empty because its controls depend on the language tabs;
 * descriptionFields() builds them for one tab at a time. textFields() draws on both sources and
 * reduces them to names and languages. Nothing here keeps state between calls: each list is built
 * afresh.
 */
#include "editor/pagetable.h"

#include "documents/languagelist.h"
#include "documents/vocabularies.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"

namespace PageTable {
namespace {

using Kind = FieldControl::Kind;

/// Which document's field table gives a control its name and limit.
enum class Table { Company, Program, None };

/// The vocabulary whose items a list control offers.
enum class Items { None, ProgramTypes, ReleaseStatuses, InstallSupport, CurrencyCodes, CategoryClasses,
                   OperatingSystems, Languages, ExpireBases, SpecificCategories };

/// One field control of a page: the field it shows (by Tag) and how. The
/// control bears the field's name unless another is given.
struct ControlDef
{
    // Index into the field table the page names. Where the page has no table it finds nothing, so
    // the Build Options controls all carry 0.
    int tag;
    Kind kind;
    Items items = Items::None;
    // Wins over the field table's name. A control on a page without a table needs it, or its name
    // comes out empty.
    const char *name = nullptr;
    bool checkBox = false; // a date picker's check box
};

// One row of kPages. The table applies to the whole row, so a page takes its tags from the company
// fields or the program fields, not from both.
struct PageDef
{
    EditorPage page;
    const char *name;
    Table table;
    // An initializer_list only refers to its elements. They last here because kPages is a constant
    // at namespace scope; a list assigned from a temporary would be left dangling.
    std::initializer_list<ControlDef> controls;
};

// The pages in tab order and their controls in form order.
const PageDef kPages[] = {
    {EditorPage::CompanyInfo, "tsCompanyInfo", Table::Company,
     {{1, Kind::LineEdit},  {2, Kind::LineEdit},  {3, Kind::LineEdit},  {4, Kind::LineEdit},  {8, Kind::LineEdit},
      {5, Kind::LineEdit},  {6, Kind::LineEdit},  {7, Kind::LineEdit},  {9, Kind::LineEdit},  {10, Kind::LineEdit},
      {11, Kind::LineEdit}, {12, Kind::LineEdit}, {13, Kind::LineEdit}, {14, Kind::LineEdit}, {17, Kind::LineEdit},
      {20, Kind::LineEdit}, {16, Kind::LineEdit}, {19, Kind::LineEdit}, {15, Kind::LineEdit}, {18, Kind::LineEdit},
      {21, Kind::LineEdit}}},
    {EditorPage::ProgramInfo, "tsProgramInfo", Table::Program,
     {{2, Kind::LineEdit},
      {3, Kind::LineEdit},
      {4, Kind::DatePicker, Items::None, "Program_Release_Date"},
      {10, Kind::ComboBox, Items::ProgramTypes},
      {11, Kind::ComboBox, Items::ReleaseStatuses},
      {7, Kind::LineEdit},
      {8, Kind::ComboBox, Items::CurrencyCodes},
      {9, Kind::LineEdit},
      {12, Kind::ComboBox, Items::InstallSupport},
      {47, Kind::ComboBox, Items::CategoryClasses, "Program_Main_Category"},
      {15, Kind::LineEdit},
      {18, Kind::LineEdit},
      {26, Kind::LineEdit},
      {29, Kind::CheckBox},
      {30, Kind::LineEdit},
      {33, Kind::DatePicker, Items::None, "Expire_Date", true},
      {32, Kind::LineEdit},
      {31, Kind::RadioGroup, Items::ExpireBases},
      {14, Kind::CheckList, Items::Languages},
      {13, Kind::CheckList, Items::OperatingSystems}}},
    {EditorPage::Descriptions, "tsDescriptions", Table::None, {}},
    {EditorPage::WebInfo, "tsWebInfo", Table::Program,
     {{36, Kind::LineEdit}, {37, Kind::LineEdit}, {38, Kind::LineEdit}, {39, Kind::LineEdit}, {40, Kind::LineEdit},
      {41, Kind::LineEdit}, {42, Kind::LineEdit}, {43, Kind::LineEdit}, {44, Kind::LineEdit}}},
    {EditorPage::Permissions, "tsPermissions", Table::Program, {{45, Kind::Memo}, {46, Kind::Memo}}},
    {EditorPage::BuildOptions, "tsBuildOptions", Table::None,
     {{0, Kind::LineEdit, Items::None, "editBuildKEP"},
      {0, Kind::LineEdit, Items::None, "editBuildPFX"},
      {0, Kind::LineEdit, Items::None, "editBuildPwd"},
      {0, Kind::LineEdit, Items::None, "editBuildKeyURI"},
      {0, Kind::LineEdit, Items::None, "editBuildChain"},
      {0, Kind::CheckBox, Items::None, "chkBuildSha256"}}},
    {EditorPage::Compatibility, "tsCompatibility", Table::Program,
     {{16, Kind::ComboBox, Items::SpecificCategories},
      {17, Kind::LineEdit},
      {22, Kind::LineEdit},
      {23, Kind::LineEdit},
      {24, Kind::LineEdit},
      {25, Kind::LineEdit},
      {19, Kind::CheckBox},
      {20, Kind::CheckBox},
      {21, Kind::CheckBox}}},
};

// The kinds of the six description fields of a language tab, in form order.
constexpr Kind kDescriptionKinds[] = {Kind::LineEdit, Kind::LineEdit, Kind::LineEdit,
                                      Kind::Memo,     Kind::Memo,     Kind::Memo};

// Uses the enumerator's value as the row number, so the rows of kPages must follow the order of
// EditorPage: WebInfo has the value 3 and is the fourth row. A page added to one must go to the
// same place in the other.
const PageDef &defOf(EditorPage page)
{
    return kPages[std::size_t(page)];
}

// Languages is the one case answered from the caller's list; the others come from the
// vocabularies. Without a default branch, a compiler can warn when a new enumerator has no case.
QStringList itemsOf(Items items, const QStringList &languageItems)
{
    switch (items) {
    case Items::ProgramTypes: return Vocabularies::ProgramTypes();
    case Items::ReleaseStatuses: return Vocabularies::ReleaseStatuses();
    case Items::InstallSupport: return Vocabularies::InstallSupportKinds();
    case Items::CurrencyCodes: return Vocabularies::CurrencyCodes();
    case Items::CategoryClasses: return Vocabularies::CategoryClasses();
    case Items::OperatingSystems: return Vocabularies::OperatingSystems();
    case Items::Languages: return languageItems;
    case Items::ExpireBases: return Vocabularies::ExpireBases();
    case Items::SpecificCategories: return Vocabularies::SpecificCategories();
    case Items::None: break;
    }
    return {};
}

// Gives null for a page without a table, so callers test the result before they read a name or
// limit.
const FieldDef *fieldOf(Table table, int tag)
{
    switch (table) {
    case Table::Company: return FieldTable::byIndex(TXMLCompany::Fields(), tag);
    case Table::Program: return FieldTable::byIndex(TXMLProgram::Fields(), tag);
    case Table::None: break;
    }
    return nullptr;
}

// Tag 4 of the program page is named "Program_Release_Date" by its entry, with no lookup; tag 2
// there has no name of its own and takes the one in the program field table.
QString nameOf(const ControlDef &def, Table table)
{
    if (def.name)
        return QLatin1String(def.name);
    const FieldDef *field = fieldOf(table, def.tag);
    return QLatin1String(field ? field->name : "");
}

// Decides what textFields() passes on from the table: combo boxes, date pickers, check lists and
// the other kinds drop out.
bool isText(Kind kind)
{
    return kind == Kind::LineEdit || kind == Kind::Memo;
}

} // namespace

QList<EditorPage> pages()
{
    QList<EditorPage> list;
    for (const PageDef &def : kPages)
        list << def.page;
    return list;
}

QString name(EditorPage page)
{
    return QLatin1String(defOf(page).name);
}

QList<Control> controls(EditorPage page, const QStringList &languageItems)
{
    const PageDef &def = defOf(page);
    QList<Control> list;
    for (const ControlDef &control : def.controls) {
        const FieldDef *field = fieldOf(def.table, control.tag);
        // Only single-line edits take the field's limit. The two memos of the Permissions page
        // report 0, and so do the Build Options edits, which have no field.
        const int limit = field && control.kind == Kind::LineEdit ? field->maxLength : 0;
        list.append({nameOf(control, def.table), control.tag, control.kind, itemsOf(control.items, languageItems),
                     limit, control.checkBox});
    }
    return list;
}

// All the fields share one tag, so only the name tells them apart. The limit is looked up by the
// plain English name, before any tab prefix, and for memos too.
QList<Control> descriptionFields(const QString &tabName)
{
    const QStringList &names = TXMLProgram::DescriptionNames();
    const bool english = tabName == LanguageList::english();
    QList<Control> list;
    // The index also picks the kind, so DescriptionNames() must not hold more names than
    // kDescriptionKinds has entries, which is six.
    for (qsizetype i = 0; i < names.size(); ++i)
        list.append({english ? names.at(i) : tabName + u'x' + names.at(i), TXMLProgram::DescriptionTag,
                     kDescriptionKinds[i], {}, TXMLProgram::DescriptionMaxLength(names.at(i)), false});
    return list;
}

// Filters by page and not by table: Descriptions has Table::None just like Build Options, yet has
// to stay in the list.
QList<EditorPage> documentPages()
{
    QList<EditorPage> list;
    for (const PageDef &def : kPages)
        if (def.page != EditorPage::BuildOptions && def.page != EditorPage::Compatibility)
            list << def.page;
    return list;
}

QList<TextField> textFields(EditorPage page, const QStringList &languageTabs)
{
    QList<TextField> fields;
    // The table row of this page has no controls, so the loop further down would find nothing. No
    // isText() test is needed here, as description fields are line edits or memos. With six fields
    // per tab, two tabs give twelve entries.
    if (page == EditorPage::Descriptions) {
        for (const QString &tab : languageTabs) {
            const QString language = tab == LanguageList::english() ? QString() : tab;
            for (const Control &field : descriptionFields(tab))
                fields.append({field.name, language});
        }
        return fields;
    }
    const PageDef &def = defOf(page);
    // On Build Options the check box fails isText() and the key URI fails the name test. Tags
    // could not single it out, as they are all 0 there, so the name in kPages must stay equal to
    // BuildKeyUriField.
    for (const ControlDef &control : def.controls) {
        // A key's URI is an address with escapes, no words to check.
        if (isText(control.kind) && nameOf(control, def.table) != BuildKeyUriField)
            fields.append({nameOf(control, def.table), QString()});
    }
    return fields;
}

} // namespace PageTable
