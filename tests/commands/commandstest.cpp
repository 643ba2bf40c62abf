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
#include <QFileInfo>

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

// ---- TestEditor -------------------------------------------------------------------

TestEditor::TestEditor()
{
    const StartLanguages start = startLanguages();
    m_form = std::make_unique<FormModel>(start.list ? *start.list : Vocabularies::Languages());
    for (const QString &key : start.keys)
        m_form->addLanguageTab(LanguageList::tabName(key));
    for (std::unique_ptr<TKEPExtension> &extension :
         ExtensionCatalog::LoadExtensions(dmMain->ExeFolder(), ExtensionCatalog::userFolder()))
        m_form->addExtensionPage(std::move(extension));
    m_documents = std::make_unique<DocumentCommands>(*this);
    m_documents->ReadRecentLists();
    KepFiles::settleEncodeMode(dmMain->Settings());
    m_documents->LoadLastFiles();
    m_documents->RefreshRecallList();
    SetCompanyModified(false);
    SetProgramModified(false);
}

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
    ASSERT_TRUE(m_temp.isValid());
    m_exeFolder = m_temp.filePath(QStringLiteral("Vantrel")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(m_exeFolder));
    ASSERT_TRUE(QDir().mkpath(work(QString())));
    for (const char *name : {"kep_spec.xml", "vantrel.tml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/data/") + QLatin1String(name),
                                m_exeFolder + QLatin1String(name)));

    // Each test has a documents folder (DataFolder) of its own.
    ASSERT_TRUE(QDir().mkpath(m_temp.filePath(QStringLiteral("docs"))));
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(m_temp.filePath(QStringLiteral("docs"))));
    m_context = std::make_unique<TdmMain>(settingsFile(), m_exeFolder);
    // No update check over the network from a test.
    m_context->Settings().WriteBoolSetting(Setting::AutoUpdate, false);
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_editor = std::make_unique<TestEditor>();
}

void CommandsTest::TearDown()
{
    if (m_editor)
        EXPECT_EQ(m_editor->busyDepth(), 0) << "the busy indicator was left on";
    m_editor.reset();
    m_dialogs.reset();
    m_context.reset();
}

QString CommandsTest::settingsFile() const
{
    return m_temp.filePath(QStringLiteral("vantrel.ini"));
}

void CommandsTest::restartContext(const std::optional<QByteArray> &settingsText)
{
    m_editor.reset();
    m_context.reset();
    if (settingsText)
        writeBytes(settingsFile(), *settingsText);
    m_context = std::make_unique<TdmMain>(settingsFile(), m_exeFolder);
    m_editor = std::make_unique<TestEditor>();
}

QString CommandsTest::work(const QString &name) const
{
    return m_temp.filePath(QStringLiteral("work/") + name);
}

void CommandsTest::removeFromExeFolder(const QString &name)
{
    ASSERT_TRUE(QFile::remove(m_exeFolder + name));
}

void CommandsTest::writeSpec(const QList<SpecEntry> &entries)
{
    writeBytes(m_exeFolder + QStringLiteral("kep_spec.xml"), fieldSpecificationXml(entries));
}

TVantrelIniFile &CommandsTest::settings() const
{
    return m_context->Settings();
}

FormControl *CommandsTest::control(const QString &name) const
{
    FormControl *found = m_editor->form().control(name);
    EXPECT_NE(found, nullptr) << "no field " << name.toStdString();
    return found;
}

void CommandsTest::typed(const QString &name)
{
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
