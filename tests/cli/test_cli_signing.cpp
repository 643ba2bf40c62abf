// sign and verify-signature: the signing client without a window, the
// password sources, and interoperation with xmlsec1.
#include "clirunner.h"
#include "clipki.h"
#include "runtool.h"
#include "softtoken.h"

#include "signing/buildpasswordcipher.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Signs and verifies KEP files through vantrel-cli and has xmlsec1 confirm the results. The test
// keys and the unsigned example are made once for a suite and shared through static members, while
// each test signs a fresh copy in its own work folder. If that preparation fails, the reason is
// kept in pkiError and SetUp() fails every test with it. The token tests further down derive from
// this fixture and add a key on a software token.
class CliSigning : public ::testing::Test
{
protected:
    // Runs once for each suite, so again for the token tests that inherit it. Each failing branch
    // only records its reason and falls through to the reset at the end, and success returns
    // before it.
    static void SetUpTestSuite()
    {
        pki = std::make_unique<CliPki>();
        company = exampleCompanyName();
        if (company.isEmpty()) {
            pkiError = QStringLiteral("the example has no company name");
        } else if (!pki->make(company)) {
            // Copied here, since the object holding the error is destroyed below.
            pkiError = pki->error();
        } else {
            // The KEP file of the shipped example, as vantrel-cli generates it.
            const CliRunner generator;
            // Written beside the test keys, because the runner used here is gone when this
            // function ends.
            const CliResult result = generator.run({"generate", "--output", pki->path(QStringLiteral("example.xml"))});
            example = readFile(pki->path(QStringLiteral("example.xml")));
            if (result.status == 0 && !example.isEmpty())
                return;
            pkiError = QStringLiteral("generate: ") + result.errText();
        }
        pki.reset();
    }
    // Ends the shared keys with the suite instead of leaving them to the destruction of statics at
    // exit.
    static void TearDownTestSuite() { pki.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use pki
        // without checking it.
        ASSERT_TRUE(pki) << pkiError.toStdString();
        original = example;
        kep = cli.workFile(QStringLiteral("orbit.xml"));
        passwordFile = cli.workFile(QStringLiteral("password.txt"));
        ASSERT_TRUE(writeFile(kep, original));
        // The line break is not part of the password, so signing with this file also shows that it
        // is cut off.
        ASSERT_TRUE(writeFile(passwordFile, CliPki::Password.toUtf8() + "\n"));
    }

    // Names no password source and no CA: each test adds its own through the argument. The KEP
    // file is signed in place unless --output is among them.
    QStringList signArguments(const QStringList &more = {}) const
    {
        return QStringList{QStringLiteral("sign"), kep, QStringLiteral("--pfx"), pki->pfxFile()} + more;
    }

    static std::unique_ptr<CliPki> pki;
    // Holds the reason only when pki is empty after the suite's set-up.
    static QString pkiError;
    // Also the name on the certificate, which the token listing is checked against.
    static QString company;
    static QByteArray example;
    CliRunner cli;
    QString kep;
    QString passwordFile;
    // The unsigned bytes, used to put the file back between cases and to prove that a failed run
    // left it alone.
    QByteArray original;
};

std::unique_ptr<CliPki> CliSigning::pki;
QString CliSigning::pkiError;
QString CliSigning::company;
QByteArray CliSigning::example;

} // namespace

// Every run here has a display platform and no display: a command that
// made a window would abort instead of ending with its status.

TEST_F(CliSigning, SignsInPlaceAndXmlsecAcceptsTheSignature)
{
    // With --ca the check that follows signing trusts the test CA. Without it that check would
    // fail, as RefusedSignaturesEndWithStatusOne shows.
    const CliResult signing =
        cli.run(signArguments({"--password-file", passwordFile, "--ca", pki->caFile()}));
    ASSERT_EQ(signing.status, 0) << signing.err.constData();
    EXPECT_EQ(signing.out, "Signing successful.\n\nVerification successful.\n");
    EXPECT_TRUE(signing.err.isEmpty()) << signing.err.constData();
    EXPECT_NE(readFile(kep), original);

    const CliResult verifying = cli.run({"verify-signature", kep, "--ca", pki->caFile()});
    EXPECT_EQ(verifying.status, 0) << verifying.err.constData();
    EXPECT_EQ(verifying.out, "Verification successful.\n");

    QByteArray output;
    // A second implementation has to accept the file too, so that a mistake shared by our signing
    // and verifying does not go unnoticed.
    EXPECT_EQ(runTool(QStringLiteral("xmlsec1"), {"--verify", "--trusted-pem", pki->caFile(), kep}, cli.work(),
                      &output),
              0)
        << output.constData();
}

TEST_F(CliSigning, SignsIntoAnotherFileLeavingTheInputAlone)
{
    // The first name lies in a subfolder, which has to exist before signing.
    QDir(cli.work()).mkdir(QStringLiteral("signed"));
    // An option's value is a value even when it looks like the help option.
    for (const QString &name : {QStringLiteral("signed/orbit.xml"), QStringLiteral("-h"), QStringLiteral("--help")}) {
        SCOPED_TRACE(name.toStdString());
        const CliResult signing =
            cli.run(signArguments({"--password-file", passwordFile, "--ca", pki->caFile(), "--output", name}));
        ASSERT_EQ(signing.status, 0) << signing.err.constData();
        EXPECT_EQ(signing.out, "Signing successful.\n\nVerification successful.\n");
        EXPECT_EQ(readFile(kep), original);
        // The file is named by its path in the work folder, because a bare -h would be read as an
        // option here, where it is not an option's value.
        EXPECT_EQ(cli.run({"verify-signature", cli.workFile(name), "--ca", pki->caFile()}).status, 0);
    }
}

TEST_F(CliSigning, PasswordComesFromTheFileTheEnvironmentOrNowhere)
{
    const QString crlfFile = cli.workFile(QStringLiteral("crlf.txt"));
    // Both characters of the line ending and the whole second line must be ignored for the
    // password to fit.
    writeFile(crlfFile, CliPki::Password.toUtf8() + "\r\nsecond line\n");
    struct Case
    {
        const char *name;
        QStringList arguments;
        // Nothing means that the variable is not set at all, which differs from an empty value.
        std::optional<QString> variable; // VANTREL_PFX_PASSWORD
        int status;
        QString err;
    };
    const QString noSource = QStringLiteral("vantrel-cli: no PFX password: give --password-file FILE, set "
                                            "VANTREL_PFX_PASSWORD or run on a terminal\n");
    // A source given by name is final: with a missing file the run ends with status 2, although
    // the environment holds the right password. A missing source gives 2, a password that does not
    // fit gives 1.
    const Case cases[] = {
        {"file", {"--password-file", passwordFile}, std::nullopt, 0, {}},
        {"first line of a file with CR LF", {"--password-file", crlfFile}, std::nullopt, 0, {}},
        {"environment", {}, CliPki::Password, 0, {}},
        {"file before environment", {"--password-file", passwordFile}, QStringLiteral("wrong"), 0, {}},
        {"no source and no terminal", {}, std::nullopt, 2, noSource},
        {"missing file", {"--password-file", "absent.txt"}, CliPki::Password, 2,
         QStringLiteral("vantrel-cli: cannot read %1/absent.txt: no such file\n").arg(cli.work())},
        {"wrong password", {}, QStringLiteral("Wr0ng-Secret"), 1,
         QStringLiteral("Signing failed.\n\nError: Unable to load private key.\n")},
    };
    for (const Case &c : cases) {
        // An earlier case may have signed the file in place, so each starts from the unsigned
        // bytes.
        ASSERT_TRUE(writeFile(kep, original));
        // Taken anew for each case, so that a variable set for one does not reach the next.
        QProcessEnvironment env = cli.environment();
        if (c.variable)
            env.insert(QStringLiteral("VANTREL_PFX_PASSWORD"), *c.variable);
        const CliResult result =
            cli.run(signArguments(c.arguments + QStringList{"--ca", pki->caFile()}), env);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err.constData();
        if (c.status == 0) {
            EXPECT_EQ(result.out, "Signing successful.\n\nVerification successful.\n") << c.name;
            continue;
        }
        // The library may log its own details first; our message ends the output.
        EXPECT_TRUE(result.errText().endsWith(c.err)) << c.name << ": " << result.err.constData();
        // Neither the right password nor the one tried may appear in the messages, including
        // whatever the library logs.
        EXPECT_FALSE(result.errText().contains(CliPki::Password)) << c.name;
        if (c.variable)
            EXPECT_FALSE(result.errText().contains(*c.variable)) << c.name;
        EXPECT_EQ(readFile(kep), original) << c.name;
    }
}

TEST_F(CliSigning, AsksOnTheTerminalWithoutEcho)
{
    QProcess terminal;
    terminal.setProcessEnvironment(cli.environment());
    terminal.setWorkingDirectory(cli.work());
    // The script is given the prompt, the password and then the command line of vantrel-cli.
    terminal.start(QStringLiteral("python3"),
                   QStringList{QStringLiteral(VANTREL_SOURCE_DIR "/tests/cli/on_terminal.py"), "Enter PFX password: ",
                               CliPki::Password, CliRunner::program()}
                       + signArguments({"--ca", pki->caFile()}));
    ASSERT_TRUE(terminal.waitForFinished(120000));
    const QString shown = QString::fromUtf8(terminal.readAllStandardOutput());
    EXPECT_EQ(terminal.exitCode(), 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("Enter PFX password: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("Signing successful."))) << shown.toStdString();
    // The output holds what the terminal showed, so an echoed password would turn up in it.
    EXPECT_FALSE(shown.contains(CliPki::Password)) << shown.toStdString();
}

TEST_F(CliSigning, RefusedSignaturesEndWithStatusOne)
{
    ASSERT_EQ(cli.run(signArguments({"--password-file", passwordFile, "--ca", pki->caFile()})).status, 0);
    const QByteArray signedBytes = readFile(kep);
    const QString tampered = cli.workFile(QStringLiteral("tampered.xml"));
    // Works on a copy, since replace() changes the array in place and the signed bytes should stay
    // as they were. One digit of the version differs, which breaks the digest but leaves the XML
    // well formed.
    writeFile(tampered, QByteArray(signedBytes).replace("<Program_Version>1.2.0<", "<Program_Version>1.2.1<"));
    const QString unsignedFile = cli.workFile(QStringLiteral("unsigned.xml"));
    writeFile(unsignedFile, original);

    struct Case
    {
        const char *name;
        QStringList arguments;
        // Ends at "Error: ", as the reason that follows differs from case to case.
        const char *message;
    };
    // The last two cases use the file whose signature is sound. It fails only because of the
    // revocation list, or because no --ca names the test CA.
    const Case cases[] = {
        {"no signature", {unsignedFile, "--ca", pki->caFile()}, "Verification failed.\n\nError: "},
        {"changed after signing", {tampered, "--ca", pki->caFile()}, "Verification failed.\n\nError: "},
        {"certificate revoked", {kep, "--ca", pki->caFile(), "--crl", pki->crlFile()},
         "Verification failed.\n\nError: "},
        {"CA not trusted by the shipped CAcerts.pem", {kep}, "Verification failed.\n\nError: "},
    };
    for (const Case &c : cases) {
        const CliResult result = cli.run(QStringList{"verify-signature"} + c.arguments);
        EXPECT_EQ(result.status, 1) << c.name;
        // A refusal goes to standard error alone, so a script reading standard output cannot take
        // it for a success.
        EXPECT_TRUE(result.out.isEmpty()) << c.name;
        EXPECT_TRUE(result.err.contains(c.message)) << c.name << ": " << result.err.constData();
    }

    // Signed, but the check after signing trusts only the shipped certificates.
    ASSERT_TRUE(writeFile(kep, original));
    // Signing and the check after it are separate steps: the first succeeds, the second fails, and
    // the status is that of the failure.
    const CliResult untrusted = cli.run(signArguments({"--password-file", passwordFile}));
    EXPECT_EQ(untrusted.status, 1);
    EXPECT_TRUE(untrusted.err.contains("Signing successful.\n\nVerification failed.\n\nError: "))
        << untrusted.err.constData();
    // The signed file is kept despite that status, and it verifies once the CA is named.
    EXPECT_EQ(cli.run({"verify-signature", kep, "--ca", pki->caFile()}).status, 0);
}

TEST_F(CliSigning, BuildSignsWithTheCertificatesOfItsProgramFolder)
{
    // The program folder is relocatable: a copy whose CAcerts.pem trusts the test CA.
    const QString folder = cli.home() + QStringLiteral("/relocated");
    ASSERT_TRUE(copyFolder(QStringLiteral(VANTREL_BIN_DIR), folder));
    // Has to go first, because QFile::copy() does not overwrite an existing file.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/CAcerts.pem")));
    ASSERT_TRUE(QFile::copy(pki->caFile(), folder + QStringLiteral("/CAcerts.pem")));
    // From here on the runner starts the copy, which finds the replaced CAcerts.pem in its own
    // folder.
    cli.setProgram(folder + QStringLiteral("/vantrel-cli"));

    // The password the Build Options keep comes first (no keyring answers
    // here, so the settings'); when they keep none or ask, the sources.
    struct Case
    {
        const char *name;
        // The value as it stands in the settings file, so already enciphered. Empty means that
        // none is kept.
        QString stored;
        QStringList options;
        std::optional<QString> environment;
        int status;
    };
    // In the second case the environment holds a wrong password, so success proves that the kept
    // one was used. In the first the kept value is only the question mark, and the environment has
    // to supply the password.
    const Case cases[] = {
        {"asked for: the environment", EncipherBuildPassword(QStringLiteral("?"), DefaultBuildPasswordKey), {},
         CliPki::Password, 0},
        {"kept in the settings, before the environment",
         EncipherBuildPassword(CliPki::Password, DefaultBuildPasswordKey), {}, QStringLiteral("wrong"), 0},
        {"none kept: the password file", QString(), {"--password-file", passwordFile}, std::nullopt, 0},
        {"none kept and no source", QString(), {}, std::nullopt, 2},
    };
    const QString built = cli.workFile(QStringLiteral("built.xml"));
    const QString settings = cli.workFile(QStringLiteral("release.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a file built by the case before could pass for the result of this one.
        QFile::remove(built);
        // All three values go into one arg() call, which fills the places in a single pass. A
        // percent sign in a path or an enciphered password is therefore not taken for another
        // place.
        writeFile(settings, QStringLiteral("[Orbit Notes]\n_BuildKEPFile=%1\n_BuildPFXFile=%2\n_BuildPFXPwd=%3\n")
                                .arg(built, pki->pfxFile(), c.stored)
                                .toUtf8());
        QProcessEnvironment env = cli.environment();
        if (c.environment)
            env.insert(QStringLiteral("VANTREL_PFX_PASSWORD"), *c.environment);
        const CliResult result = cli.run(QStringList{"--settings", settings, "build", "--company",
                                                     exampleFile(QStringLiteral(".cml")), "--program",
                                                     exampleFile(QStringLiteral(".pml"))}
                                             + c.options,
                                         env);
        ASSERT_EQ(result.status, c.status) << result.err.constData();
        // Nothing was built, so there is no signature to check.
        if (c.status != 0)
            continue;
        EXPECT_EQ(result.out, "KEP file successfully built.\n");
        QByteArray output;
        // The build command has no --ca here, so trust came from the replaced CAcerts.pem. xmlsec1
        // is given the same CA directly.
        EXPECT_EQ(runTool(QStringLiteral("xmlsec1"), {"--verify", "--trusted-pem", pki->caFile(), built}, cli.work(),
                          &output),
                  0)
            << output.constData();
    }
}

namespace {

// The test PKI's leaf, key and certificate, on a software token of its own.
class CliTokenSigning : public CliSigning
{
protected:
    // The base comes first, since the shared keys and the work files it prepares are used below.
    void SetUp() override
    {
        CliSigning::SetUp();
        ASSERT_TRUE(m_token.ok()) << m_token.error();
        // The key and the certificate get the same label and the same ID, which is how PKCS #11
        // software finds the certificate belonging to a private key.
        ASSERT_TRUE(m_token.importKey(pki->path(QStringLiteral("leaf-key.pem")).toStdString(), "release", "01"))
            << m_token.error();
        ASSERT_TRUE(m_token.importCertificate(pki->path(QStringLiteral("leaf.pem")).toStdString(), "release", "01"))
            << m_token.error();
        pinFile = cli.workFile(QStringLiteral("pin.txt"));
        ASSERT_TRUE(writeFile(pinFile, QByteArray(SoftToken::kPin) + "\n"));
    }

    // Finds the key by the label it was imported under.
    static QString keyUri() { return QString::fromStdString(SoftToken::keyUri("release")); }

    // A member, not a static, so each test has a token of its own and wrong PINs tried in one do
    // not count in another.
    SoftToken m_token;
    QString pinFile;
};

} // namespace

TEST_F(CliTokenSigning, TokensListsTheKeyThatSignThenTakes)
{
    // No PIN is given, yet the certificate's details are expected: listing has to work without
    // logging in.
    const CliResult listing = cli.run({"tokens"});
    ASSERT_EQ(listing.status, 0) << listing.err.constData();
    const QStringList lines = listing.outText().split(QLatin1Char('\n'));
    // Whole lines including their indentation, compared without regard to order. The date assumes
    // a certificate made today, in UTC, and valid for 30 days.
    const QStringList expected = {
        QStringLiteral("Token: Release"),
        QStringLiteral("  Module: ") + QString::fromStdString(SoftToken::modulePath()),
        QStringLiteral("  PIN: needed"),
        QStringLiteral("  Certificate: ") + company,
        QStringLiteral("    Issuer: Test Root CA"), // the test PKI's CA
        QStringLiteral("    Valid until: ") + QDateTime::currentDateTimeUtc().date().addDays(30).toString(Qt::ISODate),
    };
    for (const QString &line : expected)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << listing.out.constData();
    const qsizetype at = listing.outText().indexOf(QLatin1String("    URI: "));
    ASSERT_GE(at, 0) << listing.out.constData();
    // The label "    URI: " is 9 characters long, so the address starts at at + 9 and runs to the
    // end of the line.
    const QString uri = listing.outText().mid(at + 9).section(QLatin1Char('\n'), 0, 0);

    // Uses the address exactly as listed, which proves that a user can copy it from one command
    // into the other.
    const CliResult signing = cli.run({"sign", kep, "--key", uri, "--pin-file", pinFile, "--ca", pki->caFile(),
                                       "--digest", "sha256"});
    ASSERT_EQ(signing.status, 0) << signing.err.constData();
    EXPECT_EQ(signing.out, "Signing successful.\n\nVerification successful.\n");
    // This algorithm name in the signature shows that --digest sha256 took effect.
    EXPECT_TRUE(readFile(kep).contains("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"));
    QByteArray output;
    EXPECT_EQ(runTool(QStringLiteral("xmlsec1"), {"--verify", "--trusted-pem", pki->caFile(), kep}, cli.work(),
                      &output),
              0)
        << output.constData();
}

TEST_F(CliTokenSigning, PinComesFromTheFileTheEnvironmentOrNowhere)
{
    struct Case
    {
        const char *name;
        QStringList options;
        std::optional<QString> variable; // VANTREL_PKCS11_PIN
        int status;
        // All of standard error, not just its end as in the PFX test. Empty for a run that
        // succeeds.
        const char *message; // on standard error
    };
    // The second case sets a wrong PIN in the environment, so it passes only if the file is asked
    // first. The same wrong PIN without a file gives status 1, while having no source gives 2.
    const Case cases[] = {
        {"the environment", {}, QString::fromLatin1(SoftToken::kPin), 0, ""},
        {"the file before the environment", {"--pin-file", pinFile}, QStringLiteral("0000"), 0, ""},
        {"a wrong PIN", {}, QStringLiteral("0000"), 1,
         "Signing failed.\n\nError: The PIN is wrong; only a few tries are left before the token locks it.\n"},
        {"no source", {}, std::nullopt, 2,
         "vantrel-cli: no PIN for the token: give --pin-file FILE, set VANTREL_PKCS11_PIN or run on a terminal\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(kep, original));
        QProcessEnvironment env = cli.environment();
        if (c.variable)
            env.insert(QStringLiteral("VANTREL_PKCS11_PIN"), *c.variable);
        const CliResult result =
            cli.run(QStringList{"sign", kep, "--key", keyUri(), "--ca", pki->caFile()} + c.options, env);
        EXPECT_EQ(result.status, c.status) << result.err.constData();
        EXPECT_EQ(result.errText().toStdString(), c.message);
        // A failed login must leave the KEP file byte for byte as it was.
        if (c.status != 0)
            EXPECT_EQ(readFile(kep), original);
    }
}

TEST_F(CliTokenSigning, BuildSignsWithTheTokenKeyOfItsBuildOptions)
{
    // As in the PFX build test, the program runs from a copy whose CAcerts.pem is the test CA,
    // because the build has no --ca here.
    const QString folder = cli.home() + QStringLiteral("/relocated");
    ASSERT_TRUE(copyFolder(QStringLiteral(VANTREL_BIN_DIR), folder));
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/CAcerts.pem")));
    ASSERT_TRUE(QFile::copy(pki->caFile(), folder + QStringLiteral("/CAcerts.pem")));
    cli.setProgram(folder + QStringLiteral("/vantrel-cli"));

    const QString built = cli.workFile(QStringLiteral("built.xml"));
    const QString settings = cli.workFile(QStringLiteral("release.ini"));
    // The options name a key address and a digest where the PFX test names a file and a password.
    // No PIN is kept here, so it has to come from the command line.
    writeFile(settings, QStringLiteral("[Orbit Notes]\n_BuildKEPFile=%1\n_BuildKeyURI=%2\n_BuildDigest=sha256\n")
                            .arg(built, keyUri())
                            .toUtf8());
    // Leaves out the PIN, so that both runs below differ in nothing else.
    const QStringList build = {"--settings", settings, "build", "--company", exampleFile(QStringLiteral(".cml")),
                               "--program", exampleFile(QStringLiteral(".pml"))};
    const CliResult result = cli.run(build + QStringList{"--pin-file", pinFile});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, "KEP file successfully built.\n");
    EXPECT_TRUE(readFile(built).contains("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"));
    QByteArray output;
    EXPECT_EQ(runTool(QStringLiteral("xmlsec1"), {"--verify", "--trusted-pem", pki->caFile(), built}, cli.work(),
                      &output),
              0)
        << output.constData();

    // Without a PIN from anywhere nothing is built halfway.
    QFile::remove(built);
    // The output was removed just before, so finding it afterwards would mean that this run wrote
    // it.
    const CliResult noPin = cli.run(build);
    EXPECT_EQ(noPin.status, 2) << noPin.err.constData();
    EXPECT_FALSE(QFile::exists(built));
}
