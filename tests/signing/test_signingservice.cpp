// SPDX-License-Identifier: GPL-3.0-or-later
#include "signing/signingservice.h"

#include "signing/inksealclient.h"
#include "scripteddialogs.h"
#include "signingpki.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Signs and verifies small KEP files through SigningService with certificates made for the run,
// checking each outcome's ok flag, box kind and message text as well as the bytes left on disk.
// The certificates are made once and shared by the suite, while the work folder and the KEP file
// are new for each fixture test, so a test may sign or spoil its file freely. Later tests cover
// the build step with its password prompt, and the cutting of overlong error texts.
const QString Password = SigningPki::Password;

class SigningServiceTest : public ::testing::Test
{
protected:
    // A failed make() empties the pointer, and that null is how SetUp() learns of the failure.
    static void SetUpTestSuite()
    {
        pki = std::make_unique<SigningPki>();
        if (!pki->make())
            pki.reset();
    }
    static void TearDownTestSuite() { pki.reset(); }

    // GoogleTest skips the test body after a fatal failure in SetUp(), so the bodies can use pki
    // and original without checks of their own.
    void SetUp() override
    {
        ASSERT_TRUE(pki) << "the test PKI could not be made";
        kep = work.filePath(QStringLiteral("small.xml"));
        original = smallKep();
        // An empty text would let the later "file unchanged" comparisons pass on a file that had
        // been emptied.
        ASSERT_FALSE(original.isEmpty());
        writeFile(kep, original);
    }

    // Only builds the path and does not check that the file exists; the "absent" case below relies
    // on this.
    static QString pfx(const char *name) { return pki->path(QString::fromLatin1(name) + ".pfx"); }
    // Gives a new service for each call, so a verification cannot lean on anything a signing left
    // in the object. Needs a pki that is not null.
    SigningService service() const { return SigningService(pki->caFile()); }

    static std::unique_ptr<SigningPki> pki;
    // GoogleTest constructs the fixture anew for each test, so this folder is created and removed
    // once per test.
    QTemporaryDir work;
    QString kep;
    QByteArray original;
};

std::unique_ptr<SigningPki> SigningServiceTest::pki;

} // namespace

TEST_F(SigningServiceTest, SignsInPlaceAndVerifies)
{
    const SigningResult signedResult = service().signFile(kep, pfx("company"), Password, false);
    EXPECT_TRUE(signedResult.ok);
    EXPECT_EQ(signedResult.box, SigningResult::Box::Information);
    // One signFile() call does both steps, signing and then verifying its own result, and the
    // message reports them in that order.
    EXPECT_EQ(signedResult.message, QStringLiteral("Signing successful.\r\n\r\nVerification successful."));
    EXPECT_TRUE(readFile(kep).contains("SignatureValue"));

    const SigningResult verified = service().verifyFile(kep);
    EXPECT_TRUE(verified.ok);
    EXPECT_EQ(verified.box, SigningResult::Box::Information);
    EXPECT_EQ(verified.message, QStringLiteral("Verification successful."));

    // Signing again replaces the signature and, in build mode, says nothing.
    const SigningResult rebuilt = service().signFile(kep, pfx("company"), Password, true);
    EXPECT_TRUE(rebuilt.ok);
    EXPECT_EQ(rebuilt.box, SigningResult::Box::None);
    // The text matches the end of both the opening and the closing tag. A second signature left
    // beside the first would give 4.
    EXPECT_EQ(readFile(kep).count("SignatureValue>"), 2); // one element, opened and closed

    // Another implementation of the standard accepts what we signed.
    QByteArray output;
    EXPECT_EQ(runTool(QStringLiteral("xmlsec1"),
                  {"--verify", "--trusted-pem", pki->caFile(), kep}, work.path(), &output),
              0)
        << output.constData();
}

TEST_F(SigningServiceTest, SignsIntoAnotherFileLeavingTheInputAlone)
{
    const QString out = work.filePath(QStringLiteral("signed.xml"));
    EXPECT_TRUE(service().signFile(kep, pfx("company"), Password, false, out).ok);
    EXPECT_EQ(readFile(kep), original);
    EXPECT_TRUE(service().verifyFile(out).ok);
}

TEST_F(SigningServiceTest, FailedSigningLeavesTheFileUnchanged)
{
    // The name only labels failures; build is passed on as signFile()'s last flag.
    struct Case { const char *name; const char *pfx; QString password; bool build; QString message; };
    // The two wrong password cases differ only in the build flag: a build adds the path of the
    // file it leaves unsigned, and still shows a warning although a successful build is silent.
    const Case cases[] = {
        {"certificate of another organisation", "stranger", Password, false,
         QStringLiteral("Signing failed.\r\n\r\nError: Company name 'Quillon Tools' or personal name "
                        "'Ada Brandt' in KEP file do not match org name 'Br\u00FCcke Software' in certificate.")},
        {"wrong password", "company", QStringLiteral("not it"), false,
         QStringLiteral("Signing failed.\r\n\r\nError: Unable to load private key.")},
        {"wrong password during a build", "company", QStringLiteral("not it"), true,
         QStringLiteral("Signing failed.\r\n\r\nError: Unable to load private key.\r\n\r\n"
                        "The generated KEP file %1 is left unsigned.").arg(kep)},
        {"missing PFX file", "absent", Password, false,
         QStringLiteral("Signing failed.\r\n\r\nError: Unable to load private key.")},
    };
    for (const Case &c : cases) {
        // All cases work on the same file without restoring it, which holds only because each one
        // must leave it byte for byte as it was.
        const SigningResult result = service().signFile(kep, pfx(c.pfx), c.password, c.build);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.box, SigningResult::Box::Warning) << c.name;
        EXPECT_EQ(result.message.toStdString(), c.message.toStdString()) << c.name;
        // The password must not turn up in a text that is shown to the user, whether it was the
        // right one or not.
        EXPECT_FALSE(result.message.contains(c.password)) << c.name;
        EXPECT_EQ(readFile(kep), original) << c.name;
    }
}

TEST_F(SigningServiceTest, SignedButNotVerifiedWithoutTrustedCertificates)
{
    // The folder "missing" is never created, so the trusted certificates cannot be loaded. Signing
    // does not need them and has already written the file when verification fails; a false ok
    // therefore does not mean an unchanged file.
    const SigningService noCerts(work.filePath(QStringLiteral("missing/CAcerts.pem")));
    const SigningResult result = noCerts.signFile(kep, pfx("company"), Password, false);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.box, SigningResult::Box::Warning);
    EXPECT_EQ(result.message, QStringLiteral("Signing successful.\r\n\r\nVerification failed.\r\n\r\n"
                                             "Error: Unable to load trusted certificates."));
    // The file is signed all the same.
    EXPECT_TRUE(service().verifyFile(kep).ok);
}

TEST_F(SigningServiceTest, VerificationFailuresCarryTheLibrarysReason)
{
    const QString unsignedFile = work.filePath(QStringLiteral("unsigned.xml"));
    writeFile(unsignedFile, original);
    // The changed file below is derived from this signed one, so going on after a failure would
    // test the wrong thing.
    ASSERT_TRUE(service().signFile(kep, pfx("company"), Password, true).ok);
    const QString changed = work.filePath(QStringLiteral("changed.xml"));
    // Alters signed content but keeps the signature element, so the file still parses and has a
    // signature, which no longer matches.
    writeFile(changed, readFile(kep).replace("Widget Pro", "Widget Max"));

    struct Case { QString file; QString reason; };
    // The cases stop at different stages: no signature to check, a signature that does not match,
    // and a file that cannot be read at all.
    const Case cases[] = {
        {unsignedFile, QStringLiteral("Error: unable to find signature.")},
        {changed, QStringLiteral("Error: Signature does not verify.")},
        {work.filePath(QStringLiteral("absent.xml")), QStringLiteral("Error: unable to parse KEP file.")},
    };
    for (const Case &c : cases) {
        const SigningResult result = service().verifyFile(c.file);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.box, SigningResult::Box::Warning);
        EXPECT_EQ(result.message, QStringLiteral("Verification failed.\r\n\r\n") + c.reason);
    }
}

// The blocks share one KEP file, and the one that signs it comes last because earlier ones compare
// the file with the original.
TEST_F(SigningServiceTest, BuildStepFollowsTheBuildOptions)
{
    {
        // No PFX file: the build does not sign and asks nothing.
        ScriptedDialogs dialogs;
        // The lone question mark would ask for a password, but the empty PFX name settles the
        // matter first.
        const SigningResult result = service().signForBuild({kep, QString(), QStringLiteral("?")});
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.box, SigningResult::Box::None);
        EXPECT_EQ(readFile(kep), original);
    }
    {
        ScriptedDialogs dialogs;
        const SigningResult result = service().signForBuild({QString(), pfx("company"), Password});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.box, SigningResult::Box::Error);
        EXPECT_EQ(result.message, QStringLiteral("Please specify target KEP file name."));
        // Tells the caller to bring up the build options, where the missing name can be filled in.
        EXPECT_TRUE(result.showBuildOptions);
    }
    {
        // A cancelled prompt ends the step quietly and signs nothing.
        ScriptedDialogs dialogs;
        // An empty optional plays the user cancelling the prompt.
        dialogs.expectPassword(ScriptedDialogs::exactly(QStringLiteral("Enter PFX password:")), std::nullopt);
        const SigningResult result = service().signForBuild({kep, pfx("company"), QStringLiteral("?")});
        EXPECT_FALSE(result.ok);
        // Not ok and yet no box: callers have to look at both to tell a cancelled step from a
        // failed one.
        EXPECT_EQ(result.box, SigningResult::Box::None);
        EXPECT_EQ(readFile(kep), original);
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectPassword(ScriptedDialogs::exactly(QStringLiteral("Enter PFX password:")), Password);
        // Blanks and line ends around the question mark do not stop it from asking, and the
        // password given at the prompt is the one used for signing.
        const SigningResult result = service().signForBuild({kep, pfx("company"), QStringLiteral(" \t?\r\n")});
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.box, SigningResult::Box::None);
        EXPECT_TRUE(service().verifyFile(kep).ok);
    }
}

TEST(SigningService, OnlyALoneQuestionMarkAsksForThePassword)
{
    struct Case { QString typed; bool asks; };
    // QString::trimmed() would not do here: it strips the no-break space U+00A0 but keeps control
    // characters such as U+0001, the reverse of what these cases want.
    const Case cases[] = {
        {QStringLiteral("?"), true},
        {QStringLiteral("  ?\t"), true},
        {QStringLiteral("\x01?\x1F"), true},
        {QStringLiteral("??"), false},
        {QStringLiteral("? x"), false},
        {QStringLiteral("x?"), false},
        {QString(), false},
        {QStringLiteral("\u00A0?"), false}, // only blanks and control characters are trimmed
    };
    for (const Case &c : cases)
        EXPECT_EQ(SigningService::asksForPassword(c.typed), c.asks) << c.typed.toStdString();
}

TEST_F(SigningServiceTest, LongLibraryTextsAreCutAtTheBufferWithoutABrokenCharacter)
{
    // A company name longer than the library's buffer makes the mismatch
    // text overflow it; two-byte letters put the cut inside a character
    // half of the time.
    for (int length : {6000, 6001}) {
        QByteArray text = original;
        // U+00E4 takes two bytes in UTF-8, so 6000 letters put 12000 bytes into the file. Each
        // round starts from the original text, so the name to replace is there again.
        text.replace("Quillon Tools", QString(length, QChar(0xE4)).toUtf8());
        writeFile(kep, text);
        EXPECT_FALSE(service().signFile(kep, pfx("company"), Password, false).ok);
        const QString error = InkSeal::LastSignError();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Error: Company name '\u00E4\u00E4"))) << length;
        // The limit counts UTF-8 bytes, not letters, and keeps one byte of the buffer free.
        EXPECT_LE(error.toUtf8().size(), InkSeal::LastErrorBufferSize - 1);
        // Decoding half a UTF-8 sequence yields the replacement character, so its absence shows
        // that the text ends on a whole letter.
        EXPECT_FALSE(error.contains(QChar::ReplacementCharacter)) << length;
    }
}
