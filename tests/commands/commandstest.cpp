// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandstest.h"

#include "commands/documentcommands.h"
#include "commands/kepfiles.h"
#include "core/dmmain.h"
#include "documents/languagelist.h"
#include "documents/vocabularies.h"
#include "kep/extensioncatalog.h"
#include "kep/kepextension.h"

#include <QDir>
#include <QFile>

// ---- TestEditor -------------------------------------------------------------------

TestEditor::TestEditor()
{
    const StartLanguages start = startLanguages();
    // Without a language list from the start settings, the built-in vocabulary is used.
    m_form = std::make_unique<FormModel>(start.list ? *start.list : Vocabularies::Languages());
    for (const QString &key : start.keys)
        m_form->addLanguageTab(LanguageList::tabName(key));
    // Each extension is moved out of the returned container, which only has to live as long as the
    // loop.
    for (std::unique_ptr<TKEPExtension> &extension :
         ExtensionCatalog::LoadExtensions(dmMain->ExeFolder(), ExtensionCatalog::userFolder()))
        m_form->addExtensionPage(std::move(extension));
    // Made after the form, because the command object gets this editor, whose overrides
    // dereference m_form.
    m_documents = std::make_unique<DocumentCommands>(*this);
    m_documents->ReadRecentLists();
    KepFiles::settleEncodeMode(dmMain->Settings());
    m_documents->LoadLastFiles();
    m_documents->RefreshRecallList();
    // Cleared last, after the last files have been loaded into the fields, so a test starts with
    // both documents unmodified.
    SetCompanyModified(false);
    SetProgramModified(false);
}

// Defined here, where DocumentCommands is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TestEditor::~TestEditor() = default;

QString TestEditor::companyName() const
{
    return m_form->text(QStringLiteral("Company_Name"));
}

QString TestEditor::programName() const
{
    return m_form->text(QStringLiteral("Program_Name"));
}

QString TestEditor::fieldText(const QString &controlName) const
{
    return m_form->text(controlName);
}

void TestEditor::showField(EditorPage page, const QString &controlName)
{
    m_page = page;
    m_focused = controlName;
}

// ---- CommandsTest -----------------------------------------------------------------

CommandsTest::CommandsTest() = default;
CommandsTest::~CommandsTest() = default;

void CommandsTest::SetUp()
{
    // Each test has a documents folder (DataFolder) of its own.
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("docs"))));
    // Set before the context and the editor start, since both may look up the folder while
    // starting.
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(tempPath(QStringLiteral("docs"))));
    setUpProgramFolder();
    // A failed ASSERT in the called method returns only from that method. Stopping here leaves
    // m_editor null, which TearDown allows for.
    if (HasFatalFailure())
        return;
    m_editor = std::make_unique<TestEditor>();
}

void CommandsTest::TearDown()
{
    // The depth goes up with setBusy(true) and down with setBusy(false), so anything but 0 means
    // an unmatched pair.
    if (m_editor)
        EXPECT_EQ(m_editor->busyDepth(), 0) << "the busy indicator was left on";
    // The editor depends on dmMain, so it goes before the program folder and context are torn
    // down.
    m_editor.reset();
    tearDownProgramFolder();
}

void CommandsTest::restartContext(const std::optional<QByteArray> &settingsText)
{
    // The old editor must be gone before its context is replaced. References from editor() or
    // reports() taken before the restart are invalid afterwards.
    m_editor.reset();
    restartApplicationContext(settingsText);
    m_editor = std::make_unique<TestEditor>();
}

FormControl *CommandsTest::control(const QString &name) const
{
    // ASSERT cannot be used in a method that returns a value, so callers get null after the
    // recorded failure and check for it.
    FormControl *found = m_editor->form().control(name);
    EXPECT_NE(found, nullptr) << "no field " << name.toStdString();
    return found;
}

void CommandsTest::typed(const QString &name)
{
    // Only fields on the company page belong to the company document; all others, the build
    // options included, mark the program as modified.
    if (m_editor->form().page(EditorPage::CompanyInfo).find(name))
        m_editor->SetCompanyModified(true);
    else
        m_editor->SetProgramModified(true);
}

QString CommandsTest::fieldText(const QString &name) const
{
    const FormControl *found = control(name);
    return found ? found->text() : QString();
}

QString CommandsTest::selectedItem(const QString &name) const
{
    const FormControl *found = control(name);
    return found ? found->itemText(found->selectedIndex()) : QString();
}

void CommandsTest::setField(const QString &name, const QString &text)
{
    FormControl *found = control(name);
    if (!found)
        return;
    if (found->kind() != FieldControl::Kind::LineEdit && found->kind() != FieldControl::Kind::Memo)
        ADD_FAILURE() << "no text field " << name.toStdString();
    found->setText(text);
    typed(name);
}

void CommandsTest::selectItem(const QString &name, const QString &text)
{
    FormControl *found = control(name);
    ASSERT_NE(found, nullptr);
    // The text must match an entry exactly. An unknown text gives -1 and ends the method before
    // the selection or the modified flag changes.
    const int index = int(found->items().indexOf(text));
    ASSERT_GE(index, 0) << text.toStdString();
    found->setSelectedIndex(index);
    typed(name);
}

void CommandsTest::setChecked(const QString &name, bool checked)
{
    FormControl *found = control(name);
    ASSERT_NE(found, nullptr);
    found->setChecked(checked);
    typed(name);
}

void CommandsTest::fillNames(const QString &company, const QString &program)
{
    setField(QStringLiteral("Company_Name"), company);
    setField(QStringLiteral("Program_Name"), program);
    setField(QStringLiteral("Program_Version"), QStringLiteral("2.4"));
}
