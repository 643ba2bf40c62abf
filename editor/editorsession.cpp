// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editorsession.h"

#include "core/dmmain.h"
#include "core/messages.h"
#include "core/passwordstore.h"
#include "core/userdialogs.h"
#include "documents/controlbinding.h"
#include "documents/languagelist.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "editor/setasideelements.h"

#include <QScopedValueRollback>

namespace {

using Page = EditorPage;

// The binding order. The Compatibility page is poured and cleared with the
// program but read from nowhere: its fields reach no document.
constexpr Page CompanyReadPages[] = {Page::CompanyInfo};
// Reading order of the program document. Build Options stands in none of these lists: it belongs
// to no document, and the session loads and clears it by separate steps.
constexpr Page ProgramReadPages[] = {Page::ProgramInfo, Page::Descriptions, Page::WebInfo, Page::Permissions};
constexpr Page ProgramPourPages[] = {Page::ProgramInfo, Page::Compatibility, Page::Descriptions, Page::WebInfo,
                                     Page::Permissions};
constexpr Page ProgramClearPages[] = {Page::ProgramInfo, Page::Compatibility, Page::WebInfo, Page::Descriptions,
                                      Page::Permissions};

/// Calls use for the control of that name below root, if there is one.
void withControl(FieldControl &root, const QString &name, const std::function<void(FieldControl &)> &use)
{
    // The callback returns nothing, so it cannot end the walk. Once found is set the remaining
    // calls return at once, and use runs at most once even if two controls share the name.
    bool found = false;
    // A named std::function instead of an auto lambda, so that the visitor can capture itself by
    // reference and recurse.
    const std::function<void(FieldControl &)> visit = [&](FieldControl &control) {
        if (found)
            return;
        if (control.name() == name) {
            found = true;
            use(control);
        } else if (control.kind() == FieldControl::Kind::Other) {
            // Only controls of kind Other are searched for children. The name of root itself is
            // not compared.
            control.visitChildren(visit);
        }
    };
    root.visitChildren(visit);
}

} // namespace

EditorSession::StartLanguages EditorSession::startLanguages()
{
    StartLanguages start;
    start.list = LanguageList::read(dmMain->ExeFolder() + QStringLiteral("language.dsc"));
    // Without a language list the settings are not asked and keys stays empty.
    if (start.list)
        start.keys = LanguageList::startKeys(*start.list, [](const QString &key) {
            return settings().ReadBool(TVantrelIniFile::LanguagesSection, key, false);
        });
    return start;
}

EditorSession::EditorSession() : m_setAside(std::make_unique<SetAsideElements>())
{
}

// Defaulted here because the unique_ptr needs the complete SetAsideElements to delete it, and the
// header only declares that class.
EditorSession::~EditorSession() = default;

// ---- Flags -------------------------------------------------------------------

void EditorSession::SetCompanyModified(bool modified)
{
    m_companyModified = modified;
    // Cleared for either value of modified: a document just loaded or emptied has not been
    // verified either.
    m_entriesVerified = false;
    if (modified)
        fieldsChanged(Part::Company);
}

void EditorSession::SetProgramModified(bool modified)
{
    // The view hears of fields only when modified is true, so ProgramToWindow and
    // ClearProgramFields, which pass false, call fieldsChanged themselves.
    m_programModified = modified;
    m_entriesVerified = false;
    // Also the extension pages and the languages report their changes here.
    if (modified)
        fieldsChanged(Part::Program);
}

// ---- Binding -----------------------------------------------------------------

void EditorSession::WindowToCompany(TXMLCompany &company)
{
    readPages(Part::Company, company);
}

void EditorSession::WindowToProgram(TXMLProgram &program, bool generating)
{
    // The include flags must be stored before the sections are added. When generating,
    // AddExtensionSections reads them back from the settings by program name, so a box unchecked a
    // moment ago would otherwise still count as it was last stored.
    readPages(Part::Program, program);
    StoreIncludeFlags();
    // The preview stores no flags; without a name the boxes themselves count.
    ExtensionSteps::AddExtensionSections(extensionStates(), program, generating,
                                         m_composingPreview ? QString() : programName());
}

void EditorSession::readProgramPages(TXMLProgram &program)
{
    // The qualified name bypasses virtual dispatch: the controls are read here even when the view
    // overrides readPages.
    EditorSession::readPages(Part::Program, program);
}

std::span<const EditorPage> EditorSession::pagesRead(Part part)
{
    // The returned span points into a constant array of static lifetime, so callers may keep it.
    if (part == Part::Company)
        return CompanyReadPages;
    return ProgramReadPages;
}

void EditorSession::readPages(Part part, TXMLFile &document)
{
    for (const Page page : pagesRead(part))
        document.ReadFromControls(pageControl(page));
}

void EditorSession::pourInto(EditorPage page, TXMLFile &document)
{
    document.WriteToControls(pageControl(page));
}

void EditorSession::CompanyToWindow(TXMLCompany &company)
{
    {
        // The rollback puts m_loading back to its former value at the end of the block, also when
        // pouring throws. The view therefore hears documentShown with Loading() already false.
        const QScopedValueRollback loading(m_loading, true);
        pourInto(Page::CompanyInfo, company);
    }
    // Set after pouring, so that a modified mark raised by the changing fields does not survive
    // the load.
    SetCompanyModified(false);
    documentShown(Part::Company, false);
    fieldsChanged(Part::Company);
}

// The order matters: set-aside elements first, then the document pages, then the extension
// sections, and last what the settings hold under the program's name. The flags are lowered once
// all fields stand.
void EditorSession::ProgramToWindow(TXMLProgram &program)
{
    {
        const QScopedValueRollback loading(m_loading, true);
        const ExtensionSteps::Pages extensions = extensionStates();
        // What the pages cannot show is kept aside first, so that a save
        // writes it back whatever happens below.
        m_setAside->takeFrom(program, languageTabNames(), ExtensionSteps::sectionNames(extensions));
        for (const Page page : ProgramPourPages)
            pourInto(page, program);
        ExtensionSteps::LoadExtensionSections(extensions, program);
        // The name is asked for only now, after the pages are poured, so that flags and build
        // options are looked up for the program just opened and not for the one shown before.
        ExtensionSteps::RestoreIncludeFlags(extensions, programName());
        RestoreBuildOptions(programName());
    }
    SetProgramModified(false);
    documentShown(Part::Program, false);
    fieldsChanged(Part::Program);
}

void EditorSession::ClearCompanyFields()
{
    {
        const QScopedValueRollback loading(m_loading, true);
        ControlBinding::ClearFields(pageControl(Page::CompanyInfo));
    }
    // Clearing also empties the remembered company name, whereas CompanyToWindow leaves that
    // setting alone.
    settings().WriteStringSetting(Setting::LastCompany, QString());
    SetCompanyModified(false);
    documentShown(Part::Company, true);
    fieldsChanged(Part::Company);
}

void EditorSession::ClearProgramFields()
{
    {
        const QScopedValueRollback loading(m_loading, true);
        for (const Page page : ProgramClearPages)
            ControlBinding::ClearFields(pageControl(page));
        // Extension pages are not emptied like the others: they return to their own starting
        // values with the include box checked.
        ExtensionSteps::ResetExtensionPages(extensionStates());
        ControlBinding::ClearFields(pageControl(Page::BuildOptions));
        // No password is shown any more. m_keyringUnreachable stays as it is, so
        // passwordInSettings() can still answer true after this.
        m_passwordInSettings = false;
        passwordPlaceChanged();
        // Otherwise the next save would write the previous program's elements into a new document.
        m_setAside->clear();
    }
    settings().WriteStringSetting(Setting::LastProgram, QString());
    SetProgramModified(false);
    documentShown(Part::Program, true);
    fieldsChanged(Part::Program);
}

void EditorSession::WriteSetAsideElements(TXMLProgram &program) const
{
    m_setAside->writeInto(program);
}

void EditorSession::StoreIncludeFlags()
{
    // Composing a preview must leave the stored flags untouched; WindowToProgram then passes an
    // empty name so that the boxes are used directly.
    if (!m_composingPreview)
        ExtensionSteps::StoreIncludeFlags(extensionStates(), programName());
}

// ---- Build Options -------------------------------------------------------------

BuildOptions EditorSession::buildOptions() const
{
    // A field whose control the page lacks keeps the value a default BuildOptions gives it.
    FieldControl &page = pageControl(Page::BuildOptions);
    BuildOptions options;
    withControl(page, PageTable::BuildKepField, [&](FieldControl &field) { options.kepFile = field.text(); });
    withControl(page, PageTable::BuildPfxField, [&](FieldControl &field) { options.pfxFile = field.text(); });
    withControl(page, PageTable::BuildPasswordField, [&](FieldControl &field) { options.password = field.text(); });
    withControl(page, PageTable::BuildKeyUriField, [&](FieldControl &field) { options.keyUri = field.text(); });
    withControl(page, PageTable::BuildChainField, [&](FieldControl &field) { options.chainFile = field.text(); });
    // The page shows the digest as a check box; digestOf turns its state into the stored value,
    // and setBuildOptions goes the other way with signsWithSha256.
    withControl(page, PageTable::BuildSha256Field,
                [&](FieldControl &field) { options.digest = BuildOptionsStore::digestOf(field.isChecked()); });
    return options;
}

void EditorSession::setBuildOptions(const BuildOptions &options)
{
    // This does not raise m_loading itself. Within ProgramToWindow it is already set, while a
    // direct caller changes the fields as an ordinary edit.
    FieldControl &page = pageControl(Page::BuildOptions);
    withControl(page, PageTable::BuildKepField, [&](FieldControl &field) { field.setText(options.kepFile); });
    withControl(page, PageTable::BuildPfxField, [&](FieldControl &field) { field.setText(options.pfxFile); });
    withControl(page, PageTable::BuildPasswordField, [&](FieldControl &field) { field.setText(options.password); });
    withControl(page, PageTable::BuildKeyUriField, [&](FieldControl &field) { field.setText(options.keyUri); });
    withControl(page, PageTable::BuildChainField, [&](FieldControl &field) { field.setText(options.chainFile); });
    withControl(page, PageTable::BuildSha256Field,
                [&](FieldControl &field) { field.setChecked(BuildOptionsStore::signsWithSha256(options.digest)); });
}

QString EditorSession::buildPasswordOrigin() const
{
    // Asks the method and not the member, so an unreachable keyring counts as well.
    return passwordInSettings() ? Msg::PasswordFromSettings : Msg::PasswordFromKeyring;
}

void EditorSession::StoreBuildOptions(const QString &programName)
{
    const BuildOptions options = buildOptions();
    const PasswordKeeping keeping = BuildOptionsStore::Write(settings(), passwordStore(), programName, options);
    // The place is noted before the warning, so the view already knows it when the dialog appears.
    notePasswordKeeping(keeping);
    sayPasswordKeptInSettings(keeping, options.password);
}

void EditorSession::RestoreBuildOptions(const QString &programName)
{
    // With an empty name neither the settings nor the keyring is asked: the fields take default
    // options, and keeping is passed on as constructed.
    PasswordKeeping keeping;
    setBuildOptions(programName.isEmpty()
                        ? BuildOptions{}
                        : BuildOptionsStore::Read(settings(), passwordStore(), programName, &keeping));
    notePasswordKeeping(keeping);
}

void EditorSession::notePasswordKeeping(const PasswordKeeping &keeping)
{
    m_passwordInSettings = keeping.place == PasswordPlace::SettingsFile;
    // Once set, this stays set for the life of the session. If one store fails to reach the
    // keyring and the next succeeds, m_passwordInSettings goes back to false but
    // passwordInSettings() remains true.
    m_keyringUnreachable = m_keyringUnreachable || !keeping.unreachable.isEmpty();
    passwordPlaceChanged();
}

void EditorSession::sayPasswordKeptInSettings(const PasswordKeeping &keeping, const QString &password)
{
    // All of these must hold for a warning: the password went to the settings, a keyring failure
    // was reported, there is a password to keep, and nothing was said before. An empty password
    // does not use up the one warning.
    if (keeping.place != PasswordPlace::SettingsFile || keeping.unreachable.isEmpty() || password.isEmpty()
        || m_keyringWarned)
        return;
    // Set before the dialog opens, so that a store made while it is showing does not warn again.
    m_keyringWarned = true;
    userDialogs().warning(Msg::KeyringUnreachable, keeping.unreachable);
}
