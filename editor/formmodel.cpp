/*
 * Builds the editor's pages as a tree of FormControl objects and answers lookups on it by page,
 * name or language tab. The constructor lays out one container per page and, on the descriptions
 * page, a tab container that language tabs are later inserted into and removed from. Extension
 * pages live outside the tree in their own list, each with its form and include box, and are
 * handed out as ExtensionPageState pointers. Several lookups go by position, so the order in which
 * the constructor adds children must be kept.
 */
#include "editor/formmodel.h"

#include "documents/languagelist.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"

#include <QDate>

namespace {

using Kind = FieldControl::Kind;

const QString DescriptionTabsName = QStringLiteral("DescriptionPageControl");
const QString ConfigureTabName = QStringLiteral("tsLanguages");

std::unique_ptr<FormControl> makeControl(const PageTable::Control &def)
{
    auto control = std::make_unique<FormControl>(def.kind, def.name, def.tag);
    control->setLimit(def.limit);
    control->setItems(def.items);
    control->setHasCheckBox(def.checkBox);
    return control;
}

/// The state of a control when the window has started and loaded nothing.
void setStartValue(FormControl &control, const QDate &today)
{
    // Only date pickers and radio groups get a value here; other kinds keep what makeControl gave
    // them.
    if (control.kind() == Kind::DatePicker)
        control.setDate(today);
    else if (control.kind() == Kind::RadioGroup)
        control.setSelectedIndex(0); // "Days"
}

/// The six description fields of a language tab.
void addDescriptionFields(FormControl &tab, const QString &tabName)
{
    for (const PageTable::Control &field : PageTable::descriptionFields(tabName))
        tab.add(makeControl(field));
}

// The text is taken by value because replace works in place. A carriage return without a line feed
// after it stays.
QString withLineFeeds(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

/// An extension page without a window: its form and its include box.
class FormModel::ExtensionPage : public ExtensionPageState
{
public:
    // The form takes over ownership of the extension, which is reached afterwards through
    // form().extension().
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
    // Taken once, so that all date pickers agree even if midnight passes during construction.
    const QDate today = QDate::currentDate();
    // page() uses the enum value as an index into these containers, so PageTable::pages() has to
    // list the pages in enum order without gaps.
    for (const EditorPage page : PageTable::pages()) {
        FormControl &container = m_root->add(std::make_unique<FormControl>(Kind::Other, PageTable::name(page)));
        for (const PageTable::Control &def : PageTable::controls(page, languageItems))
            setStartValue(container.add(makeControl(def)), today);
    }
    // descriptionTabs() takes the first child of this page, so the tab container must come before
    // any other control on it.
    FormControl &tabs = page(EditorPage::Descriptions).add(std::make_unique<FormControl>(Kind::Other, DescriptionTabsName));
    addDescriptionFields(tabs.add(std::make_unique<FormControl>(Kind::Other, QStringLiteral("tsEnglish"))),
                         LanguageList::english());
    // Has to be the last tab, since addLanguageTab inserts in front of the last child.
    tabs.add(std::make_unique<FormControl>(Kind::Other, ConfigureTabName));
}

// Defaulted here because ExtensionPage is complete only in this source file.
FormModel::~FormModel() = default;

FormControl &FormModel::page(EditorPage page) const
{
    return *m_root->children().at(std::size_t(page));
}

QList<FormModel::TextField> FormModel::textFields() const
{
    QList<TextField> fields;
    const QStringList tabs = languageTabNames();
    // A text field that the table names but the tree lacks is skipped. The tab names are passed
    // along so that the fields of added languages are listed too.
    for (const EditorPage page : PageTable::documentPages())
        for (const PageTable::TextField &field : PageTable::textFields(page, tabs))
            if (const FormControl *found = this->page(page).find(field.name))
                fields.append({field.name, withLineFeeds(found->text()), field.language});
    for (const std::unique_ptr<ExtensionPage> &page : m_extensions) {
        const ExtensionForm &form = page->form();
        // Index i addresses the same input in controls() and in value().
        for (int i = 0; i < form.count(); ++i) {
            const ExtensionControl &control = form.controls().at(i);
            if (control.isTextControl() && !control.masked)
                fields.append({control.name, withLineFeeds(form.value(i).text), QString()});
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

FormControl &FormModel::descriptionTabs() const
{
    return *page(EditorPage::Descriptions).children().front();
}

// An existing tab is returned with its texts unchanged. A new one goes in at size - 1: with
// tsEnglish and tsLanguages present the size is 2, so it lands at index 1, between them, and the
// next one at index 2.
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
    // The name loses its "ts" prefix, so tsEnglish gives English, and the result fits
    // addLanguageTab and removeLanguageTab again.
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
    // The pointers are not owned by the caller. They stay valid while the model lives, because a
    // growing vector moves only the unique_ptrs and not the pages.
    for (const std::unique_ptr<ExtensionPage> &page : m_extensions)
        pages.append(page.get());
    return pages;
}

ExtensionPageState *FormModel::extensionPage(const QString &name) const
{
    // The first match wins, so of two extensions whose names differ only in letter case the later
    // one is not found.
    for (const std::unique_ptr<ExtensionPage> &page : m_extensions)
        if (page->form().extension().Name().compare(name, Qt::CaseInsensitive) == 0)
            return page.get();
    return nullptr;
}
