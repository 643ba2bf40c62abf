// SPDX-License-Identifier: GPL-3.0-or-later
// Generate KEP File and Generate HTML File on the editor session.
#include "commandstest.h"

#include "commands/buildcommand.h"
#include "commands/commandguard.h"
#include "commands/documentcommands.h"
#include "commands/kepcommands.h"
#include "commands/verifycommands.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>

namespace {

using Answer = UserDialogs::Answer;

// Runs the generate commands against scripted dialogs and checks the files written, the messages
// and the remembered names. An interactive run checks the names, asks about verifying unless that
// is switched off or already done, asks for a file, writes it and reports it, with a page beside
// it if the option is on. Build mode takes its target from a form field and asks nothing. Answers
// must be queued in that order before the command starts. What carries over between runs lives in
// the editor or the settings.
ScriptedDialogs::Match exactly(const QString &text)
{
    return ScriptedDialogs::exactly(text);
}

// Adds short forms for the commands under test and for reading back which name the latest save
// dialog proposed.
class GenerateTest : public CommandsTest
{
protected:
    // Makes a new object on each call, so nothing a test sees carried over can come from a member
    // of the command object.
    KepCommands commands() { return KepCommands(editor()); }
    // Searches from the newest dialog back to the oldest and stops at the first save dialog, so
    // message boxes shown after it do not matter. Gives an empty string if no save dialog was
    // shown, which looks the same as an empty proposal.
    QString lastProposal() const
    {
        for (auto it = dialogs().shown().crbegin(); it != dialogs().shown().crend(); ++it)
            if (it->kind == ScriptedDialogs::Kind::SaveFile)
                return it->request.proposedName;
        return QString();
    }
    void setBuildTarget(const QString &target) { setField("editBuildKEP", target); }
};

} // namespace

TEST_F(GenerateTest, BlankNamesStopEveryCommandBeforeAnyDialog)
{
    // With a target set, the build commands can only fail over the blank names and not over a
    // missing target.
    setBuildTarget(work("build.xml"));
    // Each entry is run once for each pair of names, so the lambdas must leave nothing behind that
    // changes a later run.
    const std::pair<const char *, std::function<void()>> commandsToRun[] = {
        {"generate", [this] { EXPECT_FALSE(commands().GenerateKEP(false)); }},
        {"generate for build", [this] { EXPECT_FALSE(commands().GenerateKEP(true)); }},
        {"generate to a name", [this] { EXPECT_FALSE(commands().generateKepTo(work("to.xml"))); }},
        {"generate page", [this] { commands().GenerateHTML(); }},
        {"verify", [this] { EXPECT_FALSE(VerifyCommands::of(editor()).VerifyEntries(false)); }},
        {"verify for build", [this] { EXPECT_FALSE(VerifyCommands::of(editor()).VerifyEntries(true)); }},
        {"build", [this] { EXPECT_FALSE(BuildCommand::of(editor()).Build()); }},
    };
    // Each name is blank once on its own and once together with the other, which shows that a
    // single blank one is enough to stop a command.
    const std::pair<QString, QString> names[] = {{"", "Tide Clock"}, {"Quillon Tools", ""}, {"", ""}};
    for (const auto &[company, program] : names) {
        fillNames(company, program);
        for (const auto &[what, run] : commandsToRun) {
            SCOPED_TRACE(std::string(what) + " with \"" + company.toStdString() + "\", \"" + program.toStdString() + "\"");
            dialogs().expectError(exactly(Msg::NamesBlankForGeneration));
            run();
            dialogs().verify();
        }
    }
    // Checked once after all runs: a file or report produced by any one of them would still be
    // there.
    EXPECT_TRUE(QDir(work(QString())).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(GenerateTest, TheVerifyQuestionAndItsThreeAnswers)
{
    fillNames();
    const QString target = work("tide.xml");

    // Cancel: nothing happens.
    dialogs().expectYesNoCancel(exactly(Msg::KEPVerifyFirst), Answer::Cancel);
    EXPECT_FALSE(commands().GenerateKEP(false));
    EXPECT_TRUE(reports().isEmpty());

    // Yes: the report instead of the file.
    dialogs().expectYesNoCancel(exactly(Msg::KEPVerifyFirst), Answer::Yes);
    // Yes verifies and then ends the command, so the result is false and the user has to start it
    // again to get the file.
    EXPECT_FALSE(commands().GenerateKEP(false));
    dialogs().verify();
    EXPECT_EQ(reports().size(), 1);
    EXPECT_TRUE(editor().EntriesVerified());
    EXPECT_FALSE(QFileInfo::exists(target));

    // Verified: no question, and generating leaves the flag alone.
    dialogs().expectSaveFile(Msg::KEPSaveTitle, target).expectInformation(exactly(Msg::KEPGenerated.arg(target)));
    EXPECT_TRUE(commands().GenerateKEP(false));
    dialogs().verify();
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(editor().EntriesVerified());

    // A change clears the flag; No generates without verifying.
    setField("Program_Version", "2.5");
    // Without the old file, the content check below can only read what this run has written.
    QFile::remove(target);
    dialogs()
        .expectYesNoCancel(exactly(Msg::KEPVerifyFirst), Answer::No)
        .expectSaveFile(Msg::KEPSaveTitle, target)
        .expectInformation(exactly(Msg::KEPGenerated.arg(target)));
    EXPECT_TRUE(commands().GenerateKEP(false));
    EXPECT_TRUE(readBytes(target).contains("<Program_Version>2.5</Program_Version>"));
    // Still the one report from the Yes answer, so No really went past the verification.
    EXPECT_EQ(reports().size(), 1);

    // The page command asks the same question.
    setField("Program_Version", "2.6");
    dialogs().expectYesNoCancel(exactly(Msg::KEPVerifyFirst), Answer::Cancel);
    commands().GenerateHTML();
}

TEST_F(GenerateTest, WithoutConfirmVerifyTheFileDialogComesFirst)
{
    settings().WriteBoolSetting(Setting::ConfirmVerify, false);
    fillNames();
    const QString target = work("tide.xml");
    // No question is queued, so the file dialog has to be the first thing shown. Closing it
    // without a name ends the command with false.
    dialogs().expectSaveFile(Msg::KEPSaveTitle, std::nullopt);
    EXPECT_FALSE(commands().GenerateKEP(false));
    dialogs().verify();

    dialogs().expectSaveFile(Msg::KEPSaveTitle, target).expectInformation(Msg::KEPGenerated.arg(target));
    EXPECT_TRUE(commands().GenerateKEP(false));
    // Switching the question off does not count as verifying; the flag stays down after a
    // successful run.
    EXPECT_FALSE(editor().EntriesVerified());
}

TEST_F(GenerateTest, SaveDialogProposalsAndRememberedNames)
{
    settings().WriteBoolSetting(Setting::ConfirmVerify, false);
    fillNames();
    // While no name is remembered, the proposal is the last part of this address, here
    // tide_clock.xml.
    setField("Application_XML_File_URL", "https://quillon.example/pad/tide_clock.xml");
    const QString first = work("first.xml");
    dialogs().expectSaveFile(Msg::KEPSaveTitle, first).expectInformation();
    ASSERT_TRUE(commands().GenerateKEP(false));
    // Refers to an entry in the list of shown dialogs. It is read before the next command adds to
    // that list, which could move the entries.
    const UserDialogs::FileRequest &request = dialogs().shown().first().request;
    EXPECT_EQ(request.proposedName, "tide_clock.xml");
    EXPECT_EQ(request.folder, dmMain->DataFolder());
    EXPECT_EQ(request.defaultExtension, "xml");
    EXPECT_EQ(request.filter, Msg::KEPFileFilter);
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastDIZSave), first);
    // The name is kept twice: once for the session as a whole and once in a section named after
    // the program. The two proposals below depend on that split.
    EXPECT_EQ(settings().ReadString("Tide Clock", KepFiles::LastKEPFileKey), first);

    // Another program: its own name is empty, so the last KEP file is proposed.
    setField("Program_Name", "Moon Dial");
    dialogs().expectSaveFile(Msg::KEPSaveTitle, work("moon.xml")).expectInformation();
    ASSERT_TRUE(commands().GenerateKEP(false));
    // The address field is still filled, so a remembered file goes before the name taken from the
    // address.
    EXPECT_EQ(lastProposal(), first);

    // Back to the first program: its own remembered name wins.
    setField("Program_Name", "Tide Clock");
    dialogs().expectSaveFile(Msg::KEPSaveTitle, std::nullopt);
    EXPECT_FALSE(commands().GenerateKEP(false));
    // The last file overall is now moon.xml. Getting first.xml shows that the program's own entry
    // is looked up before the general one.
    EXPECT_EQ(lastProposal(), first);
}

TEST_F(GenerateTest, InstallationFolderInAnotherLetterCaseIsRefusedButRemembered)
{
    settings().WriteBoolSetting(Setting::ConfirmVerify, false);
    fillNames();
    QString folder = exeFolder();
    // The closing slash must go first: with it, path() would return the folder itself and not its
    // parent, and the changed last part would be added one level too deep.
    folder.chop(1);
    const QString refused = QFileInfo(folder).path() + "/VANTREL/tide.xml";
    dialogs().expectSaveFile(Msg::KEPSaveTitle, refused).expectError(exactly(Msg::KEPInstallFolderForbidden));
    EXPECT_FALSE(commands().GenerateKEP(false));
    dialogs().verify();
    // Finding a file known to be there shows that the right folder is listed, so the empty result
    // on the next line means something.
    EXPECT_TRUE(QDir(exeFolder()).entryList({"*.xml"}, QDir::Files).contains("kep_spec.xml"));
    EXPECT_EQ(QDir(exeFolder()).entryList({"tide*"}, QDir::Files).size(), 0);

    dialogs().expectSaveFile(Msg::KEPSaveTitle, std::nullopt);
    EXPECT_FALSE(commands().GenerateKEP(false));
    // A refused name is proposed again next time, although nothing was written under it.
    EXPECT_EQ(lastProposal(), refused);

    // The build target and a named target are refused alike.
    setBuildTarget(exeFolder() + "build.xml");
    dialogs().expectError(exactly(Msg::KEPInstallFolderForbidden));
    EXPECT_FALSE(commands().GenerateKEP(true));
    dialogs().expectError(exactly(Msg::KEPInstallFolderForbidden));
    // The path leads through a subfolder and back, so it lands in the installation folder only
    // once it is resolved. Comparing the text of the folder part would miss it.
    EXPECT_FALSE(commands().generateKepTo(exeFolder() + "sub/../named.xml"));
    EXPECT_EQ(QDir(exeFolder()).entryList({"build*", "named*"}, QDir::Files).size(), 0);
}

TEST_F(GenerateTest, BuildModeNeedsTheTargetField)
{
    fillNames();
    // Another page is shown first, so that the switch to the build options can be seen.
    editor().showPage(EditorPage::CompanyInfo);
    dialogs().expectError(exactly(Msg::SignBuildTargetMissing));
    EXPECT_FALSE(commands().GenerateKEP(true));
    EXPECT_EQ(editor().shownPage(), EditorPage::BuildOptions);

    // With a target nothing is asked or said, whatever EntriesVerified says.
    setBuildTarget(work("nested/folder/build.xml"));
    EXPECT_TRUE(commands().GenerateKEP(true));
    // Neither of the two folders was made by the test, so the command creates the missing ones on
    // the way.
    EXPECT_TRUE(QFileInfo::exists(work("nested/folder/build.xml")));
}

TEST_F(GenerateTest, EncodingFollowsTheOptions)
{
    fillNames();
    const QString target = work("enc.xml");
    setBuildTarget(target);
    // The first four fields are the input: mode, encoding name, whether the text goes beyond
    // ASCII, and the byte order mark option. The last three are the output: declaration, whether
    // the mark is written, and the bytes of the text.
    struct Case { int mode; QString encodeString; bool nonAscii; bool bom; const char *declaration; bool bomWritten; QByteArray text; };
    const QByteArray ascii = "Faster start";
    const QByteArray utf8 = "Caf\xC3\xA9 \xE2\x82\xAC";
    const QByteArray cp1252 = "Caf\xE9 \x80";
    // Mode 1 ignores the encoding name and declares UTF-8 only when the text needs it. Mode 2
    // follows the name. Mode 0 declares nothing and writes Windows-1252 bytes. The mark needs both
    // the option and a declared UTF-8, so the first and the last row get none although the option
    // is on.
    const Case cases[] = {
        {1, "UTF-8", false, true, "<?xml version=\"1.0\" ?>", false, ascii},
        {1, "Windows-1252", true, true, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", true, utf8},
        {1, "UTF-8", true, false, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", false, utf8},
        {2, "Windows-1252", true, true, "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>", false, cp1252},
        {2, "UTF-8", false, true, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", true, ascii},
        {2, "UTF-8", true, false, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", false, utf8},
        {0, "UTF-8", true, true, "<?xml version=\"1.0\" ?>", false, cp1252},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + c.encodeString.toStdString()
                     + (c.nonAscii ? " non-ASCII" : " ASCII") + (c.bom ? " BOM" : ""));
        settings().WriteIntegerSetting(Setting::EncodeMode, c.mode);
        settings().WriteStringSetting(Setting::EncodeString, c.encodeString);
        settings().WriteBoolSetting(Setting::WriteBOM, c.bom);
        setField("Program_Change_Info", c.nonAscii ? QStringLiteral("Caf\u00E9 \u20AC") : QString::fromLatin1(ascii));
        // Build mode writes to the same target for each row without a dialog, replacing the file
        // of the row before.
        ASSERT_TRUE(commands().GenerateKEP(true));
        const QByteArray bytes = readBytes(target);
        // The UTF-8 mark is three bytes long. Cutting it off lets the declaration be tested at the
        // start of the text in both cases.
        const QByteArray body = c.bomWritten ? bytes.mid(3) : bytes;
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.bomWritten);
        EXPECT_TRUE(body.startsWith(QByteArray(c.declaration) + "\r\n")) << body.left(60).constData();
        EXPECT_TRUE(body.contains("<Program_Change_Info>" + c.text + "</Program_Change_Info>"));
    }
}

TEST_F(GenerateTest, AutomaticPageBesideTheKepFile)
{
    settings().WriteBoolSetting(Setting::ConfirmVerify, false);
    settings().WriteBoolSetting(Setting::AutoGenHTMFile, true);
    fillNames();
    const QString target = work("tide.kep.xml");
    // Only the last extension is exchanged: tide.kep.xml gives tide.kep.htm, not tide.htm.
    const QString page = work("tide.kep.htm");
    dialogs()
        .expectSaveFile(Msg::KEPSaveTitle, target)
        .expectInformation(exactly(Msg::KEPGenerated.arg(target) + "\r\r" + Msg::KEPHtmlGenerated.arg(page)));
    ASSERT_TRUE(commands().GenerateKEP(false));
    dialogs().verify();
    const QByteArray bytes = readBytes(page);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // The two bytes of the mark are skipped and the rest counted in units of two, so 202 bytes
    // make 100 units. The cast reads them in the byte order of the machine, which must be
    // little-endian to match.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2)
                    .contains("Tide Clock"));

    // Without the template the KEP file is still written and the message names it alone.
    removeFromExeFolder("vantrel.tml");
    // Both files from the first run have to go, or the old page would still be there for the check
    // that none was written.
    QFile::remove(target);
    QFile::remove(page);
    dialogs()
        .expectSaveFile(Msg::KEPSaveTitle, target)
        .expectError(exactly(Msg::KEPTemplateMissing.arg("vantrel.tml")))
        .expectInformation(exactly(Msg::KEPGenerated.arg(target)));
    // A page that fails does not make the command fail: the result is true as long as the KEP file
    // was written.
    EXPECT_TRUE(commands().GenerateKEP(false));
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(page));
}

TEST_F(GenerateTest, AKepFileNamedLikeItsPageIsNotOverwrittenByIt)
{
    settings().WriteBoolSetting(Setting::ConfirmVerify, false);
    settings().WriteBoolSetting(Setting::AutoGenHTMFile, true);
    fillNames();
    // With this extension the page would get the very name of the KEP file. The page is then left
    // out and the message says so.
    const QString target = work("tide.htm");
    dialogs()
        .expectSaveFile(Msg::KEPSaveTitle, target)
        .expectInformation(exactly(Msg::KEPGenerated.arg(target) + "\r\r" + Msg::KEPHtmlWouldReplaceKep.arg(target)));
    ASSERT_TRUE(commands().GenerateKEP(false));
    dialogs().verify();
    EXPECT_TRUE(readBytes(target).contains("<XML_DIZ_INFO"));
}

TEST_F(GenerateTest, AFailedSaveEndsWithoutMessageOrPage)
{
    settings().WriteBoolSetting(Setting::AutoGenHTMFile, true);
    fillNames();
    // A regular file where the path needs a folder makes the save fail reliably, whatever rights
    // the test runs with.
    writeBytes(work("plain"), "a file, not a folder");
    // The failure leaves the call as an exception, and no dialog is queued, so a message shown
    // from inside would be unexpected.
    EXPECT_THROW(commands().generateKepTo(work("plain/tide.xml")), VantrelError);
    EXPECT_FALSE(QFileInfo::exists(work("plain/tide.htm")));
}

TEST_F(GenerateTest, ATargetThatIsNoRegularFileIsRefusedInAMessageBox)
{
    settings().WriteBoolSetting(Setting::ConfirmVerify, false);
    fillNames();
    const QString pipe = work("pipe.xml");
    // Opening a pipe for writing normally waits until somebody reads from it. The kind of the file
    // therefore has to be found out before it is opened, or the test would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    dialogs().expectSaveFile(Msg::KEPSaveTitle, pipe)
        .expectError(exactly(Msg::XmlFileSaveFailed.arg(pipe, Msg::FileNotRegular.arg(Msg::FileKindPipe))));
    // As the command runs from its menu entry: the error ends it in a box.
    EXPECT_FALSE(CommandGuard::run([this] { commands().GenerateKEP(false); }));
    dialogs().verify();
    struct stat info{};
    // Looks at the entry without opening it. It must still be a pipe: a save that writes a new
    // file and renames it over the target would have put a regular file in its place.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(GenerateTest, GenerateHtmlFile)
{
    settings().WriteBoolSetting(Setting::ConfirmVerify, false);
    fillNames();
    const QString page = work("tide.htm");
    dialogs().expectSaveFile(Msg::KEPHtmlSaveTitle, page).expectInformation(exactly(Msg::KEPHtmlGenerated.arg(page)));
    commands().GenerateHTML();
    dialogs().verify();
    const UserDialogs::FileRequest &request = dialogs().shown().first().request;
    // With no page remembered yet, a fixed name is proposed, not one made from the program name.
    EXPECT_EQ(request.proposedName, "kep_file.htm");
    EXPECT_EQ(request.defaultExtension, "htm");
    EXPECT_EQ(request.filter, Msg::KEPHtmlFileFilter);
    EXPECT_TRUE(readBytes(page).startsWith("\xFF\xFE"));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastHTMSave), page);
    EXPECT_EQ(settings().ReadString("Tide Clock", KepFiles::LastHTMFileKey), page);

    // A page in the program folder is refused and not remembered.
    dialogs()
        .expectSaveFile(Msg::KEPHtmlSaveTitle, exeFolder() + "tide.htm")
        .expectError(exactly(Msg::KEPInstallFolderForbidden))
        .expectSaveFile(Msg::KEPHtmlSaveTitle, std::nullopt);
    commands().GenerateHTML();
    // The first call runs into the refusal; the second one is there only to show what is proposed
    // afterwards.
    commands().GenerateHTML();
    // The page saved earlier is proposed again. This differs from the KEP file, where the refused
    // name comes back.
    EXPECT_EQ(lastProposal(), page);
    EXPECT_FALSE(QFileInfo::exists(exeFolder() + "tide.htm"));

    // Without the template nothing is written, but the name was remembered.
    removeFromExeFolder("vantrel.tml");
    const QString second = work("second.htm");
    dialogs().expectSaveFile(Msg::KEPHtmlSaveTitle, second).expectError(Msg::KEPTemplateMissing.arg("vantrel.tml"));
    commands().GenerateHTML();
    EXPECT_FALSE(QFileInfo::exists(second));
    // The name is stored before the template is looked for, so it stays remembered although no
    // page came about.
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastHTMSave), second);
}
