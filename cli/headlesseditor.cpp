#include "cli/headlesseditor.h"

#include "commands/documentcommands.h"
#include "commands/kepcommands.h"
#include "documents/languagelist.h"
#include "editor/setasideelements.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/passwordstore.h"
#include "core/userdialogs.h"
#include "documents/vocabularies.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "kep/extensioncatalog.h"
#include "kep/kepextension.h"

namespace {

using FormPage = FormModel::Page;

const QString BuildKepField = QStringLiteral("editBuildKEP");
const QString BuildPfxField = QStringLiteral("editBuildPFX");
const QString BuildPasswordField = QStringLiteral("editBuildPwd");

} // namespace

HeadlessEditor::HeadlessEditor()
    : m_setAside(std::make_unique<SetAsideElements>())
{
    loadLanguages();
    loadExtensions();
    m_documents = std::make_unique<DocumentCommands>(*this);
    m_documents->ReadRecentLists();
    KepFiles::settleEncodeMode(settings());
    m_documents->LoadLastFiles();
    m_documents->RefreshRecallList();
    SetCompanyModified(false);
    SetProgramModified(false);
}

HeadlessEditor::~HeadlessEditor() = default;

void HeadlessEditor::loadLanguages()
{
    const std::optional<QStringList> list = LanguageList::read(dmMain->ExeFolder() + QStringLiteral("language.dsc"));
    m_form = std::make_unique<FormModel>(list ? *list : Vocabularies::Languages());
    if (!list)
        return;
    const QStringList tabs = LanguageList::startTabNames(*list, [](const QString &key) {
        return settings().ReadBool(TVantrelIniFile::LanguagesSection, key, false);
    });
    for (const QString &tab : tabs.mid(1))
        m_form->addLanguageTab(tab);
}

void HeadlessEditor::loadExtensions()
{
    for (std::unique_ptr<TKEPExtension> &extension :
         ExtensionCatalog::LoadExtensions(dmMain->ExeFolder(), ExtensionCatalog::userFolder()))
        m_form->addExtensionPage(std::move(extension));
}

void HeadlessEditor::SetCompanyModified(bool modified)
{
    m_companyModified = modified;
    m_entriesVerified = false;
}

void HeadlessEditor::SetProgramModified(bool modified)
{
    m_programModified = modified;
    m_entriesVerified = false;
}

QString HeadlessEditor::companyName() const
{
    return m_form->text(QStringLiteral("Company_Name"));
}

QString HeadlessEditor::programName() const
{
    return m_form->text(QStringLiteral("Program_Name"));
}

QString HeadlessEditor::fieldText(const QString &controlName) const
{
    return m_form->text(controlName);
}

BuildOptions HeadlessEditor::buildOptions() const
{
    return {m_form->text(BuildKepField), m_form->text(BuildPfxField), m_form->text(BuildPasswordField)};
}

void HeadlessEditor::setBuildOptions(const BuildOptions &options)
{
    m_form->control(BuildKepField)->setText(options.kepFile);
    m_form->control(BuildPfxField)->setText(options.pfxFile);
    m_form->control(BuildPasswordField)->setText(options.password);
}

void HeadlessEditor::WindowToCompany(TXMLCompany &company)
{
    company.ReadFromControls(page(FormPage::CompanyInfo));
}

void HeadlessEditor::WindowToProgram(TXMLProgram &program, bool generating)
{
    for (const FormPage from : {FormPage::ProgramInfo, FormPage::Descriptions, FormPage::WebInfo, FormPage::Permissions})
        program.ReadFromControls(page(from));
    StoreIncludeFlags();
    ExtensionSteps::AddExtensionSections(m_form->extensionPages(), program, generating, programName());
}

void HeadlessEditor::CompanyToWindow(TXMLCompany &company)
{
    company.WriteToControls(page(FormPage::CompanyInfo));
    SetCompanyModified(false);
}

void HeadlessEditor::ProgramToWindow(TXMLProgram &program)
{
    const ExtensionSteps::Pages extensions = m_form->extensionPages();
    // What the pages cannot show is kept aside first, so that a save
    // writes it back whatever happens below.
    m_setAside->takeFrom(program, m_form->languageTabNames(), ExtensionSteps::sectionNames(extensions));
    for (const FormPage to : {FormPage::ProgramInfo, FormPage::Compatibility, FormPage::Descriptions, FormPage::WebInfo, FormPage::Permissions})
        program.WriteToControls(page(to));
    ExtensionSteps::LoadExtensionSections(extensions, program);
    ExtensionSteps::RestoreIncludeFlags(extensions, programName());
    const QString name = programName();
    PasswordKeeping keeping;
    setBuildOptions(name.isEmpty() ? BuildOptions{}
                                   : BuildOptionsStore::Read(settings(), passwordStore(), name, &keeping));
    notePasswordKeeping(keeping);
    SetProgramModified(false);
}

void HeadlessEditor::ClearCompanyFields()
{
    page(FormPage::CompanyInfo).clearFields();
    settings().WriteStringSetting(Setting::LastCompany, QString());
    SetCompanyModified(false);
}

void HeadlessEditor::ClearProgramFields()
{
    for (const FormPage cleared : {FormPage::ProgramInfo, FormPage::Compatibility, FormPage::WebInfo, FormPage::Descriptions, FormPage::Permissions})
        page(cleared).clearFields();
    ExtensionSteps::ResetExtensionPages(m_form->extensionPages());
    setBuildOptions({});
    m_setAside->clear();
    settings().WriteStringSetting(Setting::LastProgram, QString());
    SetProgramModified(false);
}

void HeadlessEditor::WriteSetAsideElements(TXMLProgram &program) const
{
    m_setAside->writeInto(program);
}

void HeadlessEditor::StoreIncludeFlags()
{
    ExtensionSteps::StoreIncludeFlags(m_form->extensionPages(), programName());
}

void HeadlessEditor::StoreBuildOptions(const QString &programName)
{
    notePasswordKeeping(BuildOptionsStore::Write(settings(), passwordStore(), programName, buildOptions()));
}

void HeadlessEditor::notePasswordKeeping(const PasswordKeeping &keeping)
{
    // As the window does: a keyring that does not answer is said once.
    if (keeping.unreachable.isEmpty() || m_keyringUnreachable)
        return;
    m_keyringUnreachable = true;
    userDialogs().warning(Msg::KeyringUnreachable.arg(keeping.unreachable));
}
