// The command line itself: --help, --version and bad usage.
#include "clirunner.h"

#include <QDir>

#include <gtest/gtest.h>

// Runs the program through CliRunner and compares exit status, standard output and standard error
// with fixed texts. Help and version requests must end with status 0, even when the rest of the
// line is incomplete or names a missing settings file. Bad usage must end with status 2, print
// nothing on standard output and exactly one line on standard error. Each test makes its own
// CliRunner, so tests share no state, but all runs within one test use the same runner and its
// work folder.
TEST(CliUsage, HelpDocumentsEveryCommandAndOption)
{
    const CliRunner cli;
    // Both spellings go through the same checks. The status is asserted rather than expected,
    // because the text checks below mean little once the run itself has failed.
    for (const char *form : {"--help", "-h"}) {
        const CliResult result = cli.run({QString::fromLatin1(form)});
        ASSERT_EQ(result.status, 0) << form << result.err.constData();
        EXPECT_TRUE(result.err.isEmpty()) << form;
        const QString help = result.outText();
        // The comparison includes the line break, so the usage line must end right after [ARGS].
        EXPECT_TRUE(help.startsWith(QLatin1String("Usage: vantrel-cli [--settings FILE] COMMAND [ARGS]\n")));
        // The words are looked up as plain substrings, so layout and order of the help are free. A
        // new command, option or environment variable is covered only once it is added to this
        // list.
        for (const char *word :
             {"generate", "verify", "import", "sign", "verify-signature", "build", "--settings", "--help",
              "--version", "--company", "--program", "--output", "--html", "--encoding", "--bom", "--no-bom",
              "--repair", "--report", "--company-out", "--program-out", "--pfx", "--password-file", "--ca",
              "--crl", "--ignore-errors", "VANTREL_PFX_PASSWORD", "--key", "--chain", "--digest", "--pin-file",
              "tokens", "VANTREL_PKCS11_PIN", "Exit status"})
            EXPECT_TRUE(help.contains(QString::fromLatin1(word))) << word;
    }
    // Wherever an option may stand, also after a command, which helps
    // instead of complaining about what is missing.
    const QStringList helpLines[] = {
        {"sign", "--help"}, {"sign", "some.xml", "-h", "--pfx"}, {"--settings", "missing.ini", "-h"},
        {"--settings=missing.ini", "generate", "--bom", "--help"},
    };
    // These lines would fail without the help option: this test writes neither some.xml nor
    // missing.ini, and --pfx stands last without its value. Status 0 therefore shows that help
    // wins over the checks for values and files.
    for (const QStringList &arguments : helpLines) {
        const CliResult result = cli.run(arguments);
        EXPECT_EQ(result.status, 0) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.out.startsWith("Usage: ")) << arguments.join(' ').toStdString();
    }
}

TEST(CliUsage, VersionShowsTheEditorsVersionStrings)
{
    const CliRunner cli;
    const CliResult result = cli.run({QStringLiteral("--version")});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty());
    EXPECT_EQ(result.outText().section(QLatin1Char('\n'), 0, 1),
              QStringLiteral("vantrel-cli (Vantrel) 3.1.1.50\nFile version 3.1.1.50, KEP format 3.11"));
    // It reads no settings: a missing settings file given with it is no error.
    EXPECT_EQ(cli.run({QStringLiteral("--settings"), QStringLiteral("missing.ini"), QStringLiteral("--version")})
                  .status,
              0);
}

TEST(CliUsage, BadUsageEndsWithStatusTwoAndOneLine)
{
    const CliRunner cli;
    // Lets the cases that name some.xml get past the check for that file, so that the fault they
    // are about is reported. With --ca missing.pem, for example, the message has to name
    // missing.pem.
    writeFile(cli.workFile(QStringLiteral("some.xml")), "<XML_DIZ_INFO/>");
    // Serves two cases: reading a folder as a file, and the path folder/../both, which leads to
    // the same file as both.
    QDir(cli.work()).mkdir(QStringLiteral("folder"));
    // One command line and the message it must give. %1 in the message stands for the work folder,
    // whose path is known only at run time.
    struct Case
    {
        QStringList arguments;
        const char *message; // the line after "vantrel-cli: "
    };
    // Several rows hold more than one fault and so also fix which is reported first. In sign a.xml
    // b.xml --pfx a.pfx none of the files exists, yet the complaint is about the second argument,
    // so the shape of the command line is checked before files are read.
    const Case cases[] = {
        {{}, "no command given; see vantrel-cli --help"},
        {{"frobnicate"}, "unknown command \"frobnicate\"; see vantrel-cli --help"},
        {{"--verbose", "generate"}, "unknown option --verbose before the command; see vantrel-cli --help"},
        {{"generate", "--pfx", "a.pfx"}, "generate has no option --pfx; see vantrel-cli --help"},
        {{"generate", "--output"}, "the option --output needs a value"},
        {{"generate", "--output="}, "the option --output needs a value"},
        {{"generate", "--bom=yes"}, "the option --bom takes no value"},
        {{"generate", "--html", "a.htm", "--html", "b.htm"}, "the option --html is given twice"},
        {{"generate", "--bom", "--no-bom"}, "the options --bom and --no-bom exclude each other"},
        {{"generate", "--output", "kep.xml", "--html", "./kep.xml"},
         "the options --output and --html name the same file; give each a file of its own"},
        {{"import", "some.xml", "--company-out", "both", "--program-out", "folder/../both"},
         "the options --company-out and --program-out name the same file; give each a file of its own"},
        {{"generate", "--encoding", "latin1"}, "--encoding takes none, auto, UTF-8 or Windows-1252, not \"latin1\""},
        {{"generate", "--company", "c.cml"}, "generate takes --company and --program together"},
        {{"generate", "stray.xml"}, "unexpected argument \"stray.xml\"; see vantrel-cli --help"},
        {{"build"}, "build needs the option --company"},
        {{"import", "some.xml", "--company-out", "c.cml"}, "import needs the option --program-out"},
        {{"sign", "--pfx", "a.pfx"}, "sign needs the name of a KEP file"},
        {{"sign", "a.xml", "b.xml", "--pfx", "a.pfx"}, "unexpected argument \"b.xml\"; see vantrel-cli --help"},
        {{"--settings", "missing.ini", "verify-signature", "some.xml"}, "cannot read %1/missing.ini: no such file"},
        {{"verify-signature", "missing.xml"}, "cannot read %1/missing.xml: no such file"},
        // Where an option's value or a file stands, --help and -h are that.
        {{"--settings", "-h", "verify-signature", "some.xml"}, "cannot read %1/-h: no such file"},
        {{"verify-signature", "--", "--help"}, "cannot read %1/--help: no such file"},
        {{"verify-signature", "some.xml", "--ca", "-h"}, "cannot read %1/-h: no such file"},
        {{"verify-signature", "folder"}, "cannot read %1/folder: it is a folder"},
        {{"verify-signature", "some.xml", "--ca", "missing.pem"}, "cannot read %1/missing.pem: no such file"},
        {{"sign", "some.xml", "--pfx", "missing.pfx"}, "cannot read %1/missing.pfx: no such file"},
        {{"sign", "some.xml", "--key", "missing.pfx"}, "cannot read %1/missing.pfx: no such file"},
        {{"sign", "some.xml"}, "sign needs the option --pfx or --key"},
        {{"sign", "some.xml", "--pfx", "a.pfx", "--key", "b.pfx"}, "the options --pfx and --key exclude each other"},
        {{"sign", "some.xml", "--key", "pkcs11:token=T", "--password-file", "p"},
         "--password-file does not go with --key pkcs11:token=T: a PFX file takes --password-file, a key on a "
         "token --pin-file"},
        {{"sign", "some.xml", "--pfx", "a.pfx", "--pin-file", "p"},
         "--pin-file does not go with --pfx: a PFX file takes --password-file, a key on a token --pin-file"},
        {{"sign", "some.xml", "--key", "pkcs11:token=T", "--digest", "md5"}, "--digest takes sha1 or sha256, not \"md5\""},
        {{"sign", "some.xml", "--key", "pkcs11:token=T;object=k?pin-value=1234"},
         "the key's URI may not hold a PIN: give it with --pin-file, VANTREL_PKCS11_PIN or on the terminal"},
        {{"sign", "some.xml", "--key", "pkcs11:token=T", "--chain", "missing.pem"}, "cannot read %1/missing.pem: no such file"},
        {{"tokens", "stray"}, "unexpected argument \"stray\"; see vantrel-cli --help"},
        {{"tokens", "--pin-file", "missing.pin"}, "cannot read %1/missing.pin: no such file"},
        {{"generate", "--company", "missing.cml", "--program", "missing.pml"},
         "cannot read %1/missing.cml: no such file"},
        {{"import", "missing.xml", "--company-out", "c.cml", "--program-out", "p.pml"},
         "cannot read %1/missing.xml: no such file"},
    };
    // The rows run one after another in the same work folder. A run that left behind a file such
    // as missing.pem would change what later rows report.
    for (const Case &c : cases) {
        const CliResult result = cli.run(c.arguments);
        const QString expected = QStringLiteral("vantrel-cli: ") + QString::fromUtf8(c.message).replace(QLatin1String("%1"), cli.work())
            + QLatin1Char('\n');
        // These checks do not stop the loop, so one run of the test shows all failing rows, each
        // labelled with its arguments.
        EXPECT_EQ(result.status, 2) << c.arguments.join(' ').toStdString();
        // Comparing the complete text, final line break included, makes a second line of output a
        // failure as well.
        EXPECT_EQ(result.errText().toStdString(), expected.toStdString()) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << c.arguments.join(' ').toStdString();
    }
}
