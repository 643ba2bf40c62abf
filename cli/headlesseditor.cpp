/*
 * Starts an editor session whose view is a form model instead of a window, and answers the
 * session's questions about names and fields from that model. The constructor builds the form
 * first, then the document commands that work through this object, and finally loads the last
 * files.
 */
#include "cli/headlesseditor.h"

#include "commands/documentcommands.h"
#include "commands/kepcommands.h"
#include "core/dmmain.h"
#include "documents/languagelist.h"
#include "documents/vocabularies.h"
#include "kep/extensioncatalog.h"
#include "kep/kepextension.h"

HeadlessEditor::HeadlessEditor()
{
    loadLanguages();
    loadExtensions();
    m_documents = std::make_unique<DocumentCommands>(*this);
    m_documents->ReadRecentLists();
    KepFiles::settleEncodeMode(settings());
    m_documents->LoadLastFiles();
    m_documents->RefreshRecallList();
    // Cleared last, so that filling the form while starting up does not count as an unsaved edit.
    SetCompanyModified(false);
    SetProgramModified(false);
}

HeadlessEditor::~HeadlessEditor() = default;

void HeadlessEditor::loadLanguages()
{
    const StartLanguages start = startLanguages();
    m_form = std::make_unique<FormModel>(start.list ? *start.list : Vocabularies::Languages());
    for (const QString &key : start.keys)
        m_form->addLanguageTab(LanguageList::tabName(key));
}

void HeadlessEditor::loadExtensions()
{
    for (std::unique_ptr<TKEPExtension> &extension :
         ExtensionCatalog::LoadExtensions(dmMain->ExeFolder(), ExtensionCatalog::userFolder()))
        m_form->addExtensionPage(std::move(extension));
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
