// Import KEP file on the editor session.
#include "commandstest.h"

#include "commands/commandguard.h"
#include "commands/kepcommands.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

#include <QRegularExpression>

namespace {

using Answer = UserDialogs::Answer;

// Each test starts from a KEP file generated out of a filled editor, whose fields are then
// emptied, so values seen after an import can only have come from the file. The tests either
// import that file or a damaged variant cut from its bytes.
class ImportTest : public CommandsTest
{
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        fillNames();
        setField("City_Town", "Portmellin");
        setField("Program_Change_Info", "Faster start");
        selectItem("Program_Type", "Shareware");
        kep = work("import.xml");
        // The box that reports the generated file has to be scripted before the call that shows
        // it.
        dialogs().expectInformation();
        ASSERT_TRUE(KepCommands::of(editor()).generateKepTo(kep));
        dialogs().verify();
        original = readBytes(kep);
        editor().ClearCompanyFields();
        editor().ClearProgramFields();
        // An empty entry makes the first import propose the default name, and expectUntouched()
        // relies on it to tell that no import was recorded.
        settings().WriteStringSetting(Setting::LastImported, "");
    }

    QString text(const char *name) const { return fieldText(name); }
    /// The generated file without one of its sections.
    QString without(const char *section)
    {
        QString xml = QString::fromUtf8(original);
        // The pattern spans lines, hence the option that lets the dot match line ends, and it runs
        // to the last closing tag of that name. It depends on the generated layout of one leading
        // tab and CRLF; a section laid out otherwise would stay in the file.
        xml.remove(QRegularExpression(QStringLiteral("\\t<%1>.*</%1>\\r\\n").arg(QLatin1String(section)),
                                      QRegularExpression::DotMatchesEverythingOption));
        // The section is part of the name, so without("Company_Info") writes
        // without_Company_Info.xml and variants overwrite neither each other nor kep.
        const QString path = work(QStringLiteral("without_%1.xml").arg(QLatin1String(section)));
        writeBytes(path, xml.toUtf8());
        return path;
    }
    // The caller must first set this company name and this LastCompany path, and clear both
    // modified flags; the values here have to match the ones it set.
    void expectUntouched()
    {
        EXPECT_EQ(text("Company_Name"), "Other Co");
        EXPECT_EQ(settings().ReadStringSetting(Setting::LastImported), "");
        EXPECT_EQ(settings().ReadStringSetting(Setting::LastCompany), "/d/other.cml");
        EXPECT_FALSE(editor().CompanyModified());
        EXPECT_FALSE(editor().ProgramModified());
    }

    QString kep;
    // Bytes, not text, so that the round trip can be compared exactly, line ends included.
    QByteArray original;
};

} // namespace

TEST_F(ImportTest, ImportsAGeneratedFileWithItsSettingsAndFlags)
{
    // Both paths and the verified flag are set beforehand because the import is expected to reset
    // them; starting from empty values would prove nothing.
    settings().WriteStringSetting(Setting::LastCompany, "/d/company.cml");
    settings().WriteStringSetting(Setting::LastProgram, "/d/program.pml");
    editor().SetEntriesVerified(true);
    dialogs().expectOpenFile(Msg::KEPImportTitle, kep);
    KepCommands::of(editor()).ImportKEP();
    dialogs().verify();

    const UserDialogs::FileRequest &request = dialogs().shown().last().request;
    EXPECT_EQ(request.proposedName, "kep_file.xml");
    EXPECT_EQ(request.filter, Msg::KEPFileFilter);
    EXPECT_EQ(text("Company_Name"), "Quillon Tools");
    EXPECT_EQ(text("City_Town"), "Portmellin");
    EXPECT_EQ(text("Program_Name"), "Tide Clock");
    EXPECT_EQ(text("Program_Change_Info"), "Faster start");
    EXPECT_EQ(selectedItem("Program_Type"), "Shareware");
    EXPECT_TRUE(editor().CompanyModified());
    EXPECT_TRUE(editor().ProgramModified());
    EXPECT_FALSE(editor().EntriesVerified());
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastImported), kep);
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastCompany), "");
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastProgram), "");

    // Generating again gives the same file, byte for byte.
    dialogs().expectInformation();
    ASSERT_TRUE(KepCommands::of(editor()).generateKepTo(work("again.xml")));
    EXPECT_EQ(readBytes(work("again.xml")), original);

    // The next import proposes the last imported file; its questions protect
    // the unsaved changes, and Cancel to either ends the command.
    dialogs().expectYesNoCancel(Msg::CompanyFileChanged.arg("Quillon Tools"), Answer::Cancel);
    KepCommands::of(editor()).ImportKEP();
    dialogs().verify();
    // The import left both parts modified. With No for the company the program's question follows;
    // its Cancel ends the command before a file dialog opens.
    dialogs()
        .expectYesNoCancel(Msg::CompanyFileChanged.arg("Quillon Tools"), Answer::No)
        .expectYesNoCancel(Msg::ProgramFileChanged.arg("Tide Clock"), Answer::Cancel);
    KepCommands::of(editor()).ImportKEP();
    dialogs().verify();
    // Two No answers lead to the file dialog. It is cancelled, yet its request is still recorded,
    // so the proposed name can be read.
    dialogs()
        .expectYesNoCancel(Msg::CompanyFileChanged.arg("Quillon Tools"), Answer::No)
        .expectYesNoCancel(Msg::ProgramFileChanged.arg("Tide Clock"), Answer::No)
        .expectOpenFile(Msg::KEPImportTitle, std::nullopt);
    KepCommands::of(editor()).ImportKEP();
    EXPECT_EQ(dialogs().shown().last().request.proposedName, kep);
}

TEST_F(ImportTest, WithoutCompanyInfoTheCompanyIsEmpty)
{
    // A name that differs from the file's shows that a missing section empties the company rather
    // than leaving the old values in place.
    setField("Company_Name", "Other Co");
    editor().SetCompanyModified(false);
    KepCommands::of(editor()).importKepFile(without("Company_Info"));
    EXPECT_EQ(text("Company_Name"), "");
    EXPECT_EQ(text("City_Town"), "");
    EXPECT_EQ(text("Program_Name"), "Tide Clock");
    EXPECT_TRUE(editor().CompanyModified());
    EXPECT_TRUE(editor().ProgramModified());
}

TEST_F(ImportTest, AFileThatCannotBeImportedChangesNothing)
{
    // This is the state expectUntouched() compares with, and it is not set again between the two
    // files.
    setField("Company_Name", "Other Co");
    settings().WriteStringSetting(Setting::LastCompany, "/d/other.cml");
    editor().SetCompanyModified(false);
    editor().SetProgramModified(false);

    const QString noProgram = without("Program_Info");
    const QString broken = work("broken.xml");
    // Half of the bytes end before the root element is closed, so this file is not well-formed
    // XML, while noProgram is complete XML that lacks a section.
    writeBytes(broken, original.left(original.size() / 2));

    for (const QString &path : {noProgram, broken}) {
        SCOPED_TRACE(path.toStdString());
        // Through the command's frame the reason is shown in an error box.
        dialogs()
            .expectOpenFile(Msg::KEPImportTitle, path)
            .expectError(path == noProgram ? ScriptedDialogs::exactly(Msg::KEPImportNoProgramInfo.arg(path))
                                           : ScriptedDialogs::Match(Msg::FileNotValid.arg(path, Msg::WordKEP, QString())));
        // False is how the guard reports that the command failed; the failure does not reach the
        // test itself.
        EXPECT_FALSE(CommandGuard::run([this] { KepCommands::of(editor()).ImportKEP(); }));
        dialogs().verify();
        expectUntouched();
    }
}
