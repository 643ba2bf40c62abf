// SPDX-License-Identifier: GPL-3.0-or-later
// What vantrel-cli reads and writes by name when the names are hostile or
// odd: named pipes among the pages and the inputs, devices and links as
// outputs, names that are not UTF-8 or hold a line break, pages titled like
// the file's own sections, and a page too large to read back.
#include "clirunner.h"
#include "rawnames.h"

#include "core/inputlimits.h"
#include "core/messages.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Runs vantrel-cli on files and names prepared on disk, then checks its exit status, what it
// printed and what is left behind. The fixture gives the tests a runner, a folder for user pages
// and the arguments that name the shipped example. Refusals are compared with the whole of
// standard error, so one further line there fails the test. Where an output must be refused or
// kept, the test notes its type or old content before the run and compares afterwards.
const QString SimplePage =
    QStringLiteral("<html><head><title>Notes_Section</title></head><body><input name=Note value=kept></body></html>");

/// The type bits of the file itself (a link is not followed); 0 when absent.
mode_t fileType(const QString &path)
{
    // The word struct is needed, because stat is also the name of a function.
    struct stat info{};
    // The mask drops the permission bits, so a changed mode does not count as a changed type:
    // 0100644 for a regular file becomes 0100000.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// GoogleTest builds a new fixture object for each test, so every test starts with a runner of its
// own.
class CliFilesTest : public ::testing::Test
{
protected:
    // Creates the folder on each call, which does no harm when it exists. The path ends in a
    // slash, so a file name can be appended directly.
    QString userPages() const
    {
        const QString folder = cli.home() + QStringLiteral("/.local/share/Vantrel/extensions/");
        QDir().mkpath(folder);
        return folder;
    }
    // The name is given without its ending: "Notes" becomes Notes.htm. Going through userPages()
    // puts the folder back if a test has removed it.
    void addPage(const QString &name, const QByteArray &html) const { writeFile(userPages() + name + ".htm", html); }
    // The example named, so that standard error holds only what the files cause.
    static QStringList generateExample() { return {"generate", "--company", exampleFile(QStringLiteral(".cml")), "--program", exampleFile(QStringLiteral(".pml"))}; }
    // Each call of generateExample() returns a new list, so appending here changes no other run's
    // arguments.
    CliResult generateTo(const QString &output) const { return cli.run(generateExample() << "--output" << output); }

    CliRunner cli;
};

} // namespace

TEST_F(CliFilesTest, ANamedPipeAmongThePagesIsNamedAndTheRestGoesOn)
{
    addPage(QStringLiteral("Notes"), SimplePage.toUtf8());
    const QString pipe = userPages() + QStringLiteral("Piped.htm");
    // A pipe without a writer blocks whoever opens it for reading in the usual way, so a program
    // that tried would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    const CliResult result = generateTo(cli.workFile(QStringLiteral("k.xml")));
    // A page that cannot be read is reported but does not fail the run, so the status stays 0.
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.errText().toStdString(),
              (Msg::XmlFileReadFailed.arg(pipe, Msg::FileNotRegular.arg(Msg::FileKindPipe)) + QLatin1Char('\n')).toStdString());
    // The page's title becomes the name of its section, which shows that the readable page was
    // still taken in.
    EXPECT_TRUE(readFile(cli.workFile(QStringLiteral("k.xml"))).contains("<Notes_Section>"));
}

TEST_F(CliFilesTest, InputsThatAreNoRegularFileAreRefusedUnread)
{
    // One pipe serves as the company in the first case and as the settings in the last, as it is
    // refused before anything is read from it.
    const QString pipe = cli.workFile(QStringLiteral("company.cml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString program = exampleFile(QStringLiteral(".pml"));
    const struct
    {
        const char *what;
        QStringList arguments;
        QString message;
    } cases[] = {
        {"a named pipe as the company",
         {"generate", "--company", pipe, "--program", program, "--output", cli.workFile("k.xml")},
         Msg::CliCannotRead.arg(pipe, Msg::FileNotRegular.arg(Msg::FileKindPipe))},
        {"a device as the KEP file to import",
         {"import", "/dev/null", "--company-out", cli.workFile("c.cml"), "--program-out", cli.workFile("p.pml")},
         Msg::CliCannotRead.arg("/dev/null", Msg::FileNotRegular.arg(Msg::FileKindDevice))},
        {"a named pipe as the settings", {"--settings", pipe, "verify"},
         Msg::CliCannotRead.arg(pipe, Msg::FileNotRegular.arg(Msg::FileKindPipe))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult result = cli.run(c.arguments);
        // Status 2 is expected for all three, whether the file is an argument of the command or of
        // the --settings option before it.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.errText().toStdString(), (QStringLiteral("vantrel-cli: ") + c.message + QLatin1Char('\n')).toStdString());
    }
}

TEST_F(CliFilesTest, AnOutputThatIsNoRegularFileIsRefusedAndKept)
{
    const QString pipe = cli.workFile(QStringLiteral("pipe.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString folder = cli.workFile(QStringLiteral("folder.xml"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString device = cli.workFile(QStringLiteral("null"));
    // The same device as /dev/null; only root may make one.
    const bool haveDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    // Not even the folder of the link's target exists, so the last check can tell whether the
    // program created it on the way.
    const QString dangling = cli.workFile(QStringLiteral("dangling.xml"));
    ASSERT_TRUE(QFile::link(cli.workFile(QStringLiteral("gone/missing.xml")), dangling));
    const struct
    {
        const char *what;
        // Empty when the case cannot be set up, which happens to the device if mknod() was
        // refused.
        QString target;
        QString reason;
    } cases[] = {
        {"a named pipe", pipe, Msg::FileNotRegular.arg(Msg::FileKindPipe)},
        {"a folder", folder, Msg::FileNotRegular.arg(Msg::FileKindFolder)},
        {"a device", haveDevice ? device : QString(), Msg::FileNotRegular.arg(Msg::FileKindDevice)},
        {"a link into nowhere", dangling, Msg::FileLinkDangles.arg(cli.workFile(QStringLiteral("gone/missing.xml")))},
    };
    for (const auto &c : cases) {
        if (c.target.isEmpty())
            continue;
        SCOPED_TRACE(c.what);
        // Taken once before both runs. A pipe or link replaced by a regular file would show
        // another type afterwards, even though the name still exists.
        const mode_t before = fileType(c.target);
        for (const char *option : {"--output", "--html"}) {
            // For --html the KEP file goes to an ordinary name, so that the refusal can only come
            // from the page's target.
            const QStringList arguments = QString::fromLatin1(option) == QLatin1String("--output")
                ? generateExample() << "--output" << c.target
                : generateExample() << "--output" << cli.workFile("k.xml") << "--html" << c.target;
            const CliResult result = cli.run(arguments);
            EXPECT_EQ(result.status, 2) << option;
            EXPECT_EQ(result.errText().toStdString(),
                      (QStringLiteral("vantrel-cli: ") + Msg::CliCannotWrite.arg(c.target, c.reason) + QLatin1Char('\n'))
                          .toStdString());
        }
        EXPECT_EQ(fileType(c.target), before) << "replaced";
    }
    // Refusing the dangling link must not leave the missing folder behind.
    EXPECT_FALSE(QFileInfo::exists(cli.workFile(QStringLiteral("gone"))));
}

TEST_F(CliFilesTest, AnOutputReachedThroughLinksIsWrittenWhereTheChainEnds)
{
    writeFile(cli.workFile(QStringLiteral("real.xml")), "old");
    // The chain is l1.xml, l2.xml, real.xml, with relative targets that count from the folder of
    // the link. The page's link below has an absolute target, so both kinds are followed.
    ASSERT_TRUE(QFile::link(QStringLiteral("real.xml"), cli.workFile(QStringLiteral("l2.xml"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("l2.xml"), cli.workFile(QStringLiteral("l1.xml"))));
    writeFile(cli.workFile(QStringLiteral("real.htm")), "old");
    ASSERT_TRUE(QFile::link(cli.workFile(QStringLiteral("real.htm")), cli.workFile(QStringLiteral("page.htm"))));

    const CliResult result = cli.run({"generate", "--output", "l1.xml", "--html", "page.htm"});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(readFile(cli.workFile(QStringLiteral("real.xml"))).contains("<XML_DIZ_INFO>"));
    // The two bytes are the UTF-16 little-endian byte order mark. The old content did not start
    // with them, so the page was written anew.
    EXPECT_TRUE(readFile(cli.workFile(QStringLiteral("real.htm"))).startsWith("\xFF\xFE"));
    // Saving by renaming a new file over the given name would have turned that name into a regular
    // file. The links must still be links.
    for (const char *link : {"l1.xml", "l2.xml", "page.htm"})
        EXPECT_EQ(fileType(cli.workFile(QString::fromLatin1(link))), mode_t(S_IFLNK)) << link;
}

TEST_F(CliFilesTest, FileNamesThatAreNotUtf8AreKeptByteForByte)
{
    // The example's pair under names of Latin-1 bytes, written to a name of
    // two bytes that start no character.
    ASSERT_TRUE(QFile::copy(exampleFile(QStringLiteral(".cml")), cli.workFile(QStringLiteral("company.cml"))));
    ASSERT_TRUE(QFile::copy(exampleFile(QStringLiteral(".pml")), cli.workFile(QStringLiteral("program.pml"))));
    // The shell makes the names, since a QString cannot carry these bytes reliably. printf takes
    // octal: \351 is 0xE9, \377 and \376 are 0xFF and 0xFE.
    const CliResult result = cli.runScript(QStringLiteral(
        "c=$(printf 'soci\\351t\\351.cml'); p=$(printf 'caf\\351.pml'); o=$(printf '\\377\\376.xml'); "
        "mv company.cml \"$c\" && mv program.pml \"$p\" && "
        "\"$CLI\" generate --company \"$c\" --program \"$p\" --output \"$o\""));
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    // Put together as bytes, because decoding the name to a QString would lose what the test is
    // about.
    const QByteArray output = QFile::encodeName(cli.work()) + "/\xFF\xFE.xml";
    EXPECT_EQ(result.out, "KEP file was generated successfully at \"" + output + "\".\n");
    QList<QByteArray> names = rawNames(cli.work());
    // A folder is listed in no fixed order. Sorted by byte value, the name starting with 0xFF
    // comes last. Comparing the whole list also shows that no other file was left.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QList<QByteArray>{"caf\xE9.pml", "soci\xE9t\xE9.cml", "\xFF\xFE.xml"}));
    QFile written;
    // QFile takes its name as a QString, so the file is opened by its bytes and the descriptor
    // handed over. AutoCloseHandle makes QFile close it.
    const int fd = ::open(output.constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(written.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_TRUE(written.readAll().contains("<Company_Name>"));
    for (const QByteArray &name : std::as_const(names))
        ::unlink((QFile::encodeName(cli.work()) + '/' + name).constData()); // the temporary folder's clean-up cannot
}

TEST_F(CliFilesTest, ALineBreakInAnOutputPathIsWrittenWithoutAWord)
{
    // The break stands inside the name because the shell strips line breaks from the end of a
    // command substitution.
    const CliResult result = cli.runScript(QStringLiteral("\"$CLI\" generate --company '%1' --program '%2' --output \"$(printf 'a\\nb.xml')\"")
                                               .arg(exampleFile(QStringLiteral(".cml")), exampleFile(QStringLiteral(".pml"))));
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    // The odd path must cause neither a mention of the settings file nor, as checked below, the
    // file itself.
    EXPECT_FALSE(result.outText().contains(QStringLiteral("vantrel.ini")));
    EXPECT_TRUE(readFile(cli.workFile(QStringLiteral("a\nb.xml"))).contains("<XML_DIZ_INFO>"));
    EXPECT_FALSE(QFileInfo::exists(cli.userSettingsFile()));
}

TEST_F(CliFilesTest, AKepFileTooLargeToReadBackIsNotWrittenAndTheOldOneStays)
{
    QByteArray page = "<html><head><title>Many_Fields</title></head><body>";
    // The fields alone are as many as the elements allowed, so the elements around them take the
    // file over the limit.
    for (int i = 0; i < InputLimits::MaxXmlElements; ++i)
        page += "<input type=hidden name=F value=x>";
    addPage(QStringLiteral("Many"), page + "</body></html>");
    const QString out = cli.workFile(QStringLiteral("k.xml"));
    writeFile(out, "old");

    const CliResult result = generateTo(out);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.errText().contains(Msg::XmlTooManyElements.arg(InputLimits::MaxXmlElements)))
        << result.err.constData();
    // The old content must survive whole: a file emptied or half written before the limit was
    // noticed would fail here.
    EXPECT_EQ(readFile(out), "old");
}

TEST_F(CliFilesTest, APageTitledLikeOneOfTheFilesOwnSectionsIsNeverWritten)
{
    // The second title is in lower case, so a reserved name is recognised whatever its case. Each
    // body carries the word Forged, as a value or as a field name, to be searched for in the
    // output.
    const struct
    {
        const char *title;
        const char *body;
    } cases[] = {
        {"XML_DIZ_INFO", "<input type=hidden name=Company_Info value=Forged>"},
        {"company_info", "<input type=hidden name=Company_Name value=Forged>"},
        {"Program_Info", "<input type=hidden name=Program_Name value=Forged>"},
        {"Web_Info", "<input type=hidden name=Forged value=x>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString folder = userPages();
        // Removes the page of the case before. addPage() creates the folder again.
        QDir(folder).removeRecursively();
        addPage(QStringLiteral("Section"), QByteArray("<html><head><title>") + c.title + "</title></head><body>" + c.body
                                              + "</body></html>");
        const QString out = cli.workFile(QStringLiteral("k.xml"));
        const CliResult result = cli.run({"generate", "--company", exampleFile(".cml"), "--program",
                                          exampleFile(".pml"), "--output", out});
        // The status is 1 although the KEP file is written: leaving out a page for its title
        // counts as an error, unlike the unreadable page in the first test.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errText().toStdString(),
                  (Msg::ExtensionNotIncluded.arg("Section", Msg::ExtensionTitleReserved.arg(c.title)) + QLatin1Char('\n'))
                      .toStdString());
        const QByteArray kep = readFile(out);
        EXPECT_FALSE(kep.contains("Forged")) << kep.constData();
        // Exactly one of each: two would mean that the page got in, none that the file's own
        // section was lost.
        for (const char *once : {"<XML_DIZ_INFO>", "<Company_Info>", "<Program_Info>", "<Web_Info>"})
            EXPECT_EQ(kep.count(once), 1) << once;
    }
}
