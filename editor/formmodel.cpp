#include "editor/formmodel.h"

#include "documents/vocabularies.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"

#include <QDate>

#include <functional>

namespace {

using Kind = FieldControl::Kind;
using Page = FormModel::Page;

/// Which document's field table gives a control its limit.
enum class Table { Company, Program, None };

/// The vocabulary whose items a list control offers.
enum class Items { None, ProgramTypes, ReleaseStatuses, InstallSupport, CurrencyCodes, CategoryClasses,
                   OperatingSystems, Languages, ExpireBases, SpecificCategories };

/// One field control of a page: the field it shows (by Tag) and how. The
/// control bears the field's name unless another is given.
struct ControlDef
{
    int tag;
    Kind kind;
    Items items = Items::None;
    const char *name = nullptr;
    bool checkBox = false; // a date picker's check box
};

struct PageDef
{
    Page page;
    const char *name;
    Table table;
    std::initializer_list<ControlDef> controls;
};

// The pages in tab order and their controls in form order.
const PageDef kPages[] = {
    {Page::CompanyInfo, "tsCompanyInfo", Table::Company,
     {{1, Kind::LineEdit},  {2, Kind::LineEdit},  {3, Kind::LineEdit},  {4, Kind::LineEdit},  {8, Kind::LineEdit},
      {5, Kind::LineEdit},  {6, Kind::LineEdit},  {7, Kind::LineEdit},  {9, Kind::LineEdit},  {10, Kind::LineEdit},
      {11, Kind::LineEdit}, {12, Kind::LineEdit}, {13, Kind::LineEdit}, {14, Kind::LineEdit}, {17, Kind::LineEdit},
      {20, Kind::LineEdit}, {16, Kind::LineEdit}, {19, Kind::LineEdit}, {15, Kind::LineEdit}, {18, Kind::LineEdit},
      {21, Kind::LineEdit}}},
    {Page::ProgramInfo, "tsProgramInfo", Table::Program,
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
    {Page::Descriptions, "tsDescriptions", Table::None, {}},
    {Page::WebInfo, "tsWebInfo", Table::Program,
     {{36, Kind::LineEdit}, {37, Kind::LineEdit}, {38, Kind::LineEdit}, {39, Kind::LineEdit}, {40, Kind::LineEdit},
      {41, Kind::LineEdit}, {42, Kind::LineEdit}, {43, Kind::LineEdit}, {44, Kind::LineEdit}}},
    {Page::Permissions, "tsPermissions", Table::Program, {{45, Kind::Memo}, {46, Kind::Memo}}},
    {Page::BuildOptions, "tsBuildOptions", Table::None,
     {{0, Kind::LineEdit, Items::None, "editBuildKEP"},
      {0, Kind::LineEdit, Items::None, "editBuildPFX"},
      {0, Kind::LineEdit, Items::None, "editBuildPwd"}}},
    {Page::Compatibility, "tsCompatibility", Table::Program,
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

const QString DescriptionTabsName = QStringLiteral("DescriptionPageControl");
const QString ConfigureTabName = QStringLiteral("tsLanguages");
const QString English = QStringLiteral("English");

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

const FieldDef *fieldOf(Table table, int tag)
{
    switch (table) {
    case Table::Company: return FieldTable::byIndex(TXMLCompany::Fields(), tag);
    case Table::Program: return FieldTable::byIndex(TXMLProgram::Fields(), tag);
    case Table::None: break;
    }
    return nullptr;
}

std::unique_ptr<FormControl> makeControl(const ControlDef &def, Table table, const QStringList &languageItems)
{
    const FieldDef *field = fieldOf(table, def.tag);
    const QString name = def.name ? QLatin1String(def.name) : QLatin1String(field ? field->name : "");
    auto control = std::make_unique<FormControl>(def.kind, name, def.tag);
    if (field && def.kind == Kind::LineEdit)
        control->setLimit(field->maxLength);
    control->setItems(itemsOf(def.items, languageItems));
    control->setHasCheckBox(def.checkBox);
    return control;
}

/// The state of a control when the window has started and loaded nothing.
void setStartValue(FormControl &control, const QDate &today)
{
    if (control.kind() == Kind::DatePicker)
        control.setDate(today);
    else if (control.kind() == Kind::RadioGroup)
        control.setSelectedIndex(0); // "Days"
}

} // namespace

/// An extension page without a window: its form and its include box.
class FormModel::ExtensionPage : public ExtensionPageState
{
public:
    explicit ExtensionPage(std::unique_ptr<TKEPExtension> extension)
        : m_form(std::make_unique<ExtensionForm>(std::move(extension)))
    {
    }
    ExtensionForm &form() const override { return *m_form; }
    bool included() const override { return m_included; }
    void setIncluded(bool included) override { m_included = included; }
    void reset() override
    {
        m_form->reset();
        m_included = true;
    }

private:
    std::unique_ptr<ExtensionForm> m_form;
    bool m_included = true;
};

FormModel::FormModel(const QStringList &languageItems)
    : m_root(std::make_unique<FormControl>(Kind::Other, QStringLiteral("frmMain")))
{
    const QDate today = QDate::currentDate();
    for (const PageDef &def : kPages) {
        FormControl &page = m_root->add(std::make_unique<FormControl>(Kind::Other, QLatin1String(def.name)));
        for (const ControlDef &controlDef : def.controls)
            setStartValue(page.add(makeControl(controlDef, def.table, languageItems)), today);
    }
    FormControl &tabs = page(Page::Descriptions).add(std::make_unique<FormControl>(Kind::Other, DescriptionTabsName));
    addDescriptionFields(tabs.add(std::make_unique<FormControl>(Kind::Other, QStringLiteral("tsEnglish"))), English);
    tabs.add(std::make_unique<FormControl>(Kind::Other, ConfigureTabName));
}

FormModel::~FormModel() = default;

FormControl &FormModel::page(Page page) const
{
    return *m_root->children().at(std::size_t(page));
}

QList<FormModel::Page> FormModel::pages()
{
    QList<Page> list;
    for (const PageDef &def : kPages)
        list << def.page;
    return list;
}

QList<FormModel::TextField> FormModel::textFields() const
{
    QList<TextField> fields;
    const auto lf = [](QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); };
    const std::function<void(const FormControl &, const QString &)> add = [&](const FormControl &container,
                                                                              const QString &language) {
        for (const std::unique_ptr<FormControl> &child : container.children()) {
            if (child->kind() == Kind::LineEdit || child->kind() == Kind::Memo)
                fields.append({child->name(), lf(child->text()), language});
            else if (child->kind() == Kind::Other)
                add(*child, language);
        }
    };
    for (const Page page : pages()) {
        if (page == Page::BuildOptions || page == Page::Compatibility)
            continue;
        if (page != Page::Descriptions) {
            add(this->page(page), QString());
            continue;
        }
        const QStringList tabs = languageTabNames();
        for (const std::unique_ptr<FormControl> &tab : descriptionTabs().children()) {
            const QString name = tab->name().mid(2);
            if (tabs.contains(name))
                add(*tab, name == English ? QString() : name);
        }
    }
    for (const std::unique_ptr<ExtensionPage> &page : m_extensions) {
        const ExtensionForm &form = page->form();
        for (int i = 0; i < form.count(); ++i) {
            const ExtensionControl &control = form.controls().at(i);
            if (control.isTextControl() && !control.masked)
                fields.append({control.name, lf(form.value(i).text), QString()});
        }
    }
    return fields;
}

FormControl *FormModel::control(const QString &name) const
{
    return m_root->find(name);
}

QString FormModel::text(const QString &name) const
{
    const FormControl *found = control(name);
    return found ? found->text() : QString();
}

void FormModel::addDescriptionFields(FormControl &tab, const QString &tabName)
{
    const QStringList &names = TXMLProgram::DescriptionNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = tabName == English ? names.at(i) : tabName + u'x' + names.at(i);
        auto field = std::make_unique<FormControl>(kDescriptionKinds[i], name, TXMLProgram::DescriptionTag);
        field->setLimit(TXMLProgram::DescriptionMaxLength(names.at(i)));
        tab.add(std::move(field));
    }
}

FormControl &FormModel::descriptionTabs() const
{
    return *page(Page::Descriptions).children().front();
}

FormControl &FormModel::addLanguageTab(const QString &tabName)
{
    FormControl &tabs = descriptionTabs();
    const QString name = QStringLiteral("ts") + tabName;
    for (const std::unique_ptr<FormControl> &tab : tabs.children())
        if (tab->name() == name)
            return *tab;
    // Before "Configure...", which stays the last tab.
    FormControl &tab = tabs.insert(tabs.children().size() - 1, std::make_unique<FormControl>(Kind::Other, name));
    addDescriptionFields(tab, tabName);
    return tab;
}

void FormModel::removeLanguageTab(const QString &tabName)
{
    descriptionTabs().remove(QStringLiteral("ts") + tabName);
}

QStringList FormModel::languageTabNames() const
{
    QStringList names;
    for (const std::unique_ptr<FormControl> &tab : descriptionTabs().children())
        if (tab->name() != ConfigureTabName)
            names << tab->name().mid(2);
    return names;
}

void FormModel::addExtensionPage(std::unique_ptr<TKEPExtension> extension)
{
    m_extensions.push_back(std::make_unique<ExtensionPage>(std::move(extension)));
}

ExtensionSteps::Pages FormModel::extensionPages() const
{
    ExtensionSteps::Pages pages;
    for (const std::unique_ptr<ExtensionPage> &page : m_extensions)
        pages.append(page.get());
    return pages;
}

ExtensionPageState *FormModel::extensionPage(const QString &name) const
{
    for (const std::unique_ptr<ExtensionPage> &page : m_extensions)
        if (page->form().extension().Name().compare(name, Qt::CaseInsensitive) == 0)
            return page.get();
    return nullptr;
}
