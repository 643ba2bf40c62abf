// The helpers beside the fields: the file size from a chosen file (64-bit
// sizes included), the link checks and their schemes, and loading a long
// text from a file in each of its encodings, with the refusals that leave
// the field as it was.
#include "windowfixture.h"

#include "app/startup.h"
#include "app/mainwindow/toolcommands.h"
#include "core/messages.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Shares one started window per test and keeps links from reaching the desktop: the shell-open
// hook only notes the target in opened.
class ToolCommandsTest : public WindowTest
{
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        startWindow();
        Startup::installSubsystemCommands(*window);
        // The hook captures this fixture, so it has to be taken out again before the fixture goes;
        // the one it replaces is kept for that.
        previousShellOpen = TdmMain::SetShellOpenHook([this](const QString &target) { opened.append(target); });
    }

    void TearDown() override
    {
        // Restored before the base class takes the window down, so no later call can reach the
        // dead fixture.
        TdmMain::SetShellOpenHook(previousShellOpen);
        WindowTest::TearDown();
    }

    void click(const QString &button)
    {
        auto *found = field<QAbstractButton>(button);
        ASSERT_NE(found, nullptr);
        // QAbstractButton::click() silently does nothing on a disabled button; the assertion turns
        // that into a named failure.
        ASSERT_TRUE(found->isEnabled()) << qPrintable(button);
        found->click();
    }

    /// Clicks a load-text button with the file as the dialog's answer.
    void loadInto(const QString &button, const QString &fileName)
    {
        // The answer has to be queued first, because the file dialog opens inside the click.
        dialogs.expectOpenFile(Msg::ToolTextFileTitle, fileName);
        click(button);
    }

    // Targets in the order they were opened; a test with several clicks clears it between them.
    QStringList opened;
    TdmMain::ShellOpenHook previousShellOpen;
};

TEST_F(ToolCommandsTest, FileSizeTakesTheFull64BitSizeOfASparseFile)
{
    const QString big = path(QStringLiteral("release-5g.tar.gz"));
    // 5368709120 + 123 gives 5368709243; cut to 32 bits it would read 1073741947. The LL suffix
    // makes the multiplication 64-bit, as the product does not fit an int.
    const qint64 size = 5LL * 1024 * 1024 * 1024 + 123; // past 4 GiB, so a 32-bit size would wrap
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The inner block closes the file before the button is clicked, so the size is read from a
        // finished file.
        ASSERT_TRUE(file.resize(size)); // sparse: no blocks written
    }
    dialogs.expectOpenFile(Msg::ToolFileSizeTitle, big);
    click(QStringLiteral("btnFileSize"));

    EXPECT_EQ(pages().File_Size_Bytes()->text(), QStringLiteral("5368709243"));
    EXPECT_TRUE(window->ProgramModified());
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastEXEFile), big);

    // The request: the kinds a Linux author ships first, in the data folder,
    // no proposal before a file was chosen.
    const UserDialogs::FileRequest &request = dialogs.shown().first().request;
    EXPECT_TRUE(request.filter.startsWith(QStringLiteral(
        "Zip/Exe and Package Files (*.zip *.exe *.tar.gz *.tgz *.tar.xz *.deb *.rpm *.AppImage);;")));
    EXPECT_EQ(request.folder, dataFolder());
    EXPECT_TRUE(request.proposedName.isEmpty());
    EXPECT_TRUE(request.mustExist);
}

TEST_F(ToolCommandsTest, FileSizeProposesTheLastFileAndChangesNothingWhenCancelledOrGone)
{
    const QString small = path(QStringLiteral("setup.exe"));
    writeFile(small, "MZ1234");
    // Stored as if chosen earlier; the next dialog should propose it.
    settings().WriteStringSetting(Setting::LastEXEFile, small);
    pages().File_Size_Bytes()->setText(QStringLiteral("77"));
    window->SetProgramModified(false);

    // No value stands for Cancel: the size of 77 stays and the program is not marked as modified.
    dialogs.expectOpenFile(Msg::ToolFileSizeTitle, std::nullopt);
    click(QStringLiteral("btnFileSize"));
    EXPECT_EQ(dialogs.shown().last().request.proposedName, small);
    EXPECT_EQ(pages().File_Size_Bytes()->text(), QStringLiteral("77"));
    EXPECT_FALSE(window->ProgramModified());

    // A file gone between the dialog and the size: said so, the size kept.
    const QString gone = path(QStringLiteral("gone.zip"));
    // Two boxes are expected from one click, in this order: the file dialog, then the error naming
    // the file.
    dialogs.expectOpenFile(Msg::ToolFileSizeTitle, gone).expectError(Msg::ToolFileSizeNotFound.arg(gone));
    click(QStringLiteral("btnFileSize"));
    EXPECT_EQ(pages().File_Size_Bytes()->text(), QStringLiteral("77"));
    // The choice is remembered before the size is known, so even a file that is gone becomes the
    // last file.
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastEXEFile), gone);

    // A remembered folder without a file name is no proposal.
    settings().WriteStringSetting(Setting::LastEXEFile, work.path() + u'/');
    dialogs.expectOpenFile(Msg::ToolFileSizeTitle, small);
    click(QStringLiteral("btnFileSize"));
    EXPECT_TRUE(dialogs.shown().last().request.proposedName.isEmpty());
    // The six bytes of "MZ1234" written at the start.
    EXPECT_EQ(pages().File_Size_Bytes()->text(), QStringLiteral("6"));
}

TEST_F(ToolCommandsTest, EveryLinkButtonOpensItsOwnField)
{
    const QList<std::pair<QString, QString>> buttons = {
        {QStringLiteral("btnCompCheckURL"), QStringLiteral("Company_WebSite_URL")},
        {QStringLiteral("btnAppInfoCheckURL"), QStringLiteral("Application_Info_URL")},
        {QStringLiteral("btnAppOrderCheckURL"), QStringLiteral("Application_Order_URL")},
        {QStringLiteral("btnAppScreenCheckURL"), QStringLiteral("Application_Screenshot_URL")},
        {QStringLiteral("btnAppIconCheckURL"), QStringLiteral("Application_Icon_URL")},
        {QStringLiteral("btnAppKepCheckURL"), QStringLiteral("Application_XML_File_URL")},
        {QStringLiteral("btnAppDL1CheckURL"), QStringLiteral("Primary_Download_URL")},
        {QStringLiteral("btnAppDL2CheckURL"), QStringLiteral("Secondary_Download_URL")},
        {QStringLiteral("btnAppDL3CheckURL"), QStringLiteral("Additional_Download_URL_1")},
        {QStringLiteral("btnAppDL4CheckURL"), QStringLiteral("Additional_Download_URL_2")},
    };
    // All fields are filled before any click, each address ending in its own field's name. A
    // button tied to the wrong field then opens a different address instead of an empty one.
    for (const auto &[button, name] : buttons)
        field<QLineEdit>(name)->setText(QStringLiteral("https://quillon.example/") + name);
    // Clears what filling the fields may have set, so the last check speaks only of the clicks.
    window->SetProgramModified(false);
    for (const auto &[button, name] : buttons) {
        // Emptied for each button, so the comparison also catches a link opened twice.
        opened.clear();
        click(button);
        EXPECT_EQ(opened, QStringList{QStringLiteral("https://quillon.example/") + name}) << qPrintable(button);
        EXPECT_EQ(field<QAbstractButton>(button)->toolTip(), QStringLiteral("Click to launch browser to verify link"));
    }
    EXPECT_FALSE(window->ProgramModified());
}

TEST_F(ToolCommandsTest, LoadTextReadsEachEncodingAndReplacesTheWholeField)
{
    // The UTF-16 bytes contain zeros, so their length is given: a 2-byte mark and 8 units of 2
    // bytes make 18. The literals are split after the mark because a hex escape would swallow a
    // following "C". The last case has no mark, and its lone E9 is not valid UTF-8, so it is read
    // as Windows-1252, where 80 is the euro sign. CR LF, LF and a lone CR all become one line
    // break.
    struct Case { const char *name; QByteArray bytes; };
    // "Café €" over two lines, as each kind of file holds it.
    const Case cases[] = {
        {"utf16le-mark", QByteArray("\xFF\xFE" "C\0a\0f\0\xE9\0\r\0\n\0 \0\xAC\x20", 18)},
        {"utf16be-mark", QByteArray("\xFE\xFF" "\0C\0a\0f\0\xE9\0\r\0\n\0 \x20\xAC", 18)},
        {"utf8-mark", QByteArray("\xEF\xBB\xBF" "Caf\xC3\xA9\r\n \xE2\x82\xAC")},
        {"utf8", QByteArray("Caf\xC3\xA9\n \xE2\x82\xAC")},
        {"windows-1252", QByteArray("Caf\xE9\r \x80")},
    };
    auto *eula = field<QPlainTextEdit>(QStringLiteral("EULA"));
    for (const Case &c : cases) {
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".txt"));
        writeFile(file, c.bytes);
        // Put back on every pass, so that a load which appended would show. It also resets the
        // undo history, leaving the load as the only step to undo.
        eula->setPlainText(QStringLiteral("old text"));
        window->SetProgramModified(false);
        loadInto(QStringLiteral("btnEulaLoad"), file);
        EXPECT_EQ(eula->toPlainText(), QStringLiteral("Caf\u00E9\n \u20AC")) << c.name;
        EXPECT_TRUE(window->ProgramModified()) << c.name;
        EXPECT_EQ(settings().ReadStringSetting(Setting::LastTXTFile), file);
    }
    // One edit: Undo brings the text before the load back.
    eula->undo();
    EXPECT_EQ(eula->toPlainText(), QStringLiteral("old text"));

    // The request of the fifth pass, windows-1252.txt, which is why its proposal is the file of
    // the fourth.
    const UserDialogs::FileRequest &request = dialogs.shown().last().request;
    EXPECT_EQ(request.filter, QStringLiteral("Text Files (*.txt);;All Files (*)"));
    EXPECT_EQ(request.defaultExtension, QStringLiteral("txt"));
    EXPECT_EQ(request.proposedName, path(QStringLiteral("utf8.txt"))); // the previous choice
    EXPECT_EQ(request.folder, dataFolder());

    // The other button fills the other field.
    loadInto(QStringLiteral("btnDistAgreementLoad"), path(QStringLiteral("utf8.txt")));
    EXPECT_EQ(field<QPlainTextEdit>(QStringLiteral("Distribution_Permissions"))->toPlainText(),
              QStringLiteral("Caf\u00E9\n \u20AC"));
}

TEST_F(ToolCommandsTest, LoadTextRefusesBrokenAndUnreadableFilesAndKeepsTheField)
{
    // A folder with a text file's name: it exists, but cannot be read as a file.
    QDir().mkpath(path(QStringLiteral("folder.txt")));

    // The first has 3 bytes after its mark, half a unit too many. In the second, D800 is followed
    // by 0041, not by the second half of a pair. The third has a UTF-8 mark, so its bare E9 is an
    // error and not taken for Windows-1252. The fourth contains zero bytes without a mark.
    struct Case { const char *name; QByteArray bytes; QString message; };
    const Case cases[] = {
        {"odd-utf16le.txt", QByteArray("\xFF\xFE" "A\0B", 5), QStringLiteral("UTF-16 little-endian byte-order mark")},
        {"lone-surrogate.txt", QByteArray("\xFE\xFF" "\xD8\x00\0A", 6), QStringLiteral("UTF-16 big-endian byte-order mark")},
        {"bad-utf8.txt", QByteArray("\xEF\xBB\xBF" "Caf\xE9"), QStringLiteral("what follows is not valid UTF-8 text")},
        {"binary.txt", QByteArray("MZ\0\0\x90\0", 6), QStringLiteral("it is not a text file")},
        {"missing.txt", {}, QStringLiteral("Cannot read the text file")},
        {"folder.txt", {}, QStringLiteral("Cannot read the text file")},
    };
    auto *permissions = field<QPlainTextEdit>(QStringLiteral("Distribution_Permissions"));
    permissions->setPlainText(QStringLiteral("kept"));
    window->SetProgramModified(false);
    for (const Case &c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        // The last two cases have no bytes: writing would create the file that must be missing,
        // and the other name is already a folder.
        if (!c.bytes.isEmpty())
            writeFile(file, c.bytes);
        dialogs.expectOpenFile(Msg::ToolTextFileTitle, file).expectError(c.message);
        click(QStringLiteral("btnDistAgreementLoad"));
        EXPECT_EQ(permissions->toPlainText(), QStringLiteral("kept")) << c.name;
        EXPECT_FALSE(window->ProgramModified()) << c.name;
        // The refused file is still remembered as the last choice, though neither the text nor the
        // modified flag changed.
        EXPECT_EQ(settings().ReadStringSetting(Setting::LastTXTFile), file);
    }
}

TEST_F(ToolCommandsTest, LoadTextRefusesAFileBeyondTheLimit)
{
    const QString large = path(QStringLiteral("large.txt"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte past the limit, the smallest size that must be refused; resize() gives the
        // length without writing any text.
        ASSERT_TRUE(file.resize(ToolCommands::MaxTextFileBytes + 1));
    }
    auto *eula = field<QPlainTextEdit>(QStringLiteral("EULA"));
    // Known text, so that a partial load or a cleared field would show after the refusal.
    eula->setPlainText(QStringLiteral("kept"));
    dialogs.expectOpenFile(Msg::ToolTextFileTitle, large).expectError(QStringLiteral("is larger than 16 MiB"));
    click(QStringLiteral("btnEulaLoad"));
    EXPECT_EQ(eula->toPlainText(), QStringLiteral("kept"));
}

} // namespace
