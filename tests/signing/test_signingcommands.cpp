/*
 * Tests signing and verifying of KEP files through the commands of the main window, with real
 * files and a test PKI. The answers of the user come from ScriptedDialogs objects, which list the
 * expected dialogs in order and hand back prepared replies. SignKepFile(false) is the command that
 * asks for its input, and SignKepFile(true) is the build step, which reads the build options page.
 * A derived fixture repeats the important paths with a key on a software token, and the last tests
 * cover the token key and PIN dialogs by themselves.
 */
#include "commands/signingcommands.h"

#include "app/dialogs/pindialog.h"
#include "app/dialogs/tokenkeydialog.h"
#include "app/mainwindow/buildfilebuttons.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "signing/pkcs11tokens.h"
#include "signing/signingservice.h"
#include "fakepasswordstore.h"
#include "scripteddialogs.h"
#include "signingpki.h"
#include "softtoken.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Password = SigningPki::Password;

// The window offscreen on a settings file of its own, with the test CA as
// the program folder's CAcerts.pem.
class SigningCommandsTest : public ::testing::Test
{
protected:
    // The PKI is made once per test suite and shared by its tests. On failure the pointer is
    // emptied, which SetUp turns into a clear message. The token fixture inherits this function,
    // so its suite makes a PKI of its own.
    static void SetUpTestSuite()
    {
        pki = std::make_unique<SigningPki>();
        if (!pki->make() || !QFile::copy(pki->caFile(), pki->path(QStringLiteral("CAcerts.pem"))))
            pki.reset();
    }
    static void TearDownTestSuite() { pki.reset(); }

    // The order matters: the settings file is written before TdmMain is given its path, the
    // context exists before the window, and the commands are built on the window. Each test gets a
    // new folder and an unsigned KEP file, whose bytes stay in original for later comparison.
    void SetUp() override
    {
        ASSERT_TRUE(pki) << "the test PKI could not be made";
        const QString ini = work.filePath(QStringLiteral("vantrel.ini"));
        writeFile(ini, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n");
        context = std::make_unique<TdmMain>(ini, pki->path(QString()));
        window = std::make_unique<TfrmMain>();
        commands = std::make_unique<SigningCommands>(*window);
        (new BuildFileButtons(*window))->install(); // owned by the window
        kep = work.filePath(QStringLiteral("small.xml"));
        original = smallKep();
        writeFile(kep, original);
    }

    // Takes things down in the reverse order, so the commands go before the window they refer to,
    // and the window before the context.
    void TearDown() override
    {
        commands.reset();
        window.reset();
        context.reset();
    }

    TVantrelIniFile &settings() const { return context->Settings(); }
    MainWindowPages &pages() const { return window->pages(); }
    // Asks the service directly, so a check does not bring up a dialog.
    bool verifies(const QString &file) const { return SigningCommands::service().verifyFile(file).ok; }

    static std::unique_ptr<SigningPki> pki;
    QTemporaryDir work;
    std::unique_ptr<TdmMain> context;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<SigningCommands> commands;
    QString kep;
    QByteArray original;
};

std::unique_ptr<SigningPki> SigningCommandsTest::pki;

// Notes, per open dialog, whether it insisted on an existing file.
class MustExistDialogs : public ScriptedDialogs
{
public:
    std::optional<QString> openFileName(const FileRequest &request) override
    {
        mustExist.append(request.mustExist);
        return ScriptedDialogs::openFileName(request);
    }
    QList<bool> mustExist;
};

} // namespace

TEST_F(SigningCommandsTest, SignCommandAsksForFileCertificateAndPassword)
{
    window->programNameField()->setText(QStringLiteral("Widget Pro"));
    // The object is not passed to the command: being alive is what puts it in place of the real
    // dialogs. That is why many tests below open a block for each run.
    ScriptedDialogs dialogs;
    dialogs.expectOpenFile(ScriptedDialogs::exactly(QStringLiteral("Select KEP file to sign:")), kep)
        .expectOpenFile(ScriptedDialogs::exactly(QStringLiteral("Select certificate to sign with:")),
                        pki->companyPfx())
        .expectPassword(ScriptedDialogs::exactly(QStringLiteral("Enter PFX password:")), Password)
        .expectInformation(
            ScriptedDialogs::exactly(QStringLiteral("Signing successful.\r\n\r\nVerification successful.")));
    // With false the command asks for everything: file, certificate, password. It then verifies
    // its own result, and the single message reports both steps.
    EXPECT_TRUE(commands->SignKepFile(false));
    dialogs.verify();

    const UserDialogs::FileRequest &first = dialogs.shown().at(0).request;
    EXPECT_EQ(first.proposedName, QStringLiteral("kep_file.xml"));
    EXPECT_EQ(first.folder, context->DataFolder());
    EXPECT_EQ(first.filter, QStringLiteral("XML Files (*.xml);;All Files (*)"));
    EXPECT_EQ(dialogs.shown().at(1).request.filter, QStringLiteral("PFX Files (*.pfx);;All Files (*)"));
    EXPECT_TRUE(verifies(kep));

    // The choices are remembered for the next time, the KEP file for any
    // program only.
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastDIZSave), kep);
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastPFXFile), pki->companyPfx());
    // A program name is set above, yet no entry is written under it. The next tests show that such
    // an entry would be preferred when a name is proposed.
    EXPECT_FALSE(settings().ValueExists(QStringLiteral("Widget Pro"), QStringLiteral("_LastKEPFile")));
}

TEST_F(SigningCommandsTest, CancelledSignCommandEndsQuietly)
{
    // Cancels at the file, the certificate and the password in turn. Just the dialogs up to the
    // cancelled one are scripted: with cancelAt 1 the KEP file is answered, the certificate dialog
    // returns nothing, and a password prompt would be unexpected.
    for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
        ScriptedDialogs dialogs;
        dialogs.expectOpenFile({}, cancelAt == 0 ? std::nullopt : std::optional<QString>(kep));
        if (cancelAt >= 1)
            dialogs.expectOpenFile({}, cancelAt == 1 ? std::nullopt : std::optional<QString>(pki->companyPfx()));
        if (cancelAt >= 2)
            dialogs.expectPassword({}, std::nullopt);
        EXPECT_FALSE(commands->SignKepFile(false)) << cancelAt;
        EXPECT_TRUE(dialogs.messages().isEmpty()) << cancelAt;
        // Comparing bytes shows that the file was not even rewritten.
        EXPECT_EQ(readFile(kep), original) << cancelAt;
    }
}

TEST_F(SigningCommandsTest, KepFileProposalFollowsTheProgramThenAnyProgram)
{
    struct Case { QString program; QString lastForProgram; QString lastAny; QString proposed; };
    // The entry of the program wins over the general one, and an empty entry counts as none.
    // Without a program name the entry is not used, although the third row does store one. A
    // remembered path that ends in a slash has no file name to propose, so the default name is
    // used.
    const Case cases[] = {
        {QStringLiteral("Widget Pro"), QStringLiteral("/k/widget.xml"), QStringLiteral("/k/any.xml"),
         QStringLiteral("/k/widget.xml")},
        {QStringLiteral("Widget Pro"), QString(), QStringLiteral("/k/any.xml"), QStringLiteral("/k/any.xml")},
        {QString(), QStringLiteral("/k/widget.xml"), QStringLiteral("/k/any.xml"), QStringLiteral("/k/any.xml")},
        {QStringLiteral("Widget Pro"), QString(), QStringLiteral("/k/folder/"), QStringLiteral("kep_file.xml")},
    };
    for (const Case &c : cases) {
        // Both settings and the name field are written anew for every row, so no row depends on
        // the one before.
        settings().WriteString(QStringLiteral("Widget Pro"), QStringLiteral("_LastKEPFile"), c.lastForProgram);
        settings().WriteStringSetting(Setting::LastDIZSave, c.lastAny);
        window->programNameField()->setText(c.program);
        ScriptedDialogs dialogs;
        // The proposal is read from the request of the dialog, so cancelling is enough and the
        // files in the table need not exist.
        dialogs.expectOpenFile(QStringLiteral("Select KEP file to verify:"), std::nullopt);
        commands->VerifyCommand();
        // Stops here on a mismatch, because the next line takes the first element.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().at(0).request.proposedName, c.proposed) << c.program.toStdString();
        EXPECT_EQ(settings().ReadStringSetting(Setting::LastDIZSave), c.lastAny); // cancelled: unchanged
    }
}

TEST_F(SigningCommandsTest, VerifyCommandShowsTheOutcome)
{
    // Signed through the service and not through the command, so that the script below holds
    // nothing but the dialogs of verifying.
    ASSERT_TRUE(SigningCommands::service().signFile(kep, pki->companyPfx(), Password, true).ok);
    const QString unsignedFile = work.filePath(QStringLiteral("unsigned.xml"));
    writeFile(unsignedFile, original);

    ScriptedDialogs dialogs;
    dialogs.expectOpenFile({}, kep)
        .expectInformation(ScriptedDialogs::exactly(QStringLiteral("Verification successful.")))
        .expectOpenFile({}, unsignedFile)
        .expectWarning(ScriptedDialogs::exactly(
            QStringLiteral("Verification failed.\r\n\r\nError: unable to find signature.")));
    // The first call takes the signed file and its message from the script, the second the
    // unsigned file and its warning.
    commands->VerifyCommand();
    commands->VerifyCommand();
}

TEST_F(SigningCommandsTest, BuildSignsWithTheBuildOptions)
{
    // A build takes its file, certificate and password from these fields, so no file dialog is
    // scripted in this test.
    pages().editBuildKEP()->setText(kep);
    pages().editBuildPFX()->setText(pki->strangerPfx());
    pages().editBuildPwd()->setText(Password);
    {
        // A certificate of somebody else: the generated file stays unsigned.
        ScriptedDialogs dialogs;
        dialogs.expectWarning(ScriptedDialogs::exactly(
            QStringLiteral("Signing failed.\r\n\r\nError: Company name 'Quillon Tools' or personal name "
                           "'Ada Brandt' in KEP file do not match org name '%1' in certificate.\r\n\r\n"
                           "The generated KEP file %2 is left unsigned.")
                .arg(SigningPki::StrangerName, kep)));
        EXPECT_FALSE(commands->SignKepFile(true));
        // The names are checked against the certificate before the file is touched: a refusal
        // leaves it byte for byte as it was.
        EXPECT_EQ(readFile(kep), original);
    }

    pages().editBuildPFX()->setText(pki->companyPfx());
    // A question mark in the password field, blanks around it ignored, makes the build ask for the
    // password instead of using the field.
    pages().editBuildPwd()->setText(QStringLiteral(" ? "));
    {
        ScriptedDialogs dialogs;
        dialogs.expectPassword(ScriptedDialogs::exactly(QStringLiteral("Enter PFX password:")), Password);
        EXPECT_TRUE(commands->SignKepFile(true)); // and no message
        EXPECT_TRUE(verifies(kep));
    }

    // Without a target the build stops with an error and brings up the page where the name is
    // missing.
    pages().editBuildKEP()->clear();
    {
        ScriptedDialogs dialogs;
        dialogs.expectError(ScriptedDialogs::exactly(QStringLiteral("Please specify target KEP file name.")));
        EXPECT_FALSE(commands->SignKepFile(true));
        EXPECT_EQ(pages().PageControl()->currentWidget(), pages().tsBuildOptions());
    }
}

TEST_F(SigningCommandsTest, BrowseButtonsFillTheBuildOptions)
{
    // Found by object name; the fixture installed the actions behind these buttons.
    auto *browseKep = pages().tsBuildOptions()->findChild<QToolButton *>(QStringLiteral("btnBuildKEP"));
    auto *browsePfx = pages().tsBuildOptions()->findChild<QToolButton *>(QStringLiteral("btnBuildPFX"));
    ASSERT_TRUE(browseKep && browsePfx);
    EXPECT_TRUE(browseKep->isEnabled());
    // Cleared first, so that the flag at the end of the test proves that browsing changed the
    // program.
    window->SetProgramModified(false);

    const QString target = work.filePath(QStringLiteral("not yet there.xml"));
    MustExistDialogs dialogs;
    // The KEP file dialog takes a name that is not there yet; the certificate must exist.
    dialogs.expectOpenFile(ScriptedDialogs::exactly(QString()), target)
        .expectOpenFile(ScriptedDialogs::exactly(QStringLiteral("Select certificate to sign with:")),
                        pki->companyPfx());
    browseKep->click();
    browsePfx->click();
    // The values are in the order of the clicks, KEP file first.
    EXPECT_EQ(dialogs.mustExist, (QList<bool>{false, true}));
    EXPECT_EQ(pages().editBuildKEP()->text(), target);
    EXPECT_EQ(pages().editBuildPFX()->text(), pki->companyPfx());
    // The target is remembered on choosing, before any file of that name exists.
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastDIZSave), target);
    EXPECT_TRUE(window->ProgramModified());
}

namespace {

// The fixture's company key and certificate on a software token.
class TokenSigningCommandsTest : public SigningCommandsTest
{
protected:
    // The base fixture has to run first, since the key and certificate imported here are files of
    // its PKI. Both go in under the same name and number, so that they belong together on the
    // token and the certificate can be found for the key.
    void SetUp() override
    {
        SigningCommandsTest::SetUp();
        ASSERT_TRUE(token.ok()) << token.error();
        ASSERT_TRUE(token.importKey(pki->path(QStringLiteral("company.key")).toStdString(), "company", "01"))
            << token.error();
        ASSERT_TRUE(token.importCertificate(pki->path(QStringLiteral("company.pem")).toStdString(), "company", "01"))
            << token.error();
    }

    static QString uri() { return QString::fromStdString(SoftToken::keyUri("company")); }
    static ScriptedDialogs::Match pinPrompt()
    {
        return ScriptedDialogs::exactly(QStringLiteral("Enter the PIN of the token Release:"));
    }

    // A member, so each test starts with a token of its own, and a wrong PIN tried in one test
    // does not count in the next.
    SoftToken token;
};

// The Sign command answered "a key on a token", the key chooser with uri;
// the names it was asked to mark are kept.
class TokenChoiceDialogs : public ScriptedDialogs
{
public:
    // An empty uri stands for a chooser that was cancelled.
    explicit TokenChoiceDialogs(std::optional<QString> uri) : m_uri(std::move(uri)) {}
    std::optional<SigningKeyKind> askSigningKeyKind() override { return SigningKeyKind::TokenKey; }
    std::optional<QString> chooseTokenKey(const SignerNames &names) override
    {
        // Noted before answering, so a cancelled chooser is counted too.
        asked.append(names.company);
        return m_uri;
    }
    QStringList asked;

private:
    std::optional<QString> m_uri;
};

// The PIN dialog answered with the PIN and "Remember the PIN in the keyring".
class RememberingDialogs : public ScriptedDialogs
{
public:
    // Replaces the scripted PIN prompt altogether, so these runs need no expectPassword; what was
    // asked is read from tokens afterwards. The true in the answer is the request to remember.
    std::optional<PinAnswer> askPin(const QString &token) override
    {
        tokens.append(token);
        return PinAnswer{QString::fromLatin1(SoftToken::kPin), true};
    }
    QStringList tokens;
};

// Makes one certificate per organization, each with a key URI put together from label and name,
// such as pkcs11:token=Release;object=Quillon Tools. The fixed date allows the test to compare the
// text shown in the list.
TokenInfo fakeToken(const QString &label, const QStringList &organizations)
{
    TokenInfo info;
    info.label = label;
    for (const QString &organization : organizations)
        info.certificates.append({organization, QStringLiteral("Test CA"), QDateTime(QDate(2030, 1, 31), QTime(), Qt::UTC),
                                  organization, QStringLiteral("pkcs11:token=") + label + QStringLiteral(";object=") + organization});
    return info;
}

} // namespace

TEST_F(TokenSigningCommandsTest, BuildAsksForThePinOfItsTokenKeyOnce)
{
    pages().editBuildKEP()->setText(kep);
    // A key URI alone selects the token; the PFX fields stay empty.
    pages().editBuildKeyURI()->setText(uri());
    {
        ScriptedDialogs dialogs;
        // One prompt is scripted, so a refused PIN must end the build instead of being asked for
        // again at once. Asking on could use up the tries that the token allows.
        dialogs.expectPassword(pinPrompt(), QStringLiteral("0000"))
            .expectWarning(QStringLiteral("Signing failed.\r\n\r\nError: The PIN is wrong; only a few tries are left"));
        EXPECT_FALSE(commands->SignKepFile(true));
        EXPECT_EQ(readFile(kep), original);
    }
    {
        ScriptedDialogs dialogs;
        // The prompt comes again, which shows that the refused PIN was not kept.
        dialogs.expectPassword(pinPrompt(), QString::fromLatin1(SoftToken::kPin));
        EXPECT_TRUE(commands->SignKepFile(true)); // and no message
        EXPECT_TRUE(verifies(kep));
    }
    {
        // Cancelled: the build ends quietly.
        writeFile(kep, original);
        ScriptedDialogs dialogs;
        // Asked once more although the last build succeeded: a PIN that the user did not choose to
        // remember is good for one build.
        dialogs.expectPassword(pinPrompt(), std::nullopt);
        EXPECT_FALSE(commands->SignKepFile(true));
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(readFile(kep), original);
    }
}

TEST_F(TokenSigningCommandsTest, ARememberedPinIsUsedAndForgottenWhenRefused)
{
    pages().editBuildKEP()->setText(kep);
    pages().editBuildKeyURI()->setText(uri());
    FakePasswordStore &store = testPasswordStore();
    // The entry is derived from the key URI, so a remembered PIN belongs to the key it was given
    // for. The name is worked out with the same functions as the program uses, to look into the
    // store directly.
    const QString entry = PasswordStore::entryName(SigningService::pinEntry(uri()));
    {
        RememberingDialogs dialogs;
        EXPECT_TRUE(commands->SignKepFile(true));
        EXPECT_EQ(dialogs.tokens, QStringList{QStringLiteral("Release")});
    }
    EXPECT_EQ(store.entries.value(entry), QString::fromLatin1(SoftToken::kPin));
    {
        // Back to the unsigned content, so the verification below can succeed through this build
        // alone.
        writeFile(kep, original);
        ScriptedDialogs dialogs; // nothing is asked
        EXPECT_TRUE(commands->SignKepFile(true));
        EXPECT_TRUE(verifies(kep));
    }
    // Stands for a PIN that was changed on the token after it had been remembered.
    store.entries.insert(entry, QStringLiteral("0000"));
    {
        writeFile(kep, original);
        ScriptedDialogs dialogs;
        dialogs.expectWarning(QStringLiteral("Signing failed.\r\n\r\nError: The PIN is wrong"));
        // The stored PIN is tried without asking, and its refusal fails this build. Removing the
        // entry afterwards keeps later builds from spending further tries on it.
        EXPECT_FALSE(commands->SignKepFile(true));
    }
    EXPECT_FALSE(store.entries.contains(entry)) << "the next build asks instead";
}

TEST_F(TokenSigningCommandsTest, SignCommandSignsWithTheChosenTokenKey)
{
    // The company name travels from this page to the key chooser, which uses it to mark matching
    // certificates; asked shows below that it arrived.
    pages().Company_Name()->setText(QStringLiteral("Quillon Tools"));
    TokenChoiceDialogs dialogs(uri());
    dialogs.expectOpenFile(ScriptedDialogs::exactly(QStringLiteral("Select KEP file to sign:")), kep)
        .expectPassword(pinPrompt(), QString::fromLatin1(SoftToken::kPin))
        .expectInformation(
            ScriptedDialogs::exactly(QStringLiteral("Signing successful.\r\n\r\nVerification successful.")));
    EXPECT_TRUE(commands->SignKepFile(false));
    dialogs.verify();
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("Quillon Tools")});
    EXPECT_TRUE(verifies(kep));

    // No key chosen: the command ends quietly.
    writeFile(kep, original);
    // Made while the first object is still alive, so the newer one has to take over.
    TokenChoiceDialogs cancelled(std::nullopt);
    // The file is asked for before the key, and no PIN prompt may follow when no key was chosen.
    cancelled.expectOpenFile({}, kep);
    EXPECT_FALSE(commands->SignKepFile(false));
    EXPECT_TRUE(cancelled.messages().isEmpty());
    EXPECT_EQ(readFile(kep), original);
}

// Follows one rule through the page: the key URI decides between PFX file and token, and the radio
// buttons and enabled fields are kept in step with it, whichever of them the user changes.
TEST_F(SigningCommandsTest, SignWithFollowsTheKeyUri)
{
    QRadioButton *pfx = pages().rbSignWithPFX();
    QRadioButton *onToken = pages().rbSignWithToken();
    EXPECT_TRUE(pfx->isChecked());
    EXPECT_FALSE(pages().editBuildChain()->isEnabled());

    // Cleared so that the check below shows that setting the URI marks the program as modified.
    window->SetProgramModified(false);
    const QString uri = QStringLiteral("pkcs11:token=Release;object=signing");
    // Setting the text is enough to switch to the token. The PFX field is then disabled, and the
    // options reach buildOptions() from the page.
    pages().editBuildKeyURI()->setText(uri);
    EXPECT_TRUE(onToken->isChecked());
    EXPECT_FALSE(pages().editBuildPFX()->isEnabled());
    EXPECT_TRUE(pages().chkBuildSha256()->isEnabled());
    EXPECT_TRUE(window->ProgramModified());
    pages().chkBuildSha256()->setChecked(true);
    EXPECT_EQ(window->buildOptions().keyUri, uri);
    EXPECT_EQ(window->buildOptions().digest, QStringLiteral("sha256"));

    // Back to the PFX file: the key is forgotten.
    pfx->click();
    EXPECT_TRUE(pages().editBuildKeyURI()->text().isEmpty());
    EXPECT_TRUE(pages().editBuildPFX()->isEnabled());

    // The token chosen without a key: the chooser asks; cancelled, the PFX file stays.
    {
        TokenChoiceDialogs dialogs(std::nullopt);
        onToken->click();
        // Exactly one question: falling back to the PFX file must not open the chooser again. The
        // click had already checked the token button, so it has to be set back when no key comes.
        EXPECT_EQ(dialogs.asked.size(), 1);
        EXPECT_TRUE(pfx->isChecked());
    }
    {
        TokenChoiceDialogs dialogs(uri);
        // The button is pressed while the PFX file is selected; choosing a key there switches to
        // the token by itself.
        pages().btnBuildKey()->click();
        EXPECT_EQ(pages().editBuildKeyURI()->text(), uri);
        EXPECT_TRUE(onToken->isChecked());
    }
}

TEST(TokenKeyDialog, MarksTheCertificatesThatNameTheCompanyAndRefreshes)
{
    QList<TokenInfo> plugged = {fakeToken(QStringLiteral("Release"), {QStringLiteral("Other Party Inc"),
                                                                      QStringLiteral("Quillon Tools")})};
    // The tokens come from a function and not from a list, so the dialog can ask again on refresh.
    // The lambda holds plugged by reference, which lets the test plug and unplug tokens later.
    TokenKeyDialog dialog({QStringLiteral("Quillon Tools"), QStringLiteral("Ada"), QStringLiteral("Brandt")},
                          [&plugged] { return plugged; });
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lstTokenCertificates"));
    ASSERT_TRUE(list);
    // Rows stand for certificates, not tokens: one token with two certificates gives two.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The icon is the mark of a match, so the foreign certificate has none.
    EXPECT_TRUE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_FALSE(list->topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("2030-01-31"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("Release"));
    // The matching one is chosen to begin with.
    EXPECT_EQ(dialog.keyUri(), QStringLiteral("pkcs11:token=Release;object=Quillon Tools"));

    // A token plugged in later, by its author's name (last name first).
    plugged.append(fakeToken(QStringLiteral("Spare"), {QStringLiteral("Brandt Ada")}));
    auto *refresh = dialog.findChild<QPushButton *>(QStringLiteral("btnRefreshTokens"));
    ASSERT_TRUE(refresh);
    // Changing plugged has no effect on the list until the refresh button is pressed.
    refresh->click();
    // Must hold before going on, since topLevelItem(2) would be null in a shorter list.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_FALSE(list->topLevelItem(2)->icon(0).isNull());

    plugged.clear();
    refresh->click();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // With the rows gone, the key chosen earlier must not be returned any longer.
    EXPECT_TRUE(dialog.keyUri().isEmpty());
}

TEST(PinDialog, NamesTheTokenAndRemembersOnlyWhenAsked)
{
    PinDialog dialog(QStringLiteral("Release"));
    auto *pin = dialog.findChild<QLineEdit *>(QStringLiteral("editPin"));
    auto *remember = dialog.findChild<QCheckBox *>(QStringLiteral("chkRememberPin"));
    ASSERT_TRUE(pin && remember);
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    // Off to begin with, so a PIN is stored just when the user asks for it.
    EXPECT_FALSE(remember->isChecked());
    bool named = false;
    // The dialog may have several labels, so it is enough that one of them names the token.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        named = named || label->text() == QStringLiteral("Enter the PIN of the token Release:");
    EXPECT_TRUE(named);
    pin->setText(QStringLiteral("1234"));
    // The answer reflects the widgets at the time of the call, so it can be read without running
    // the dialog and changes when the box is ticked.
    EXPECT_EQ(dialog.answer().pin, QStringLiteral("1234"));
    EXPECT_FALSE(dialog.answer().remember);
    remember->setChecked(true);
    EXPECT_TRUE(dialog.answer().remember);
}

