// SPDX-License-Identifier: GPL-3.0-or-later
// The document commands on the editor session: saving to the default
// names, the questions and their order, blank names, the recent and recall
// lists, opening with its adjustments, and what a save keeps of an opened file.
#include "commandstest.h"

#include "fakepasswordstore.h"

#include "commands/documentcommands.h"
#include "core/atomicfile.h"
#include "core/dmmain.h"
#include "core/filename.h"
#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "editor/setasideelements.h"
#include "tests/support/smalldocuments.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <functional>

#include <dirent.h>

namespace {

using Answer = UserDialogs::Answer;

// Drives the document commands against scripted dialogs, then checks the outcome in three places:
// the editor's fields and modified flags, the files on disk and the settings. A test fills the
// form through the helpers or writes a document to the work folder, queues the dialog answers, and
// only then runs the command, since each answer has to be ready when the command asks. The
// settings LastCompany and LastProgram serve as the record of the current files. Where the exact
// form of a saved document matters, raw bytes are compared.
class DocumentCommandsTest : public CommandsTest
{
public:
    // The values are chosen for the saved form: the name has a comma, blanks and a full stop that
    // the file name must lose, the address has characters that XML must escape. They belong to the
    // fixture acme_tools_inc.cml, so a change here needs the same change there.
    void fillCompany()
    {
        setField("Company_Name", QStringLiteral("Acme Tools, Inc."));
        setField("Address_1", QStringLiteral("1 Main St & <Annex>"));
        setField("City_Town", QStringLiteral("Springfield"));
        setField("State_Province", QStringLiteral("IL"));
        setField("Author_Email", QStringLiteral("ann@acme.example"));
        setField("Fax_Phone", QStringLiteral("+1 555 0100"));
    }

    // Belongs to the fixture super_editp_2.pml in the same way. The plus sign in the name tests
    // the file name mapping, the tab in the licence and the line break in the description test how
    // white space is stored.
    void fillProgram()
    {
        setField("Program_Name", QStringLiteral("Super Edit+ 2"));
        setField("Program_Version", QStringLiteral("2.0"));
        // A fixed date keeps the saved bytes the same on whatever day the test runs.
        control("Program_Release_Date").setDate(QDate(2024, 3, 5));
        selectItem("Program_Type", QStringLiteral("Freeware"));
        selectItem("Program_Main_Category", QStringLiteral("Web Development::HTML Tools"));
        check("Program_OS_Support", {"Linux", "WinXP"});
        check("Program_Language", {"English", "German"});
        setField("File_Size_Bytes", QStringLiteral("1,234,567"));
        setChecked("Has_Expire_Info", true);
        control("Expire_Based_On").setSelectedIndex(1);
        setField("Char_Desc_45", QStringLiteral("An editor"));
        setField("Char_Desc_250", QStringLiteral("Line one\nLine two"));
        setField("EULA", QStringLiteral("Use it\tfreely."));
        setField("Primary_Download_URL", QStringLiteral("https://acme.example/se2.zip"));
        setField("editBuildKEP", QStringLiteral("/tmp/se2.xml"));
        setField("editBuildPwd", QStringLiteral("secret"));
    }

    // The name must be that of a control on the form, because the pointer found is dereferenced at
    // once.
    FieldControl &control(const char *name) const { return *editor().form().control(QString::fromLatin1(name)); }
    // Sets each item of the list one way or the other, so items left out of texts end up
    // unchecked, whatever they were before. A text that matches no item has no effect and raises
    // no failure.
    void check(const char *name, const QStringList &texts) const
    {
        FieldControl &list = control(name);
        for (int i = 0; i < list.itemCount(); ++i)
            list.setItemChecked(i, texts.contains(list.itemText(i)));
    }
    // Returns the texts in the order of the list on the form, not in the order they were checked.
    // An expected list must follow that order too.
    QStringList checkedItems(const char *name) const
    {
        const FieldControl &list = control(name);
        QStringList texts;
        for (int i = 0; i < list.itemCount(); ++i)
            if (list.isItemChecked(i))
                texts.append(list.itemText(i));
        return texts;
    }

    DocumentCommands &docs() const { return editor().documents(); }
    QString dataFolder() const { return dmMain->DataFolder(); }
    // An empty name gives the work folder itself, which one test below uses to list its contents.
    QString path(const QString &name) const { return work(name); }
    // A company file lies in a folder with its own stem: "acme_tools_inc" gives
    // acme_tools_inc/acme_tools_inc.cml below the data folder. The data folder must end in a
    // slash, as the stem is appended directly.
    QString companyFile(const QString &stem) const { return dataFolder() + stem + u'/' + stem + QStringLiteral(".cml"); }
    static QByteArray readFile(const QString &name) { return readBytes(name); }
    static void writeFile(const QString &name, const QByteArray &bytes) { writeBytes(name, bytes); }
    /// The documents the window writes for the same fields (its tests open them too).
    static QByteArray fixture(const QString &name)
    {
        // The macro is a string literal, joined with the next one at compile time, so the fixtures
        // are read from the source tree.
        return readBytes(QStringLiteral(VANTREL_SOURCE_DIR "/tests/window/data/") + name);
    }
};

} // namespace

// Covers the full circle of fill, save, start afresh and reopen. The comparison with the fixtures
// is byte for byte, so it also holds the line ends, the escaping and the order of the elements.
TEST_F(DocumentCommandsTest, SaveAllWritesBothDocumentsToTheirDefaultNames)
{
    fillCompany();
    fillProgram();
    // Filling the fields has to raise both flags by itself. Without this check, finding them down
    // after the save would prove nothing.
    ASSERT_TRUE(editor().CompanyModified() && editor().ProgramModified());

    EXPECT_EQ(docs().SaveAll(), SaveResult::Saved);

    const QString company = companyFile(QStringLiteral("acme_tools_inc"));
    // The program goes into its company's folder. Its name is put in lower case, a blank becomes
    // an underscore and a plus sign becomes "p": "Super Edit+ 2" gives super_editp_2.pml.
    const QString program = dataFolder() + QStringLiteral("acme_tools_inc/super_editp_2.pml");
    EXPECT_EQ(readFile(company), fixture(QStringLiteral("acme_tools_inc.cml")));
    EXPECT_EQ(readFile(program), fixture(QStringLiteral("super_editp_2.pml")));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastCompany), company);
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastProgram), program);
    EXPECT_FALSE(editor().CompanyModified() || editor().ProgramModified());
    // Both saves report to the same status line. The program's path remains there because the
    // company is saved first.
    EXPECT_EQ(editor().statusText(), Msg::StatusFileSaved.arg(program));
    // The build options go to the program's own section, the password into
    // the keyring: the settings file holds it in no form.
    EXPECT_EQ(settings().ReadString(QStringLiteral("Super Edit+ 2"), QStringLiteral("_BuildKEPFile")), QStringLiteral("/tmp/se2.xml"));
    // The keyring entry is looked up under the program name in lower case, while the settings
    // section above is asked for in the spelling of the field.
    EXPECT_EQ(testPasswordStore().entries.value(QStringLiteral("super edit+ 2")), QStringLiteral("secret"));
    // The file is read raw, because asking the settings for single keys would not show a password
    // that had been written somewhere else.
    const QByteArray settingsBytes = readFile(settingsFile());
    // The line breaks on both sides pin the whole line: the key is present and nothing follows its
    // equals sign.
    EXPECT_TRUE(settingsBytes.contains("\n_BuildPFXPwd=\n")) << settingsBytes.constData();
    EXPECT_FALSE(settingsBytes.contains("secret") || settingsBytes.contains("c2VjcmV0")) << settingsBytes.constData();
    // The saved company is now the recall list's folder.
    EXPECT_EQ(docs().recallList(), QStringList{QStringLiteral("super_editp_2.pml")});

    // Opened again, the editor shows what was saved, unmodified.
    docs().NewCompany();
    // The company has to come first, since opening a company clears the program. In the other
    // order the program fields would be empty below.
    ASSERT_TRUE(docs().OpenCompany(company));
    ASSERT_TRUE(docs().OpenProgram(program));
    EXPECT_EQ(editor().companyName(), QStringLiteral("Acme Tools, Inc."));
    // The field was filled with a lone line feed. After saving and opening it holds a carriage
    // return and a line feed.
    EXPECT_EQ(fieldText("Char_Desc_250"), QStringLiteral("Line one\r\nLine two"));
    // The settings file has only an empty value for the password, so this text can only have come
    // back through the password store.
    EXPECT_EQ(fieldText("editBuildPwd"), QStringLiteral("secret"));
    EXPECT_FALSE(editor().CompanyModified() || editor().ProgramModified());
}

TEST_F(DocumentCommandsTest, ProgramWithoutCompanyNameGoesIntoTheDataFolder)
{
    setField("Program_Name", QStringLiteral("Solo"));
    // With no company name there is no company folder, so the file lies directly in the data
    // folder.
    EXPECT_EQ(docs().DefaultProgramFileName(), dataFolder() + QStringLiteral("solo.pml"));
    // None of these characters survives the mapping, so the stem is empty and just the extension
    // is left, again with no folder. Working out the default name does not refuse such a name.
    setField("Company_Name", QStringLiteral("???"));
    EXPECT_EQ(docs().DefaultCompanyFileName(), dataFolder() + QStringLiteral(".cml"));
}

TEST_F(DocumentCommandsTest, BlankNameRefusesTheSaveWithItsPageAndFocus)
{
    setField("Address_1", QStringLiteral("somewhere")); // company modified, no name
    setField("Program_Name", QStringLiteral("Solo"));
    // Starting on a page that is neither of the two expected ones makes the switch to the page of
    // the blank field visible.
    editor().showPage(EditorPage::WebInfo);

    dialogs().expectError(ScriptedDialogs::exactly(QStringLiteral("Company Name may not be blank when saving.")));
    // One refused part is enough for the result Cancelled, even though the program is written by
    // the same call. A caller cannot read Cancelled as "nothing was saved".
    EXPECT_EQ(docs().SaveAll(), SaveResult::Cancelled);
    EXPECT_EQ(editor().shownPage(), EditorPage::CompanyInfo);
    EXPECT_EQ(editor().focusedField(), QStringLiteral("Company_Name"));
    EXPECT_TRUE(editor().CompanyModified());
    // Save All went on with the program.
    EXPECT_FALSE(editor().ProgramModified());
    EXPECT_TRUE(QFile::exists(dataFolder() + QStringLiteral("solo.pml")));

    setField("Program_Name", QString());
    editor().showPage(EditorPage::Permissions);
    dialogs().expectError(ScriptedDialogs::exactly(QStringLiteral("Program Name may not be blank when saving.")));
    // An empty file name asks for the default name. The blank program name stops the save before
    // one is used, and only the error is shown.
    EXPECT_EQ(docs().SaveProgram(QString(), false), SaveResult::Cancelled);
    EXPECT_EQ(editor().shownPage(), EditorPage::ProgramInfo);
    EXPECT_EQ(editor().focusedField(), QStringLiteral("Program_Name"));
}

// Each row pairs a command with the questions it must ask, in order. The commands that replace the
// company ask about the program first and then the company, because the program is cleared along
// with it; the program commands ask about the program alone.
TEST_F(DocumentCommandsTest, QuestionsComeInTheOrderOfEachCommand)
{
    const QString company = QStringLiteral("\"Acme\" company file has changed. Do you want to save changes before closing this file?");
    const QString program = QStringLiteral("\"Edit\" program file has changed. Do you want to save changes before closing this file?");
    struct Row
    {
        const char *command;
        QStringList questions;
        std::function<void(DocumentCommandsTest &)> run;
    };
    const QList<Row> rows{
        {"New Company", {program, company}, [](DocumentCommandsTest &t) { t.docs().NewCompany(); }},
        {"Open Company", {program, company}, [](DocumentCommandsTest &t) {
             // An empty optional plays a user who closes the file dialog without choosing. The
             // questions have been queued before it, as they come before the dialog.
             t.dialogs().expectOpenFile(ScriptedDialogs::Match(), std::nullopt);
             t.docs().OpenCompany();
         }},
        {"recent company", {program, company}, [](DocumentCommandsTest &t) { t.docs().OpenRecentCompany(t.path("other.cml")); }},
        {"New Program", {program}, [](DocumentCommandsTest &t) { t.docs().NewProgram(); }},
        {"Open Program", {program}, [](DocumentCommandsTest &t) {
             t.dialogs().expectOpenFile(ScriptedDialogs::Match(), std::nullopt);
             t.docs().OpenProgram();
         }},
        {"recent program", {program}, [](DocumentCommandsTest &t) { t.docs().OpenRecentProgram(t.path("other.pml")); }},
        {"recall", {program}, [](DocumentCommandsTest &t) { t.docs().OpenRecall(QStringLiteral("other.pml")); }},
    };
    // The recent entries need real documents behind them, as their commands go on to open the file
    // once the questions are answered.
    writeFile(path("other.cml"), companyXml(QStringLiteral("Other")));
    writeFile(path("other.pml"), programXml(QStringLiteral("Other")));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.command);
        // With both flags down, NewCompany can reset the form without asking. Flags left over from
        // the row before would bring up questions that nobody has queued.
        editor().SetCompanyModified(false);
        editor().SetProgramModified(false);
        docs().NewCompany();
        // Both documents are changed in each row, also for the commands that ask about the program
        // only. A question about the company there would then show up as an unexpected one.
        setField("Company_Name", QStringLiteral("Acme"));
        setField("Program_Name", QStringLiteral("Edit"));
        for (const QString &question : row.questions)
            dialogs().expectYesNoCancel(ScriptedDialogs::exactly(question), Answer::No);
        row.run(*this);
        // Checked within the loop, so that a question left over is reported under the trace of its
        // own row and does not reach the next one.
        dialogs().verify();
    }

    // Cancel at the first question ends the command there.
    setField("Company_Name", QStringLiteral("Acme"));
    setField("Program_Name", QStringLiteral("Edit"));
    // Only the program question is queued. The company is changed as well, so going on after
    // Cancel would raise a second question that the script does not expect.
    dialogs().expectYesNoCancel(ScriptedDialogs::exactly(program), Answer::Cancel);
    docs().NewCompany();
    EXPECT_EQ(editor().companyName(), QStringLiteral("Acme"));
    EXPECT_EQ(editor().programName(), QStringLiteral("Edit"));
}

TEST_F(DocumentCommandsTest, ReplacingAnotherFileAtTheDefaultNameIsAskedFirst)
{
    setField("Program_Name", QStringLiteral("C++ Tool"));
    // Puts the first product's file in place. The name has two plus signs, each of which becomes
    // "p", so the file is cpp_tool.pml, the same name that "Cpp Tool" gives further down.
    ASSERT_EQ(docs().SaveProgram(QString(), false), SaveResult::Saved);
    const QString target = dataFolder() + QStringLiteral("cpp_tool.pml");
    const QByteArray first = readFile(target);

    // Another product whose name maps to the same file.
    docs().NewProgram();
    setField("Program_Name", QStringLiteral("Cpp Tool"));
    const QString question = Msg::FileReplaceQuestion.arg(target);
    dialogs().expectYesNo(ScriptedDialogs::exactly(question), Answer::No);
    EXPECT_EQ(docs().SaveProgram(QString(), false), SaveResult::Cancelled);
    EXPECT_EQ(readFile(target), first);
    // A declined replacement must leave the flag up, or closing the program later would drop the
    // changes without a question.
    EXPECT_TRUE(editor().ProgramModified());

    dialogs().expectYesNo(ScriptedDialogs::exactly(question), Answer::Yes);
    EXPECT_EQ(docs().SaveProgram(QString(), false), SaveResult::Saved);
    EXPECT_TRUE(readFile(target).contains("Cpp Tool"));

    // The current file itself is saved without a question.
    setField("Program_Version", QStringLiteral("2"));
    // LastProgram was set by the save just before, so it names the very file that is already
    // there. Being the current file is what spares the question, not the absence of the file.
    EXPECT_EQ(docs().SaveProgram(settings().ReadStringSetting(Setting::LastProgram), false), SaveResult::Saved);
}

TEST_F(DocumentCommandsTest, SaveAsAsksBeforeReplacingAnExistingFile)
{
    writeFile(path("taken.pml"), programXml(QStringLiteral("Taken")));
    const QByteArray before = readFile(path("taken.pml"));
    setField("Program_Name", QStringLiteral("Mine"));
    const QString question = Msg::FileReplaceQuestion.arg(path("taken.pml"));

    // The script follows the order of the command: first the file dialog with its answer, then the
    // question about the file chosen there.
    dialogs().expectSaveFile(ScriptedDialogs::exactly(Msg::SaveProgramTitle), path("taken.pml"))
        .expectYesNo(ScriptedDialogs::exactly(question), Answer::No);
    docs().SaveProgramAs();
    EXPECT_EQ(readFile(path("taken.pml")), before);
    EXPECT_TRUE(editor().ProgramModified());
    // The declined name must not become the current file. If it did, the next plain save would
    // take it for the program's own file and replace it without asking.
    EXPECT_TRUE(settings().ReadStringSetting(Setting::LastProgram).isEmpty());

    dialogs().expectSaveFile(ScriptedDialogs::exactly(Msg::SaveProgramTitle), path("taken.pml"))
        .expectYesNo(ScriptedDialogs::exactly(question), Answer::Yes);
    docs().SaveProgramAs();
    EXPECT_TRUE(readFile(path("taken.pml")).contains("<Program_Name>Mine</Program_Name>"));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastProgram), path("taken.pml"));

    // A new name is written without a question.
    setField("Company_Name", QStringLiteral("Acme"));
    dialogs().expectSaveFile(ScriptedDialogs::exactly(Msg::SaveCompanyTitle), path("new.cml"));
    docs().SaveCompanyAs();
    EXPECT_TRUE(QFile::exists(path("new.cml")));
    dialogs().verify();
}

TEST_F(DocumentCommandsTest, RecentCompanyList)
{
    QStringList files;
    // Six files are one more than the list holds, so the oldest has to drop out.
    for (int i = 1; i <= 6; ++i) {
        files.append(path(QStringLiteral("c%1.cml").arg(i)));
        writeFile(files.last(), companyXml(QStringLiteral("Company %1").arg(i)));
    }
    for (const QString &file : files)
        ASSERT_TRUE(docs().OpenCompany(file));
    // The files were opened from c1 to c6, so c6 is on top and c1, which is files[0], is gone.
    const QStringList newestFirst{files[5], files[4], files[3], files[2], files[1]};
    EXPECT_EQ(docs().companyRecent().entries(), newestFirst);
    // The section keeps the paths in the order of the list, so memory and settings can be compared
    // directly.
    EXPECT_EQ(settings().ReadSection(TVantrelIniFile::CompanyMRUSection), newestFirst);

    // The same file written in other case moves its entry; no new one.
    const QString otherCase = files[2].toUpper();
    // The result is not asserted, because on a file system that tells case apart the upper-case
    // path names no file. The entry moves and the path becomes current either way.
    docs().OpenCompany(otherCase);
    // c3 goes from fourth place to the top and keeps the spelling it was first listed with.
    // LastCompany, checked next, takes the new spelling instead.
    EXPECT_EQ(docs().companyRecent().entries(), QStringList({files[2], files[5], files[4], files[3], files[1]}));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastCompany), otherCase);

    // Cancel at the question removes the entry that was clicked.
    setField("Address_1", QStringLiteral("changed"));
    dialogs().expectYesNoCancel(ScriptedDialogs::Match("company file has changed"), Answer::Cancel);
    docs().OpenRecentCompany(files[4]);
    EXPECT_FALSE(docs().companyRecent().entries().contains(files[4]));
    EXPECT_FALSE(settings().ReadSection(TVantrelIniFile::CompanyMRUSection).contains(files[4]));

    // A missing file: the fields stay, the path becomes current and goes on
    // top, the program is cleared.
    ASSERT_TRUE(QFile::remove(files[3]));
    setField("Program_Name", QStringLiteral("Edit"));
    // Two questions come up: the program name has just been set, and the address changed earlier
    // is still unsaved because Cancel kept it.
    dialogs().expectYesNoCancel(ScriptedDialogs::Match("program file has changed"), Answer::No)
        .expectYesNoCancel(ScriptedDialogs::Match("company file has changed"), Answer::No);
    const QString shown = editor().companyName();
    docs().OpenRecentCompany(files[3]);
    EXPECT_EQ(editor().companyName(), shown);
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastCompany), files[3]);
    EXPECT_EQ(docs().companyRecent().entries().first(), files[3]);
    EXPECT_TRUE(editor().programName().isEmpty());
}

TEST_F(DocumentCommandsTest, AFileNamedInBytesThatAreNotUtf8KeepsItsNameThroughOpenListsAndSave)
{
    // The name is put together from bytes, since a lone E9 byte is not valid UTF-8. A hexadecimal
    // escape runs on over following hexadecimal digits; here "t" and the full stop end it, and
    // another spelling may need the literal split.
    const QString company = FileName::fromNative(FileName::toNative(path(QString())) + "/soci\xe9t\xe9.cml");
    ASSERT_TRUE(AtomicFile::write(company, companyXml(QStringLiteral("Soci\u00e9t\u00e9 Tools"))));
    ASSERT_TRUE(docs().OpenCompany(company));
    EXPECT_EQ(editor().companyName(), QStringLiteral("Soci\u00e9t\u00e9 Tools"));

    restartContext(); // the lists and the current file as the settings keep them
    // The comparison is made on the native bytes, because those decide which file on disk is
    // meant.
    EXPECT_EQ(FileName::toNative(settings().ReadStringSetting(Setting::LastCompany)), FileName::toNative(company));
    ASSERT_EQ(docs().companyRecent().entries().size(), 1);
    EXPECT_EQ(FileName::toNative(docs().companyRecent().entries().first()), FileName::toNative(company));
    docs().OpenRecentCompany(docs().companyRecent().entries().first());
    setField("City_Town", QStringLiteral("Lyon"));
    // Saves to the path read back from the settings, not to the local variable, so a name damaged
    // on its way through the settings would miss the file.
    ASSERT_EQ(docs().SaveCompany(settings().ReadStringSetting(Setting::LastCompany), false), SaveResult::Saved);

    QByteArray saved;
    QString error;
    ASSERT_TRUE(InputLimits::readFile(company, &saved, &error)) << qPrintable(error);
    EXPECT_TRUE(saved.contains("<City_Town>Lyon</City_Town>"));
    // No file came about under another name.
    QList<QByteArray> companies;
    // The system calls return entry names as raw bytes. A listing through Qt would decode them
    // into strings first, and the invalid byte could be lost just where it matters.
    DIR *folder = ::opendir(FileName::toNative(path(QString())).constData());
    ASSERT_NE(folder, nullptr);
    // Each matching name is copied into the list, since readdir may reuse its entry on the next
    // call.
    while (const dirent *entry = ::readdir(folder))
        if (QByteArray(entry->d_name).endsWith(".cml"))
            companies.append(entry->d_name);
    ::closedir(folder);
    // Exactly one entry is expected. A save under a re-encoded name would have left a second
    // company file beside the first.
    EXPECT_EQ(companies, QList<QByteArray>{"soci\xe9t\xe9.cml"});
}

TEST_F(DocumentCommandsTest, RecentListsAreReadInFileOrderAtStart)
{
    // The paths are the keys of the section and their values are empty. They are out of
    // alphabetical order, so a reader that sorted its keys would fail. No such files are created
    // here, as reading the list does not depend on them.
    restartContext("[Defaults]\nAutoUpdate=0\n[ProgramMRU]\n/z/last.pml=\n/a/first.pml=\n/m/middle.pml=\n");
    EXPECT_EQ(docs().programRecent().entries(), QStringList({"/z/last.pml", "/a/first.pml", "/m/middle.pml"}));
}

TEST_F(DocumentCommandsTest, AFileThatIsNotADocumentChangesNothing)
{
    writeFile(path("good.cml"), companyXml(QStringLiteral("Good")));
    // Well-formed XML with the company root but a foreign element inside. The parser accepts it,
    // so the error must come from the check of the content.
    writeFile(path("bad.cml"), "<?xml version=\"1.0\"?><VANTREL_CML><Other/></VANTREL_CML>");
    ASSERT_TRUE(docs().OpenCompany(path("good.cml")));
    try {
        docs().OpenCompany(path("bad.cml"));
        // Reached only if the open returns normally; FAIL then leaves the test. An exception of
        // another type is not caught below and fails the test as well.
        FAIL() << "no error";
    } catch (const VantrelError &error) {
        // Only the first line of the message is compared, as the cause follows after the line
        // break.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("\"%1\" is not a valid Company file.\r\n").arg(path("bad.cml"))))
            << qPrintable(error.message());
    }
    EXPECT_EQ(editor().companyName(), QStringLiteral("Good"));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastCompany), path("good.cml"));
    EXPECT_EQ(docs().companyRecent().entries(), QStringList{path("good.cml")});
}

TEST_F(DocumentCommandsTest, RecallListHoldsTheCompanyFoldersProgramFiles)
{
    const QString folder = path("acme/");
    writeFile(folder + QStringLiteral("acme.cml"), companyXml(QStringLiteral("Acme")));
    writeFile(folder + QStringLiteral("b.pml"), programXml(QStringLiteral("B")));
    // Written after b.pml, so that the expected order a, b cannot simply be the order in which the
    // files were made.
    writeFile(folder + QStringLiteral("a.pml"), programXml(QStringLiteral("A")));
    writeFile(folder + QStringLiteral("notes.txt"), "x");
    writeFile(path("elsewhere.pml"), programXml(QStringLiteral("Elsewhere")));
    ASSERT_TRUE(docs().OpenProgram(path("elsewhere.pml")));
    ASSERT_TRUE(docs().OpenCompany(folder + QStringLiteral("acme.cml"))); // clears the program
    EXPECT_EQ(docs().recallList(), QStringList({"a.pml", "b.pml"}));
    // The two lists have separate sources: the recent list holds what was opened, the recall list
    // what lies in the company's folder. The files a.pml and b.pml have not been opened yet and
    // are therefore missing here.
    EXPECT_EQ(docs().programRecent().entries(), QStringList{path("elsewhere.pml")});

    // Takes the bare file name from the list and completes it with the folder of the current
    // company, as the setting checked below shows.
    docs().OpenRecall(QStringLiteral("b.pml"));
    EXPECT_EQ(editor().programName(), QStringLiteral("B"));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastProgram), folder + QStringLiteral("b.pml"));

    docs().NewCompany();
    EXPECT_TRUE(docs().recallList().isEmpty());
}

TEST_F(DocumentCommandsTest, AdjustedSystemsAreShownWithAWarningButNotModified)
{
    writeFile(path("old.pml"), programXml(QStringLiteral("Old"), QStringLiteral("Windows2000,WinXP")));
    dialogs().expectWarning(ScriptedDialogs::exactly(Msg::KEPOSListAdjusted));
    ASSERT_TRUE(docs().OpenProgram(path("old.pml")));
    // Windows2000 is shown as Win2000, while WinXP is taken as it stands. What the form shows now
    // differs from the file, yet the flag stays down, so closing the program unchanged asks
    // nothing.
    EXPECT_EQ(checkedItems("Program_OS_Support"), QStringList({"Win2000", "WinXP"}));
    EXPECT_FALSE(editor().ProgramModified());
    EXPECT_EQ(editor().statusText(), Msg::StatusFileOpened.arg(path("old.pml")));
}

TEST_F(DocumentCommandsTest, SaveKeepsDescriptionsAndSectionsTheWindowDoesNotShow)
{
    // German is in this list and Klingon is not, so the test covers a listed and an unlisted
    // language. The file is written before the restart, so that the new session starts with it in
    // place.
    writeFile(exeFolder() + QStringLiteral("language.dsc"), "German\nFrench\n");
    restartContext();
    const QString extra = QStringLiteral(
        "\t\t<German>\r\n\t\t\t<Keywords>deutsche Wörter</Keywords>\r\n\t\t\t<Char_Desc_45>Ein Editor</Char_Desc_45>\r\n\t\t</German>\r\n"
        "\t\t<Klingon>\r\n\t\t\t<Keywords>tlhIngan</Keywords>\r\n\t\t</Klingon>\r\n");
    QByteArray file = programXml(QStringLiteral("Kept"), QString(), extra);
    // Puts a foreign section just before the end of the root. The escaped ampersand would show
    // whether the text is unescaped or escaped twice on its way through the editor.
    file.replace("</VANTREL_PML>", "\t<MY_EXTENSION>\r\n\t\t<Field_One>1 &amp; 2</Field_One>\r\n\t</MY_EXTENSION>\r\n</VANTREL_PML>");
    writeFile(path("kept.pml"), file);
    ASSERT_TRUE(docs().OpenProgram(path("kept.pml")));
    EXPECT_EQ(editor().setAside().languageNames(), QStringList({"German", "Klingon"}));

    // Saving under another name makes the result depend on what the editor holds in memory, not on
    // parts left standing in the old file.
    ASSERT_EQ(docs().SaveProgram(path("saved.pml"), false), SaveResult::Saved);
    const QByteArray saved = readFile(path("saved.pml"));
    const qsizetype english = saved.indexOf("<English>");
    const qsizetype german = saved.indexOf("<German>");
    const qsizetype klingon = saved.indexOf("<Klingon>");
    const qsizetype permissions = saved.indexOf("<Permissions>");
    const qsizetype extension = saved.indexOf("<MY_EXTENSION>");
    // A missing tag gives the index -1. Only the first link needs the test against zero, because a
    // -1 further along breaks the rising chain.
    EXPECT_TRUE(english > 0 && english < german && german < klingon && klingon < saved.indexOf("</Program_Descriptions>"));
    EXPECT_TRUE(permissions > 0 && permissions < extension);
    EXPECT_TRUE(saved.contains("\t\t<Field_One>1 &amp; 2</Field_One>\r\n"));
    // The umlaut is written as its two UTF-8 bytes, and the tabs and line end show that the layout
    // of the kept text is unchanged too.
    EXPECT_TRUE(saved.contains("\t\t\t<Keywords>deutsche W\xc3\xb6rter</Keywords>\r\n"));

    // A new program forgets them.
    docs().NewProgram();
    EXPECT_TRUE(editor().setAside().isEmpty());
}

TEST_F(DocumentCommandsTest, DecliningTheRepairLeavesEverythingAsItWas)
{
    QByteArray outdated = programXml(QStringLiteral("Outdated"));
    // XML allows no dollar sign in an element name, so a conforming parser rejects the file as it
    // stands. That is the case in which the open offers a repair first.
    outdated.replace("</VANTREL_PML>", "\t<ADDS_BASIC_$FEE>1</ADDS_BASIC_$FEE>\r\n</VANTREL_PML>");
    writeFile(path("outdated.pml"), outdated);
    writeFile(path("current.pml"), programXml(QStringLiteral("Current")));
    ASSERT_TRUE(docs().OpenProgram(path("current.pml")));
    // Cancel ends the open silently: fields, current file and list unchanged.
    dialogs().expectOkCancel(ScriptedDialogs::exactly(Msg::ProgramOutdatedADDS), Answer::Cancel);
    // Declining gives false, whereas a file that is no document at all ends in an exception.
    // Callers have to handle both outcomes.
    EXPECT_FALSE(docs().OpenProgram(path("outdated.pml")));
    EXPECT_EQ(editor().programName(), QStringLiteral("Current"));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastProgram), path("current.pml"));
    EXPECT_EQ(docs().programRecent().entries(), QStringList{path("current.pml")});
    // The repair must not touch the file on disk before it has been agreed to.
    EXPECT_EQ(readFile(path("outdated.pml")), outdated);

    // At start-up a declined repair clears the setting: no later Save may
    // overwrite the file the editor never showed.
    settings().WriteStringSetting(Setting::LastProgram, path("outdated.pml"));
    // Queued before the restart, because the file named in the setting is opened while the new
    // session starts.
    dialogs().expectOkCancel(ScriptedDialogs::exactly(Msg::ProgramOutdatedADDS), Answer::Cancel);
    restartContext();
    EXPECT_TRUE(settings().ReadStringSetting(Setting::LastProgram).isEmpty());
    EXPECT_TRUE(editor().programName().isEmpty());
}
