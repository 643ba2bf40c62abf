// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's command line: what it asks for, and the files a file manager
// hands over, each opened as its kind.
#include "app/editorcommandline.h"
#include "windowfixture.h"

#include <QDir>
#include <QProcess>

namespace {

using Action = EditorCommandLine::Request::Action;
using Kind = EditorCommandLine::FileKind;

/// Changes the current folder for one test.
class CurrentFolder
{
public:
    // The initialiser reads the old folder before the body changes it. The destructor puts it back
    // even when an ASSERT ends the test early, so later tests in the same process do not resolve
    // relative names here.
    explicit CurrentFolder(const QString &folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

// The parsing tests use plain TEST under the name EditorCommandLine. Google Test refuses TEST and
// TEST_F in one suite, so the tests that need a window have a fixture of their own.
class CommandLineFiles : public WindowTest
{
};

} // namespace

TEST(EditorCommandLine, ArgumentsAskForHelpVersionOrFiles)
{
    struct Case { QStringList arguments; Action action; QStringList files; QString badOption; };
    const Case cases[] = {
        {{}, Action::Run, {}, {}},
        {{"a.cml", "b.pml", "c.xml"}, Action::Run, {"a.cml", "b.pml", "c.xml"}, {}},
        {{"a.cml", "--help"}, Action::Help, {}, {}},
        {{"-h"}, Action::Help, {}, {}},
        {{"--version", "--bogus"}, Action::Version, {}, {}},
        {{"--bogus", "--version"}, Action::Version, {}, {}}, // an answer wins over a complaint
        {{"a.cml", "--bogus", "-x"}, Action::BadUsage, {}, "--bogus"},
        {{"--", "--help", "-"}, Action::Run, {"--help", "-"}, {}}, // after "--" only files
        {{"-"}, Action::Run, {"-"}, {}},
    };
    for (const Case &c : cases) {
        const EditorCommandLine::Request request = EditorCommandLine::parse(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(request.action, c.action) << label;
        // The file list is compared for Run alone: for "a.cml", "--help" it is left open what the
        // parser puts into files.
        if (c.action == Action::Run)
            EXPECT_EQ(request.files, c.files) << label;
        // Compared on all rows, so Help and Version must leave badOption empty even beside
        // "--bogus", and of "--bogus", "-x" the first is named.
        EXPECT_EQ(request.badOption, c.badOption) << label;
    }
}

TEST(EditorCommandLine, QtsOwnOptionsAreLeftToQtTheRestIsOurs)
{
    // "-platform" takes the next argument with it, "-style=fusion" carries its value in itself,
    // and "-reverse" is a bare switch. That is why "-reverse=1" stays with the editor, as does
    // "-stylish", which merely begins like "-style".
    const struct {
        QStringList arguments;
        QStringList ours;
    } cases[] = {
        {{"-platform", "offscreen", "a.cml"}, {"a.cml"}},
        {{"--platform", "xcb", "-style=fusion", "-reverse", "b.pml"}, {"b.pml"}},
        {{"-qwindowgeometry", "640x480+0+0", "--bogus"}, {"--bogus"}},
        {{"-reverse=1", "-stylish"}, {"-reverse=1", "-stylish"}}, // not Qt's
        {{"--", "-platform", "x"}, {"--", "-platform", "x"}},      // after "--" only files
    };
    for (const auto &c : cases)
        EXPECT_EQ(EditorCommandLine::withoutQtOptions(c.arguments), c.ours) << c.arguments.join(u' ').toStdString();
}

TEST(EditorCommandLine, AnUnknownOptionIsReportedBeforeThePlatformStarts)
{
    // No display and no platform: the answer must come before Qt needs one.
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(variable));
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(VANTREL_BIN_DIR "/vantrel"), {QStringLiteral("--bogus")});
    // False when the program could not be started as well as after thirty seconds; without a
    // finished process the checks below would mean nothing.
    ASSERT_TRUE(editor.waitForFinished(30000));
    // Tells a crash, such as Qt aborting for want of a platform, from an ordinary exit with a
    // code.
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(editor.readAllStandardError()).trimmed(),
              QStringLiteral("vantrel: unknown option --bogus; see vantrel --help"));
}

TEST(EditorCommandLine, KindFollowsTheExtension)
{
    // Case is ignored and just the last extension counts: "tool.pml.xml" is a KEP file, ".cml" in
    // a folder's name is passed over, and a name without an extension falls to KEPFile.
    const std::pair<QString, Kind> cases[] = {
        {"/x/acme.cml", Kind::Company}, {"ACME.CML", Kind::Company}, {"tool.Pml", Kind::Program},
        {"tool.xml", Kind::KEPFile},    {"kep", Kind::KEPFile},      {"/x/y.cml/kep.xml", Kind::KEPFile},
        {"tool.pml.xml", Kind::KEPFile},
    };
    for (const auto &[file, kind] : cases)
        EXPECT_EQ(EditorCommandLine::kindOf(file), kind) << file.toStdString();
}

TEST_F(CommandLineFiles, CompanyAndProgramOpenAndAreRememberedByTheirFullNames)
{
    writeFile(path("files/acme_tools_inc.cml"), fixture("acme_tools_inc.cml"));
    writeFile(path("files/super_editp_2.pml"), fixture("super_editp_2.pml"));
    startWindow();
    // The bare names below resolve against this folder. The object must stay a named local: a
    // temporary would restore the old folder before openFiles() runs.
    const CurrentFolder current(path("files"));

    EditorCommandLine::openFiles(*window, {"acme_tools_inc.cml", "super_editp_2.pml"});

    EXPECT_EQ(window->companyName(), QStringLiteral("Acme Tools, Inc."));
    EXPECT_EQ(window->programName(), QStringLiteral("Super Edit+ 2"));
    // The settings hold the full path though a bare name was given; a relative one would not lead
    // back to the file from another folder.
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastCompany), path("files/acme_tools_inc.cml"));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastProgram), path("files/super_editp_2.pml"));
}

TEST_F(CommandLineFiles, AFileThatFailsIsReportedAndTheNextStillOpens)
{
    writeFile(path("files/broken.xml"), "<XML_DIZ_INFO><unclosed>");
    writeFile(path("files/tide_clock.kep"),
              readFile(QStringLiteral(VANTREL_SOURCE_DIR "/tests/kep/data/composed.xml")));
    startWindow();
    // Scripted in the order of the files: the missing program first, then the broken import.
    dialogs.expectError(path("files/missing.pml"))
        .expectError(); // the import's own reason

    EditorCommandLine::openFiles(*window, {path("files/missing.pml"), path("files/broken.xml"),
                                           path("files/tide_clock.kep")});

    EXPECT_EQ(dialogs.pendingCount(), 0);
    // Anything but .cml and .pml is imported as a KEP file.
    EXPECT_EQ(window->companyName(), QStringLiteral("Quillfeather Software & Sons"));
    EXPECT_EQ(window->programName(), QStringLiteral("Tide Clock <Pro>"));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastImported), path("files/tide_clock.kep"));
    // The missing file did not become the current program.
    EXPECT_NE(settings().ReadStringSetting(Setting::LastProgram), path("files/missing.pml"));
}
