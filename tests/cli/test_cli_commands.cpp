// generate, verify, import and build as a release script runs them: the
// editor's own commands in a process without a display.
#include "clirunner.h"
#include "core/messages.h"

#include "signing/buildpasswordcipher.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One test copies this folder to get an installation it may change; another uses it as the folder
// that generate must refuse to write into.
const QString ShippedBin = QStringLiteral(VANTREL_BIN_DIR);

// GoogleTest makes a new fixture object for each test, so each has its own CliRunner and with it
// its own home and work folder. Files with the same name in two tests do not meet.
class CliCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company = exampleFile(QStringLiteral(".cml"));
        program = exampleFile(QStringLiteral(".pml"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on both
        // paths.
        ASSERT_FALSE(company.isEmpty() || program.isEmpty()) << "the example is missing from " << VANTREL_BIN_DIR;
    }

    /// A copy of an example file in the work folder with one text replaced.
    QString variant(const QString &example, const QString &name, const QByteArray &from, const QByteArray &to) const
    {
        QByteArray bytes = readFile(example);
        // If the example no longer holds the text, the copy would be unchanged and the test would
        // check the wrong thing, so that is reported here. It cannot be an ASSERT, which needs a
        // function returning void. The replacement below changes each occurrence of the text.
        EXPECT_TRUE(bytes.contains(from)) << from.constData();
        bytes.replace(from, to);
        const QString path = cli.workFile(name);
        writeFile(path, bytes);
        return path;
    }

    // The name is fixed, so a second call in one test overwrites the first file; the loop over
    // build cases relies on that.
    QString settingsFile(const QByteArray &text) const
    {
        const QString path = cli.workFile(QStringLiteral("release.ini"));
        writeFile(path, text);
        return path;
    }

    // Names both documents explicitly, with the test's own options behind them. Options given
    // before the command, such as --settings, are put in front of the returned list by the caller.
    QStringList generate(const QStringList &more) const
    {
        return QStringList{"generate", "--company", company, "--program", program} + more;
    }

    CliRunner cli;
    QString company;
    QString program;
};

} // namespace

TEST_F(CliCommands, GeneratesTheShippedExampleWithoutArguments)
{
    // With neither --company nor --program the command falls back on the shipped example.
    const CliResult result = cli.run({"generate"});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    // The pattern is anchored at both ends, so a match also shows that nothing but these two lines
    // was printed. Its groups give the paths checked below.
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    // The name the editor proposes (the example's KEP file address) in the
    // current folder, and the page beside it.
    const QRegularExpression said(QStringLiteral("^KEP file was generated successfully at \"(.+)\"\\.\n"
                                                 "HTML file was generated successfully at \"(.+)\"\\.\n$"));
    const QRegularExpressionMatch match = said.match(result.outText());
    ASSERT_TRUE(match.hasMatch()) << result.out.constData();
    const QString kep = match.captured(1);
    const QString page = match.captured(2);
    EXPECT_EQ(QFileInfo(kep).absolutePath(), cli.work());
    // The page must have the KEP file's path with only the last suffix changed to ".htm".
    EXPECT_EQ(page, kep.left(kep.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".htm"));
    EXPECT_TRUE(readFile(kep).startsWith("<?xml version=\"1.0\""));
    EXPECT_TRUE(readFile(page).startsWith("\xFF\xFE")); // the page is UTF-16 with its mark
    // Nothing of the run reached the user's settings.
    EXPECT_FALSE(QFileInfo::exists(cli.userSettingsFile()));
}

TEST_F(CliCommands, TheShippedExampleIsTakenByItsNames)
{
    // Other documents in the examples folder, sorted before the example's own.
    const QString folder = cli.workFile(QStringLiteral("Vantrel"));
    // The whole folder is copied because the test adds and removes example files, which must not
    // happen in the shipped folder that the other tests read.
    ASSERT_TRUE(copyFolder(ShippedBin, folder));
    // From here on the copied program runs, and it looks for its examples in the folder beside
    // itself.
    cli.setProgram(folder + QStringLiteral("/vantrel-cli"));
    // Each wrong document differs from the right one in its name alone, so it would load without
    // complaint if it were picked. The changed name is then what gives it away in the output.
    const QString wrongCompany = variant(company, QStringLiteral("aaa.cml"), "<Company_Name>Larkspur Labs",
                                         "<Company_Name>Wrong Company");
    const QString wrongProgram = variant(program, QStringLiteral("aaa.pml"), "<Program_Name>Orbit Notes",
                                         "<Program_Name>Wrong Program");
    for (const QString &wrong : {wrongCompany, wrongProgram})
        ASSERT_TRUE(QFile::copy(wrong, folder + QStringLiteral("/examples/") + QFileInfo(wrong).fileName()));
    const QString out = cli.workFile(QStringLiteral("example.xml"));
    const CliResult result = cli.run({"generate", "--output", out});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    // The right names show which files were read, and the absence of "Wrong" covers both documents
    // at once.
    const QByteArray bytes = readFile(out);
    EXPECT_TRUE(bytes.contains("<Company_Name>Larkspur Labs"));
    EXPECT_TRUE(bytes.contains("<Program_Name>Orbit Notes</Program_Name>"));
    EXPECT_FALSE(bytes.contains("Wrong"));

    // Without the example's program the other one is not taken in its place.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/examples/orbit-notes.pml")));
    // aaa.pml still lies in the folder, so status 2 shows that the program asks for the example by
    // its exact name instead of taking another program file.
    const CliResult missing = cli.run({"verify"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.errText(), QStringLiteral("vantrel-cli: the shipped example (larkspur-labs.cml and orbit-notes.pml) "
                                                "is missing from %1/examples\n").arg(folder));
}

TEST_F(CliCommands, TheExamplesPageNeverReplacesAKepFileNamedLikeIt)
{
    // The page's name comes from replacing the suffix with ".htm", which here is the KEP file's
    // own name. The KEP content must survive, and the output must say why there is no page.
    const QString out = cli.workFile(QStringLiteral("example.htm"));
    const CliResult result = cli.run({"generate", "--output", out});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(readFile(out).contains("<XML_DIZ_INFO"));
    EXPECT_TRUE(result.outText().contains(Msg::KEPHtmlWouldReplaceKep.arg(out))) << result.out.constData();
}

TEST_F(CliCommands, OptionsOverrideTheSettingsForOneRunOnly)
{
    // German descriptions are shown, so the text is not plain ASCII.
    const QByteArray settingsText = "[Languages]\nGerman_Menu=1\n[Defaults]\nEncodeMode=2\nEncodeString=Windows-1252\n"
                                    "WriteBOM=1\nLastCompany=/nowhere/gone.cml\n";
    // The company named by LastCompany does not exist. The runs pass their own company, and the
    // comparison at the end shows that this entry, like the rest of the file, is left as it was.
    const QString settings = settingsFile(settingsText);
    struct Case
    {
        const char *name;
        QStringList options;
        QByteArray start;
    };
    // The settings ask for Windows-1252 with a byte order mark, and each case overrides part of
    // that. The mark, EF BB BF, is expected in only one case: it belongs to UTF-8, so a
    // Windows-1252 file has none even with --bom.
    const Case cases[] = {
        {"the settings as they are", {}, "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>\r\n"},
        {"no declaration", {"--encoding", "none"}, "<?xml version=\"1.0\" ?>\r\n"},
        {"automatic, with the mark", {"--encoding", "auto"}, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"},
        {"UTF-8 without the mark", {"--encoding", "utf-8", "--no-bom"}, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"},
        {"Windows-1252 takes no mark", {"--encoding", "Windows-1252", "--bom"},
         "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>\r\n"},
    };
    for (const Case &c : cases) {
        const QString out = cli.workFile(QStringLiteral("out.xml"));
        // Without this, a run that wrote nothing could pass on the file of the case before.
        QFile::remove(out);
        const CliResult result = cli.run(QStringList{"--settings", settings} + generate(c.options + QStringList{"--output", out}));
        ASSERT_EQ(result.status, 0) << c.name << ": " << result.err.constData();
        const QByteArray bytes = readFile(out);
        EXPECT_TRUE(bytes.startsWith(c.start)) << c.name << ": " << bytes.left(60).constData();
        // The expected encoding of the body is derived from the expected first line. The case
        // without a declaration names no UTF-8, so its text must still be in the Windows-1252 of
        // the settings.
        const bool utf8 = c.start.contains("UTF-8");
        // The letter ü is the two bytes C3 BC in UTF-8 and the single byte FC in Windows-1252. The
        // literals are split before "cher" because a hex escape would otherwise go on and take in
        // the "c".
        EXPECT_EQ(bytes.contains("Notizb\xC3\xBC" "cher"), utf8) << c.name;
        EXPECT_EQ(bytes.contains("Notizb\xFC" "cher"), !utf8) << c.name;
    }
    // Compared after all the cases, so an override saved by any of them would show.
    EXPECT_EQ(readFile(settings), settingsText);
}

TEST_F(CliCommands, DescriptionLanguagesAreWrittenInTheOrderOfTheirTabs)
{
    // The tabs are French, then German (the order of the language menu),
    // whichever order the program file lists them in.
    const QString settings = settingsFile("[Languages]\nFrench_Menu=1\nGerman_Menu=1\n");
    // Puts a French block in front of the German one, while the variant after it puts the same
    // block behind, at the end of the descriptions. Both must give the same order in the output.
    const QString frenchFirst =
        variant(program, QStringLiteral("french-first.pml"), "\t\t<German>",
                "\t\t<French>\r\n\t\t\t<Keywords>notes,carnet</Keywords>\r\n\t\t</French>\r\n\t\t<German>");
    const QString germanFirst = variant(program, QStringLiteral("german-first.pml"), "\t</Program_Descriptions>",
                                   "\t\t<French>\r\n\t\t\t<Keywords>notes,carnet</Keywords>\r\n\t\t</French>\r\n"
                                   "\t</Program_Descriptions>");
    for (const QString &from : {frenchFirst, germanFirst}) {
        const QString out = cli.workFile(QStringLiteral("order.xml"));
        const CliResult result = cli.run({"--settings", settings, "generate", "--company", company, "--program", from,
                                          "--output", out});
        ASSERT_EQ(result.status, 0) << result.err.constData();
        const QByteArray bytes = readFile(out);
        const qsizetype english = bytes.indexOf("<English>");
        const qsizetype french = bytes.indexOf("<French>");
        const qsizetype german = bytes.indexOf("<German>");
        // indexOf gives -1 for a missing tag. English must be above 0 and each of the others above
        // the one before, so the chain also proves that all three are present.
        EXPECT_TRUE(english > 0 && english < french && french < german) << qPrintable(from);
        EXPECT_TRUE(bytes.contains("<Keywords>notes,carnet</Keywords>")) << qPrintable(from);
    }
}

TEST_F(CliCommands, TheRepairAProgramFileNeedsIsDeclinedUnlessAllowed)
{
    // Takes the place of the closing tag and therefore ends with it again; the effect is one
    // outdated element added as the last child.
    const QByteArray outdated = "\t<ADDS_BASIC_$FEE>1</ADDS_BASIC_$FEE>\r\n</VANTREL_PML>";
    const QString question = Msg::ProgramOutdatedADDS + QStringLiteral("\n");
    // The same path that variant() returns inside the loop, needed earlier because the expected
    // message names it.
    const QString old = cli.workFile(QStringLiteral("old.pml"));
    struct Case
    {
        const char *name;
        QStringList options;
        int status;
        QString err;
        bool repaired;
    };
    // The question is printed in both cases, since nobody is there to answer it: the option only
    // decides which answer is noted after it and whether the run goes on.
    const Case cases[] = {
        {"declined", {}, 1,
         question + QStringLiteral("(answered Cancel)\nvantrel-cli: %1 was not opened: it needs the repair asked about "
                                   "above; run again with --repair to allow it\n").arg(old),
         false},
        {"allowed", {"--repair"}, 0, question + QStringLiteral("(answered OK)\n"), true},
    };
    for (const Case &c : cases) {
        // Written anew for each case, because an allowed repair changes the file itself.
        variant(program, QStringLiteral("old.pml"), "</VANTREL_PML>", outdated);
        const CliResult result =
            cli.run(QStringList{"verify", "--company", company, "--program", old} + c.options);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err.constData();
        EXPECT_EQ(result.errText(), c.err) << c.name;
        // The element name with USD in it exists only after the repair, so this looks at the file
        // on disk and not at what the run reported.
        EXPECT_EQ(readFile(old).contains("ADDS_BASIC_USDFEE>"), c.repaired) << c.name;
    }
}

TEST_F(CliCommands, ReadsTheUsersSettingsFileAndLeavesItAlone)
{
    const QByteArray settingsText = "[Defaults]\nEncodeMode=2\nEncodeString=Windows-1252\nConfirmVerify=0\n";
    // The runner creates only the work folder in the new home, and writeFile makes no folders.
    QDir().mkpath(QFileInfo(cli.userSettingsFile()).absolutePath());
    writeFile(cli.userSettingsFile(), settingsText);
    const QString out = cli.workFile(QStringLiteral("plain.xml"));
    const CliResult result = cli.run(generate({"--output", out}));
    ASSERT_EQ(result.status, 0) << result.err.constData();
    // No --settings option was given, so the Windows-1252 declaration can only come from the file
    // in the home's configuration folder.
    EXPECT_TRUE(readFile(out).startsWith("<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>\r\n"));
    EXPECT_EQ(readFile(cli.userSettingsFile()), settingsText);
}

TEST_F(CliCommands, RefusedGenerationsWriteNothing)
{
    const QString blankName = variant(program, QStringLiteral("blank.pml"), "<Program_Name>Orbit Notes</Program_Name>",
                                      "<Program_Name />");
    const QString notXml = cli.workFile(QStringLiteral("notes.cml"));
    // Serves two cases: as a company file that is not XML, and as a plain file standing where an
    // output folder would be needed.
    writeFile(notXml, "just some notes\n");
    // A file where the output's folder should be: the write itself fails,
    // even for root.
    const QString noFolder = notXml + QStringLiteral("/d.xml");
    struct Case
    {
        const char *name;
        QStringList arguments;
        QString err;
        QString unwritten;
    };
    // Relative outputs land in the work folder, where their absence is checked. The second case
    // reaches the program folder through "/../bin/", so the refusal must resolve the path and not
    // just compare its text; the file is then looked for under the direct path.
    const Case cases[] = {
        {"blank program name",
         {"generate", "--company", company, "--program", blankName, "--output", "a.xml"},
         QStringLiteral("Company Name and Program Name may not be blank for KEP generation.\n"),
         cli.workFile(QStringLiteral("a.xml"))},
        {"the program folder",
         {"generate", "--company", company, "--program", program, "--output", ShippedBin + "/../bin/b.xml"},
         QStringLiteral("Saving your files into the Vantrel installation directory could cause conflicts with Vantrel "
                        "and is therefore forbidden.\n"),
         ShippedBin + QStringLiteral("/b.xml")},
        {"not a company file",
         {"generate", "--company", notXml, "--program", program, "--output", "c.xml"},
         QStringLiteral("\"%1\" is not a valid Company file.\n").arg(notXml), cli.workFile(QStringLiteral("c.xml"))},
        {"an output folder that cannot be made",
         {"generate", "--company", company, "--program", program, "--output", noFolder},
         QStringLiteral("TXMLFile.SaveToFile: Cannot create the folder %1.\n").arg(notXml), noFolder},
    };
    for (const Case &c : cases) {
        const CliResult result = cli.run(c.arguments);
        EXPECT_EQ(result.status, 1) << c.name;
        // Only the start is compared, so further text after the expected message is accepted.
        EXPECT_TRUE(result.errText().startsWith(c.err)) << c.name << ": " << result.err.constData();
        // Standard output must stay empty, so a script cannot mistake a refused run for one that
        // reported a file.
        EXPECT_TRUE(result.out.isEmpty()) << c.name << ": " << result.out.constData();
        EXPECT_FALSE(QFileInfo::exists(c.unwritten)) << c.name;
    }
}

TEST_F(CliCommands, VerifyPrintsOneLinePerErrorAndWritesTheReport)
{
    // The report's relative name is resolved against the work folder. A run without errors prints
    // nothing, yet still writes its report.
    const CliResult clean = cli.run({"verify", "--company", company, "--program", program, "--report", "clean.html"});
    EXPECT_EQ(clean.status, 0) << clean.err.constData();
    EXPECT_TRUE(clean.out.isEmpty()) << clean.out.constData();
    const QByteArray report = readFile(cli.workFile(QStringLiteral("clean.html")));
    EXPECT_TRUE(report.contains("<h2><b>Validation Report for Orbit Notes</b></h2>"));
    EXPECT_TRUE(report.contains("<b>No pattern-matching errors found.</b>"));
    // Field values are markup in the report; a browser opening it may run
    // and load nothing.
    EXPECT_TRUE(report.contains("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">"));

    // The two variants bring one error of each sort: a value that breaks its field's pattern, and
    // a blank cost that is only wrong together with the program type.
    const QString badCompany =
        variant(company, QStringLiteral("bad.cml"), "<Company_WebSite_URL>https://larkspur-labs.example.com/<",
                "<Company_WebSite_URL>ftp://larkspur<");
    const QString badProgram = variant(program, QStringLiteral("bad.pml"),
                                       "<Program_Cost_Dollars>24.95</Program_Cost_Dollars>", "<Program_Cost_Dollars />");
    const CliResult broken = cli.run({"verify", "--company", badCompany, "--program", badProgram});
    EXPECT_EQ(broken.status, 1);
    // The whole output is compared, which fixes the order as well: the field's own error first,
    // then the one that depends on another field. Errors found give status 1.
    EXPECT_EQ(broken.outText(),
              QStringLiteral("Company_WebSite_URL: Enter a web address starting with http:// or https://, up to 70 "
                             "characters, such as https://www.example.com/, or leave it empty.\n"
                             "For the Program Type selected you should also have a Cost entered in the US Dollars "
                             "field.\n"));
}

TEST_F(CliCommands, ImportSavesBothDocumentsTheEditorsWay)
{
    // The input is generated by the program itself, so the later comparison covers the full way
    // from documents to KEP file and back.
    const QString kep = cli.workFile(QStringLiteral("orbit.xml"));
    ASSERT_EQ(cli.run(generate({"--output", kep})).status, 0);

    // No step has made the folder "in", so the import has to create it for its outputs.
    const CliResult imported =
        cli.run({"import", kep, "--company-out", "in/company.cml", "--program-out", "in/program.pml"});
    ASSERT_EQ(imported.status, 0) << imported.err.constData();
    EXPECT_TRUE(imported.out.isEmpty() && imported.err.isEmpty());
    // What was imported generates the same KEP file again.
    const QString again = cli.workFile(QStringLiteral("again.xml"));
    ASSERT_EQ(cli.run({"generate", "--company", "in/company.cml", "--program", "in/program.pml", "--output", again})
                  .status,
              0);
    // Equal byte for byte, so a field lost or changed by the import would show if it reaches the
    // KEP file.
    EXPECT_EQ(readFile(again), readFile(kep));

    // Without Company_Info the company's save is refused; the program is
    // written all the same.
    QByteArray bytes = readFile(kep);
    // Cuts from the tab before the opening tag to the end of the closing tag's line. The 17 is the
    // length of that ending: 15 characters for "</Company_Info>" and 2 for the line break.
    bytes.remove(bytes.indexOf("\t<Company_Info>"), bytes.indexOf("</Company_Info>\r\n") + 17 - bytes.indexOf("\t<Company_Info>"));
    // Confirms the cut before going on; with a remnant left, the refusal below would be tested on
    // the wrong input.
    ASSERT_FALSE(bytes.contains("Company_Info"));
    const QString noCompany = cli.workFile(QStringLiteral("nocompany.xml"));
    writeFile(noCompany, bytes);
    const CliResult refused =
        cli.run({"import", noCompany, "--company-out", "c2.cml", "--program-out", "p2.pml"});
    // Status 1 covers the whole import although one of the two files is written, so a script
    // cannot take the status alone as proof that nothing was saved.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errText(), QStringLiteral("Company Name may not be blank when saving.\n"));
    EXPECT_FALSE(QFileInfo::exists(cli.workFile(QStringLiteral("c2.cml"))));
    EXPECT_TRUE(readFile(cli.workFile(QStringLiteral("p2.pml"))).contains("<Program_Name>Orbit Notes</Program_Name>"));

    // A file that is no KEP file imports nothing.
    const CliResult notKep = cli.run({"import", company, "--company-out", "c3.cml", "--program-out", "p3.pml"});
    // The input is a valid document of another kind, a company file, so being readable is not
    // enough for an import. Neither output may appear.
    EXPECT_EQ(notKep.status, 1);
    EXPECT_FALSE(notKep.err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cli.workFile(QStringLiteral("c3.cml"))));
    EXPECT_FALSE(QFileInfo::exists(cli.workFile(QStringLiteral("p3.pml"))));
}

TEST_F(CliCommands, BuildFollowsTheBuildOptionsOfTheSettings)
{
    const QString built = cli.workFile(QStringLiteral("built.xml"));
    const QString passwordFile = cli.workFile(QStringLiteral("password.txt"));
    ASSERT_TRUE(writeFile(passwordFile, "unused\n"));
    // The settings hold the password in enciphered form, so the text that makes the build ask for
    // one must be enciphered before it goes into the file.
    const QString ask = EncipherBuildPassword(QStringLiteral(" ? "), DefaultBuildPasswordKey);
    const QString badProgram = variant(program, QStringLiteral("bad.pml"),
                                       "<Program_Cost_Dollars>24.95</Program_Cost_Dollars>", "<Program_Cost_Dollars />");
    // This file is never made. The cases that name it must therefore stop with their own message
    // before the build gets as far as opening it.
    const QString pfx = cli.workFile(QStringLiteral("absent.pfx"));
    // The section is named after the example's program name, which is how the build finds the
    // options of the program it is given.
    const QString unsignedOptions = QStringLiteral("[Orbit Notes]\n_BuildKEPFile=%1\n").arg(built);
    const QString askingOptions =
        QStringLiteral("[Orbit Notes]\n_BuildKEPFile=%1\n_BuildPFXFile=%2\n_BuildPFXPwd=%3\n").arg(built, pfx, ask);
    const QString consistency =
        QStringLiteral("For the Program Type selected you should also have a Cost entered in the US Dollars field.\n");
    struct Case
    {
        const char *name;
        QString settings;
        QString program;
        QStringList options;
        int status;
        bool written;
        QString out;
        QString errEnd;
    };
    // Refusals by the build itself give status 1, while a password that no source supplies gives
    // 2. The build with errors ignored differs from the stopped one by a single option, so the
    // option alone must account for the written file.
    const Case cases[] = {
        {"no PFX file: no signing", unsignedOptions, program, {}, 0, true,
         QStringLiteral("KEP file successfully built.\n"), {}},
        {"errors stop the build", unsignedOptions, badProgram, {}, 1, false, {},
         QStringLiteral("(answered OK)\n") + consistency},
        {"errors ignored", unsignedOptions, badProgram, {"--ignore-errors"}, 0, true,
         QStringLiteral("KEP file successfully built.\n"), QStringLiteral("(answered Ignore)\n")},
        // Keeping no password, the build takes one from its sources first.
        {"no target", QStringLiteral("[Orbit Notes]\n_BuildPFXFile=%1\n").arg(pfx), program,
         {"--password-file", passwordFile}, 1, false, {},
         QStringLiteral("Please specify target KEP file name.\n")},
        {"asked password without a source", askingOptions, program, {}, 2, false, {},
         QStringLiteral("vantrel-cli: no PFX password: give --password-file FILE, set VANTREL_PFX_PASSWORD or run "
                        "on a terminal\n")},
    };
    for (const Case &c : cases) {
        // The cases share one target, so a file left by an earlier case would hide a build that
        // wrote nothing or fail one that rightly did not.
        QFile::remove(built);
        const QString settings = settingsFile(c.settings.toUtf8());
        const CliResult result = cli.run(QStringList{"--settings", settings, "build", "--company", company,
                                                     "--program", c.program} + c.options);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err.constData();
        EXPECT_EQ(QFileInfo::exists(built), c.written) << c.name;
        EXPECT_EQ(result.outText(), c.out) << c.name;
        // Only the end is compared, because the errors and the question come first in the cases
        // where the verification finds something.
        EXPECT_TRUE(result.errText().endsWith(c.errEnd)) << c.name << ": " << result.err.constData();
        // The build reads its options from this file and must not save anything back, whatever the
        // outcome.
        EXPECT_EQ(readFile(settings), c.settings.toUtf8()) << c.name;
    }
}

TEST_F(CliCommands, VerifySpellingListsUnknownWordsAfterTheErrorsInFieldOrder)
{
    // The small fixture dictionaries (en_US, fr_FR) as the user's own, which
    // come before any the system has; the example's German tab becomes a
    // French one, so its text is checked with the French dictionary.
    const QString dictionaries = cli.home() + QStringLiteral("/.local/share/Vantrel/dictionaries");
    // Lies in the temporary home, under the same data folder that the runner passes as
    // XDG_DATA_HOME, so the tester's own dictionaries are not touched.
    ASSERT_TRUE(QDir().mkpath(dictionaries));
    for (const char *name : {"en_US.aff", "en_US.dic", "fr_FR.aff", "fr_FR.dic"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/tests/spelling/data/dictionaries/") + name,
                                dictionaries + u'/' + name));
    // Turns the French tab on; the program file below is changed to have French text for it.
    const QString settings = settingsFile("[Languages]\r\nFrench_Menu=1\r\n");
    const QString badCompany =
        variant(company, QStringLiteral("bad.cml"), "<Company_WebSite_URL>https://larkspur-labs.example.com/<",
                "<Company_WebSite_URL>ftp://larkspur<");
    // The planted mistakes are "quikc", "renarr" and "lazzy". The words around them are correct in
    // one language only, such as "brown" and "brun", and would be reported if a field were checked
    // with the other dictionary.
    QString badProgram = variant(program, QStringLiteral("bad.pml"), "Notebooks that keep your ideas in orbit.",
                                 "the quikc brown fox");
    // From here each call reads bad.pml and writes it again, so the changes add up in one file.
    // That works because variant() has read all the bytes before it opens the file for writing.
    badProgram = variant(badProgram, QStringLiteral("bad.pml"), "<German>", "<French>");
    badProgram = variant(badProgram, QStringLiteral("bad.pml"), "</German>", "</French>");
    badProgram = variant(badProgram, QStringLiteral("bad.pml"), "Notizbücher, die Ihre Ideen festhalten.",
                         "le renarr brun");
    badProgram = variant(badProgram, QStringLiteral("bad.pml"), "You may try it for 30 days.", "the lazzy dog");
    const CliResult run = cli.run({"--settings", settings, "verify", "--spelling", "--company", badCompany,
                                   "--program", badProgram});
    EXPECT_EQ(run.status, 1) << run.err.constData();
    const QStringList lines = run.outText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The bad web address is there for this check: errors come before the spelling lines.
    EXPECT_TRUE(lines.first().startsWith("Company_WebSite_URL: ")) << qPrintable(lines.first());
    // Looks for a whole line, so a different suggestion or a second one gives -1 just as a missing
    // word does.
    const auto indexOf = [&](const QString &line) { return lines.indexOf(line); };
    // The fixture dictionaries are small enough that each word has one
    // suggestion at most, worked out by hand.
    const int english = indexOf("Char_Desc_45: quikc (quick)");
    const int french = indexOf("FrenchxChar_Desc_45: renarr (renard)");
    const int eula = indexOf("EULA: lazzy (lazy)");
    // Above 1 rules out -1, and each of the next two must lie above the one before. Together the
    // checks prove that all three lines exist and follow the order of the fields.
    EXPECT_GT(english, 1) << qPrintable(run.outText());
    EXPECT_GT(french, english) << qPrintable(run.outText());
    EXPECT_GT(eula, french) << qPrintable(run.outText());
    // Each line is "FieldName: word (suggestion, ...)".
    static const QRegularExpression form(QStringLiteral("^\\w+: \\S+ \\(.*\\)$"));
    // The first two lines are not held to this form; each line from index 2 on must be a spelling
    // line.
    for (int i = 2; i < lines.size(); ++i)
        EXPECT_TRUE(form.match(lines[i]).hasMatch()) << qPrintable(lines[i]);
    // The French text is not checked with the English dictionary, nor the
    // English with the French one.
    for (const char *checked : {"FrenchxChar_Desc_45: le ", "FrenchxChar_Desc_45: brun ", "Char_Desc_45: the ",
                                "Char_Desc_45: brown "})
        EXPECT_FALSE(run.outText().contains(QLatin1String(checked))) << checked << '\n' << qPrintable(run.outText());
}

TEST_F(CliCommands, VerifySpellingWithAMissingDictionarySaysHowToInstallIt)
{
    // --dictionary is given without --spelling, and the missing dictionary is still reported, so
    // naming one is enough to ask for the check.
    const CliResult run = cli.run({"verify", "--dictionary", "xx_YY", "--company", company, "--program", program});
    // Status 2 sets a check that could not be done apart from errors found in the documents, which
    // give 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.errText().contains("\"xx_YY\" is not installed")) << run.err.constData();
    // The package name is derived from the dictionary's: "xx_YY" in lower case with a hyphen for
    // the underscore gives "xx-yy".
    EXPECT_TRUE(run.errText().contains("apt-get install hunspell-xx-yy")) << run.err.constData();
}
