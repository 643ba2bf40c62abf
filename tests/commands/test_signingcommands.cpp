// Sign, Verify and Build's signing step over the real signing library,
// with a PKI made at test time as the program folder's trusted certificates.
#include "commandstest.h"

#include "commands/signingcommands.h"
#include "core/dmmain.h"
#include "signing/signingservice.h"
#include "fakepasswordstore.h"
#include "signingpki.h"
#include "softtoken.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Password = SigningPki::Password;

// The commands on the editor, with the test CA as the program folder's
// CAcerts.pem.
class SigningCommandsTest : public CommandsTest
{
protected:
    // The PKI is made once per suite, not per test. A failure leaves pki null, which SetUp() turns
    // into a failure of each test. The token fixture below inherits this function, so its suite
    // makes a PKI of its own.
    static void SetUpTestSuite()
    {
        pki = std::make_unique<SigningPki>();
        if (!pki->make())
            pki.reset();
    }
    static void TearDownTestSuite() { pki.reset(); }

    void SetUp() override
    {
        CommandsTest::SetUp();
        ASSERT_TRUE(pki) << "the test PKI could not be made";
        ASSERT_TRUE(QFile::copy(pki->caFile(), exeFolder() + QStringLiteral("CAcerts.pem")));
        commands = std::make_unique<SigningCommands>(editor());
        kep = work(QStringLiteral("small.xml"));
        original = smallKep();
        writeFile(kep, original);
    }

    void TearDown() override
    {
        // The commands were built on editor(), so they go before the base fixture is torn down.
        // After a failed SetUp() the pointer may still be null, and resetting it then does
        // nothing.
        commands.reset();
        CommandsTest::TearDown();
    }

    // Checks the file on disk through the service, independently of what the command told the
    // user.
    bool verifies(const QString &file) const { return SigningCommands::service().verifyFile(file).ok; }

    static std::unique_ptr<SigningPki> pki;
    std::unique_ptr<SigningCommands> commands;
    QString kep;
    // The unsigned bytes. Tests compare with them to show that a failed or cancelled run wrote
    // nothing, and write them back before signing again.
    QByteArray original;
};

std::unique_ptr<SigningPki> SigningCommandsTest::pki;

} // namespace

TEST_F(SigningCommandsTest, SignCommandAsksForFileCertificateAndPassword)
{
    // With a program name set, an entry for this program could be written; the last check shows
    // that signing stores none.
    setField(QStringLiteral("Program_Name"), QStringLiteral("Widget Pro"));
    // The script is not handed to the command: constructing it is enough to make it answer the
    // questions. Later tests therefore give each run its own block and script.
    ScriptedDialogs dialogs;
    dialogs.expectOpenFile(ScriptedDialogs::exactly(QStringLiteral("Select KEP file to sign:")), kep)
        .expectOpenFile(ScriptedDialogs::exactly(QStringLiteral("Select certificate to sign with:")),
                        pki->companyPfx())
        .expectPassword(ScriptedDialogs::exactly(QStringLiteral("Enter PFX password:")), Password)
        .expectInformation(
            ScriptedDialogs::exactly(QStringLiteral("Signing successful.\r\n\r\nVerification successful.")));
    // False runs the command that asks for everything and reports the result; true signs with the
    // Build options.
    EXPECT_TRUE(commands->SignKepFile(false));
    dialogs.verify();

    const UserDialogs::FileRequest &first = dialogs.shown().at(0).request;
    EXPECT_EQ(first.proposedName, QStringLiteral("kep_file.xml"));
    EXPECT_EQ(first.folder, dmMain->DataFolder());
    EXPECT_EQ(first.filter, QStringLiteral("XML Files (*.xml);;All Files (*)"));
    EXPECT_EQ(dialogs.shown().at(1).request.filter, QStringLiteral("PFX Files (*.pfx);;All Files (*)"));
    EXPECT_TRUE(verifies(kep));

    // The choices are remembered for the next time, the KEP file for any
    // program only.
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastDIZSave), kep);
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastPFXFile), pki->companyPfx());
    EXPECT_FALSE(settings().ValueExists(QStringLiteral("Widget Pro"), QStringLiteral("_LastKEPFile")));
}

TEST_F(SigningCommandsTest, CancelledSignCommandEndsQuietly)
{
    // Each pass cancels one step later: 0 at the KEP file, 1 at the certificate, 2 at the
    // password. In pass 1 the first dialog returns kep, the second nothing, and no password
    // question is scripted.
    for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
        ScriptedDialogs dialogs;
        dialogs.expectOpenFile({}, cancelAt == 0 ? std::nullopt : std::optional<QString>(kep));
        if (cancelAt >= 1)
            dialogs.expectOpenFile({}, cancelAt == 1 ? std::nullopt : std::optional<QString>(pki->companyPfx()));
        if (cancelAt >= 2)
            dialogs.expectPassword({}, std::nullopt);
        EXPECT_FALSE(commands->SignKepFile(false)) << cancelAt;
        // Cancelling is no error, so no message may appear, although the command returns false.
        EXPECT_TRUE(dialogs.messages().isEmpty()) << cancelAt;
        EXPECT_EQ(readFile(kep), original) << cancelAt;
    }
}

TEST_F(SigningCommandsTest, KepFileProposalFollowsTheProgramThenAnyProgram)
{
    struct Case { QString program; QString lastForProgram; QString lastAny; QString proposed; };
    // The program's own last file comes first, then the one for any program. In the third case the
    // program name is empty, so the stored /k/widget.xml does not count. In the fourth the path
    // ends in a slash and holds no file name, which leaves the default.
    const Case cases[] = {
        {QStringLiteral("Widget Pro"), QStringLiteral("/k/widget.xml"), QStringLiteral("/k/any.xml"),
         QStringLiteral("/k/widget.xml")},
        {QStringLiteral("Widget Pro"), QString(), QStringLiteral("/k/any.xml"), QStringLiteral("/k/any.xml")},
        {QString(), QStringLiteral("/k/widget.xml"), QStringLiteral("/k/any.xml"), QStringLiteral("/k/any.xml")},
        {QStringLiteral("Widget Pro"), QString(), QStringLiteral("/k/folder/"), QStringLiteral("kep_file.xml")},
    };
    for (const Case &c : cases) {
        // Stored under the fixed name even when the field is empty, so the third case has an entry
        // it must pass over.
        settings().WriteString(QStringLiteral("Widget Pro"), QStringLiteral("_LastKEPFile"), c.lastForProgram);
        settings().WriteStringSetting(Setting::LastDIZSave, c.lastAny);
        setField(QStringLiteral("Program_Name"), c.program);
        ScriptedDialogs dialogs;
        // Cancelling is enough here: the proposal is already in the recorded request, and the
        // paths need not exist.
        dialogs.expectOpenFile(QStringLiteral("Select KEP file to verify:"), std::nullopt);
        commands->VerifyCommand();
        // An ASSERT, because at(0) on an empty list would abort the whole test program.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().at(0).request.proposedName, c.proposed) << c.program.toStdString();
        EXPECT_EQ(settings().ReadStringSetting(Setting::LastDIZSave), c.lastAny); // cancelled: unchanged
    }
}

TEST_F(SigningCommandsTest, VerifyCommandShowsTheOutcome)
{
    // Signed through the service directly, so that the command under test does nothing but verify.
    ASSERT_TRUE(SigningCommands::service().signFile(kep, pki->companyPfx(), Password, true).ok);
    const QString unsignedFile = work(QStringLiteral("unsigned.xml"));
    writeFile(unsignedFile, original);

    ScriptedDialogs dialogs;
    // One script serves both calls: the first takes the opening pair of answers, the second the
    // pair for the unsigned file.
    dialogs.expectOpenFile({}, kep)
        .expectInformation(ScriptedDialogs::exactly(QStringLiteral("Verification successful.")))
        .expectOpenFile({}, unsignedFile)
        .expectWarning(ScriptedDialogs::exactly(
            QStringLiteral("Verification failed.\r\n\r\nError: unable to find signature.")));
    commands->VerifyCommand();
    commands->VerifyCommand();
}

TEST_F(SigningCommandsTest, BuildSignsWithTheBuildOptions)
{
    setField(QStringLiteral("editBuildKEP"), kep);
    // The password is right and the PFX opens; what stops the signing is that the certificate's
    // organisation matches neither the company nor the person named in the KEP file.
    setField(QStringLiteral("editBuildPFX"), pki->strangerPfx());
    setField(QStringLiteral("editBuildPwd"), Password);
    {
        // A certificate of somebody else: the generated file stays unsigned.
        ScriptedDialogs dialogs;
        dialogs.expectWarning(ScriptedDialogs::exactly(
            QStringLiteral("Signing failed.\r\n\r\nError: Company name 'Quillon Tools' or personal name "
                           "'Ada Brandt' in KEP file do not match org name '%1' in certificate.\r\n\r\n"
                           "The generated KEP file %2 is left unsigned.")
                .arg(SigningPki::StrangerName, kep)));
        EXPECT_FALSE(commands->SignKepFile(true));
        EXPECT_EQ(readFile(kep), original);
    }

    setField(QStringLiteral("editBuildPFX"), pki->companyPfx());
    // A question mark, even with blanks around it, is not used as the password but makes the build
    // ask for one.
    setField(QStringLiteral("editBuildPwd"), QStringLiteral(" ? "));
    {
        ScriptedDialogs dialogs;
        dialogs.expectPassword(ScriptedDialogs::exactly(QStringLiteral("Enter PFX password:")), Password);
        EXPECT_TRUE(commands->SignKepFile(true)); // and no message
        EXPECT_TRUE(verifies(kep));
    }

    // The PFX and password fields are still filled, so the target name is the one thing missing.
    // Besides the error, the editor is expected to show the page where it can be entered.
    setField(QStringLiteral("editBuildKEP"), QString());
    {
        ScriptedDialogs dialogs;
        dialogs.expectError(ScriptedDialogs::exactly(QStringLiteral("Please specify target KEP file name.")));
        EXPECT_FALSE(commands->SignKepFile(true));
        EXPECT_EQ(editor().shownPage(), EditorPage::BuildOptions);
    }
}

namespace {

// The fixture's company key and certificate on a software token.
class TokenSigningCommandsTest : public SigningCommandsTest
{
protected:
    void SetUp() override
    {
        SigningCommandsTest::SetUp();
        ASSERT_TRUE(token.ok()) << token.error();
        // Key and certificate get the same label and id, which is how the objects on a token are
        // recognised as a pair; uri() finds the key by that label.
        ASSERT_TRUE(token.importKey(pki->path(QStringLiteral("company-key.pem")).toStdString(), "company", "01"))
            << token.error();
        ASSERT_TRUE(token.importCertificate(pki->path(QStringLiteral("company.pem")).toStdString(), "company", "01"))
            << token.error();
    }

    // Fills in the target and the key URI but no PIN, so a build has to get the PIN from a dialog,
    // the password store or its caller.
    void signWithTheTokenAtBuild()
    {
        setField(QStringLiteral("editBuildKEP"), kep);
        setField(QStringLiteral("editBuildKeyURI"), uri());
    }

    static QString uri() { return QString::fromStdString(SoftToken::keyUri("company")); }
    // The prompt names the token, "Release", and not the key, whose label is "company".
    static ScriptedDialogs::Match pinPrompt()
    {
        return ScriptedDialogs::exactly(QStringLiteral("Enter the PIN of the token Release:"));
    }

    SoftToken token;
};

// The Sign command answered "a key on a token", the key chooser with uri;
// the companies it was asked to mark are kept.
class TokenChoiceDialogs : public ScriptedDialogs
{
public:
    // Without a value the chooser behaves as if the user had closed it without choosing.
    explicit TokenChoiceDialogs(std::optional<QString> uri) : m_uri(std::move(uri)) {}
    // Answering with a token key leads to chooseTokenKey() instead of the dialog for a PFX file.
    std::optional<SigningKeyKind> askSigningKeyKind() override { return SigningKeyKind::TokenKey; }
    std::optional<QString> chooseTokenKey(const SignerNames &names) override
    {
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
    // Overridden because the answer must also carry the wish to remember the PIN. The token names
    // are collected to show how often the question came up.
    std::optional<PinAnswer> askPin(const QString &token) override
    {
        tokens.append(token);
        return PinAnswer{QString::fromLatin1(SoftToken::kPin), true};
    }
    QStringList tokens;
};

} // namespace

TEST_F(TokenSigningCommandsTest, BuildAsksForThePinOfItsTokenKeyOnce)
{
    signWithTheTokenAtBuild();
    {
        ScriptedDialogs dialogs;
        // The wrong PIN fails this run without a second question, and nothing is written to the
        // file.
        dialogs.expectPassword(pinPrompt(), QStringLiteral("0000"))
            .expectWarning(QStringLiteral("Signing failed.\r\n\r\nError: The PIN is wrong; only a few tries are left"));
        EXPECT_FALSE(commands->SignKepFile(true));
        EXPECT_EQ(readFile(kep), original);
    }
    {
        ScriptedDialogs dialogs;
        // One refused try has not locked the token, and the refused PIN was not kept: the next run
        // asks again.
        dialogs.expectPassword(pinPrompt(), QString::fromLatin1(SoftToken::kPin));
        EXPECT_TRUE(commands->SignKepFile(true)); // and no message
        EXPECT_TRUE(verifies(kep));
    }
    {
        // Cancelled: the build ends quietly.
        writeFile(kep, original);
        ScriptedDialogs dialogs;
        dialogs.expectPassword(pinPrompt(), std::nullopt);
        EXPECT_FALSE(commands->SignKepFile(true));
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(readFile(kep), original);
    }
    {
        // A PIN given in advance is taken as it is.
        ScriptedDialogs dialogs;
        // No question is scripted, so one would fail the test. The cancelled run before left the
        // file unsigned, which means the signature found next comes from this call.
        EXPECT_TRUE(commands->signBuildTarget(QString::fromLatin1(SoftToken::kPin)));
        EXPECT_TRUE(verifies(kep));
    }
}

TEST_F(TokenSigningCommandsTest, ARememberedPinIsUsedAndForgottenWhenRefused)
{
    signWithTheTokenAtBuild();
    FakePasswordStore &store = testPasswordStore();
    // The entry is derived from the key URI, the same one the build uses, so the test looks where
    // the commands store the PIN.
    const QString entry = PasswordStore::entryName(SigningService::pinEntry(uri()));
    {
        RememberingDialogs dialogs;
        EXPECT_TRUE(commands->SignKepFile(true));
        // Exactly one element: the PIN was asked for once during the run.
        EXPECT_EQ(dialogs.tokens, QStringList{QStringLiteral("Release")});
    }
    EXPECT_EQ(store.entries.value(entry), QString::fromLatin1(SoftToken::kPin));
    {
        // The first run signed the file. Without putting the unsigned bytes back, the check below
        // would pass on the old signature.
        writeFile(kep, original);
        ScriptedDialogs dialogs; // nothing is asked
        EXPECT_TRUE(commands->SignKepFile(true));
        EXPECT_TRUE(verifies(kep));
    }
    // Stands for a PIN that has become wrong since it was stored. The run fails with a warning
    // instead of asking at once.
    store.entries.insert(entry, QStringLiteral("0000"));
    {
        writeFile(kep, original);
        ScriptedDialogs dialogs;
        dialogs.expectWarning(QStringLiteral("Signing failed.\r\n\r\nError: The PIN is wrong"));
        EXPECT_FALSE(commands->SignKepFile(true));
    }
    // Tokens commonly lock after several wrong PINs, so a refused one must not stay in the store,
    // where each build would try it again.
    EXPECT_FALSE(store.entries.contains(entry)) << "the next build asks instead";
}

TEST_F(TokenSigningCommandsTest, SignCommandSignsWithTheChosenTokenKey)
{
    setField(QStringLiteral("Company_Name"), QStringLiteral("Quillon Tools"));
    // The kind of key and the key itself are answered by the overrides, so the script holds just
    // the KEP file, the PIN and the final message, in that order.
    TokenChoiceDialogs dialogs(uri());
    dialogs.expectOpenFile(ScriptedDialogs::exactly(QStringLiteral("Select KEP file to sign:")), kep)
        .expectPassword(pinPrompt(), QString::fromLatin1(SoftToken::kPin))
        .expectInformation(
            ScriptedDialogs::exactly(QStringLiteral("Signing successful.\r\n\r\nVerification successful.")));
    EXPECT_TRUE(commands->SignKepFile(false));
    dialogs.verify();
    // The chooser was opened once and was given the company to mark.
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("Quillon Tools")});
    EXPECT_TRUE(verifies(kep));
}

TEST_F(TokenSigningCommandsTest, SignCommandWithoutAKeyChosenEndsQuietly)
{
    TokenChoiceDialogs dialogs(std::nullopt);
    // Nothing is scripted after the KEP file: without a chosen key the command must stop before it
    // asks for a PIN.
    dialogs.expectOpenFile({}, kep);
    EXPECT_FALSE(commands->SignKepFile(false));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(readFile(kep), original);
}

