// vantrel-cli writes what the editor writes: the editor's commands run here
// in-process on its (never shown) window with scripted dialogs, the CLI
// binary on the same inputs and settings, and the bytes are compared.
#include "clirunner.h"
#include "scripteddialogs.h"

#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/extensionviewer.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/documentcommands.h"
#include "commands/kepcommands.h"
#include "core/dmmain.h"
#include "core/messages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The editor as a user runs it, with the shipped files of build/bin as its
/// program folder and its own copy of the settings file.
class Editor
{
public:
    // Builds in dependency order: the settings copy first, then the context that reads it, then
    // the scripted dialogs, then the window. Work on the copy leaves the caller's settings file
    // alone, which the tests check at the end.
    explicit Editor(const QString &settingsFile)
    {
        QFile::copy(settingsFile, m_folder.filePath(QStringLiteral("vantrel.ini")));
        m_context = std::make_unique<TdmMain>(m_folder.filePath(QStringLiteral("vantrel.ini")),
                                              QStringLiteral(VANTREL_BIN_DIR));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_window = std::make_unique<TfrmMain>();
    }
    ~Editor()
    {
        // Tears down in the reverse order of construction, so the window goes while the dialogs
        // and the context still exist. The temporary folder is a member and outlives all three.
        m_window.reset();
        m_dialogs.reset();
        m_context.reset();
    }

    TfrmMain &window() { return *m_window; }
    ScriptedDialogs &dialogs() { return *m_dialogs; }

    // The ASSERT macros need a function returning void, and a failure leaves only this function:
    // the test is marked as failed, but the caller carries on.
    void open(const QString &company, const QString &program)
    {
        ASSERT_TRUE(m_window->documents().OpenCompany(company));
        ASSERT_TRUE(m_window->documents().OpenProgram(program));
    }

private:
    // Declared first, so the folder exists before the context opens the ini file in it and is
    // removed after the other members are gone.
    QTemporaryDir m_folder;
    std::unique_ptr<TdmMain> m_context;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TfrmMain> m_window;
};

// One settings file to try: its label for failure output, its full text, and whether generating
// with it must also leave an HTML page beside the KEP file.
struct Settings
{
    const char *name;
    QByteArray text;
    bool page; // AutoGenHTMFile
};

// The empty text of the first case makes an empty settings file, so both programs fall back on
// their built-in values. Keep the flag in step with the text: it is true only where
// AutoGenHTMFile=1 is set.
const Settings settingsCases[] = {
    {"defaults", "", false},
    {"German shown, Windows-1252, with the page",
     "[Languages]\nGerman_Menu=1\n[Defaults]\nEncodeMode=2\nEncodeString=Windows-1252\nAutoGenHTMFile=1\n", true},
    {"German shown, automatic with the mark, not asked to verify",
     "[Languages]\nGerman_Menu=1\n[Defaults]\nWriteBOM=1\nConfirmVerify=0\n", false},
};

// Swaps the last extension: "work/cli.xml" gives "work/cli.htm". Without a dot, lastIndexOf
// returns -1, left(-1) keeps the whole string, and ".htm" is simply appended.
QString pageOf(const QString &kep)
{
    return kep.left(kep.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".htm");
}

} // namespace

// Each settings case makes a round trip: both sides generate a KEP file from the same documents,
// then both import one and save the company and program again. Bytes are compared after each half.
TEST(CliSameAsEditor, GenerateAndImportWriteTheEditorsBytes)
{
    const QString company = exampleFile(QStringLiteral(".cml"));
    const QString program = exampleFile(QStringLiteral(".pml"));
    ASSERT_FALSE(company.isEmpty() || program.isEmpty());

    for (const Settings &s : settingsCases) {
        SCOPED_TRACE(s.name);
        const CliRunner cli;
        const QString settings = cli.workFile(QStringLiteral("release.ini"));
        writeFile(settings, s.text);
        const QString byEditor = cli.workFile(QStringLiteral("editor.xml"));
        const QString byCli = cli.workFile(QStringLiteral("cli.xml"));

        {
            // The block ends this editor before the CLI runs and before the second editor is
            // built, so no two windows share the process.
            Editor editor(settings);
            editor.open(company, program);
            // The verify question comes up unless the settings turn it off, so the script expects
            // it in the first two cases and not in the third.
            if (!s.text.contains("ConfirmVerify=0"))
                editor.dialogs().expectYesNoCancel(Msg::KEPVerifyFirst, UserDialogs::Answer::No);
            // Answers are queued before the command, because the dialogs open while GenerateKEP is
            // running. The path chosen in the save dialog must come back in the closing message.
            editor.dialogs().expectSaveFile({}, byEditor).expectInformation(Msg::KEPGenerated.arg(byEditor));
            EXPECT_TRUE(KepCommands::of(editor.window()).GenerateKEP(false));
        }
        const CliResult generated = cli.run(
            {"--settings", settings, "generate", "--company", company, "--program", program, "--output", byCli});
        ASSERT_EQ(generated.status, 0) << generated.err.constData();
        const QByteArray kep = readFile(byEditor);
        // Guards the comparison below: two empty results would be equal and prove nothing.
        ASSERT_FALSE(kep.isEmpty());
        EXPECT_EQ(readFile(byCli), kep);
        // Only the CLI's page is checked for existence; the next comparison then ties the editor's
        // page to it.
        EXPECT_EQ(QFileInfo::exists(pageOf(byCli)), s.page);
        EXPECT_EQ(readFile(pageOf(byCli)), readFile(pageOf(byEditor)));

        // Importing that KEP file and saving both documents.
        const QStringList names = {QStringLiteral("company.cml"), QStringLiteral("program.pml")};
        {
            // A new editor with no document opened, so what is saved below comes from the import
            // alone.
            Editor editor(settings);
            editor.dialogs().expectOpenFile({}, byEditor);
            KepCommands::of(editor.window()).ImportKEP();
            EXPECT_EQ(editor.window().documents().SaveCompany(cli.workFile("editor-" + names[0]), false),
                      SaveResult::Saved);
            EXPECT_EQ(editor.window().documents().SaveProgram(cli.workFile("editor-" + names[1]), false),
                      SaveResult::Saved);
        }
        // The output names are relative here but are read back through workFile, so this relies on
        // the CLI running in its work folder.
        const CliResult imported = cli.run({"--settings", settings, "import", byCli, "--company-out",
                                            "cli-" + names[0], "--program-out", "cli-" + names[1]});
        ASSERT_EQ(imported.status, 0) << imported.err.constData();
        for (const QString &name : names) {
            const QByteArray saved = readFile(cli.workFile("editor-" + name));
            ASSERT_FALSE(saved.isEmpty()) << name.toStdString();
            EXPECT_EQ(readFile(cli.workFile("cli-" + name)), saved) << name.toStdString();
        }
        // The CLI was given this very file, not a copy, so this shows that neither generate nor
        // import writes to it.
        EXPECT_EQ(readFile(settings), s.text);
    }
}

namespace {

/// XDG_DATA_HOME of this process for a scope: where the editor looks for the
/// user's extension pages.
class DataHome
{
public:
    // The environment belongs to the whole process, so the old value is kept for the destructor.
    // Nested scopes unwind correctly because the inner one is destroyed first.
    explicit DataHome(const QString &folder) : m_saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    }
    // A variable that was unset comes back as an empty one, which the XDG base directory rules
    // treat the same way.
    ~DataHome() { qputenv("XDG_DATA_HOME", m_saved); }

private:
    QByteArray m_saved;
};

/// The example program with values typed into both shipped extension pages,
/// saved by the editor.
void saveProgramWithSections(const QString &settings, const QString &company, const QString &program,
                             const QString &target)
{
    // Types through the real widgets of the pages, found by object name, so the values take the
    // same way into the program file as a user's input.
    Editor editor(settings);
    editor.open(company, program);
    TfrmMain &window = editor.window();
    TKEPExtensionTabSheet *mirrors = window.extensionPages().page(QStringLiteral("Download_Mirrors"));
    TKEPExtensionTabSheet *notes = window.extensionPages().page(QStringLiteral("Release_Notes"));
    ASSERT_TRUE(mirrors && notes);
    mirrors->Viewer()->findChild<QLineEdit *>(QStringLiteral("Mirror1_URL"))->setText(QStringLiteral("https://eu.mirror.example/orbit.zip"));
    mirrors->Viewer()->findChild<QComboBox *>(QStringLiteral("Mirror1_Region"))->setCurrentText(QStringLiteral("Europe"));
    // Selects every item whose text is exactly "Linux"; other platforms stay as they were.
    for (QListWidgetItem *item : mirrors->Viewer()->findChild<QListWidget *>(QStringLiteral("Mirror1_Platforms"))->findItems(QStringLiteral("Linux"), Qt::MatchExactly))
        item->setSelected(true);
    // The line break and the ampersand are deliberate: in the KEP file they must appear as CR LF
    // and as &amp;, which the test looks for.
    notes->Viewer()->findChild<QPlainTextEdit *>(QStringLiteral("Changes"))->setPlainText(QStringLiteral("Sync\nFaster search & more"));
    ASSERT_EQ(window.documents().SaveProgram(target, false), SaveResult::Saved);
}

} // namespace

// Runs the comparison with filled extension sections, first with the inclusion flags from the
// settings, then with command-line options that reverse both.
TEST(CliSameAsEditor, ExtensionSectionsWithIncludeAndExcludeWriteTheEditorsBytes)
{
    const QString company = exampleFile(QStringLiteral(".cml"));
    const QString example = exampleFile(QStringLiteral(".pml"));
    ASSERT_FALSE(company.isEmpty() || example.isEmpty());
    const CliRunner cli;
    // The shipped pages installed as a user installs them, for both sides.
    const QString pages = cli.home() + QStringLiteral("/.local/share/Vantrel/extensions/");
    const QDir shipped(QStringLiteral(VANTREL_BIN_DIR "/extensions"));
    // Pins the exact set of shipped pages, since the flags and expectations below cover these two
    // and no others.
    ASSERT_EQ(shipped.entryList({QStringLiteral("*.htm")}), QStringList({"Download_Mirrors.htm", "Release_Notes.htm"}));
    ASSERT_TRUE(copyFolder(shipped.path(), pages));
    // Points the editor at the folder the CLI finds through its home, so both read the same
    // installed pages. It has to be in place before the first editor is built.
    const DataHome dataHome(cli.home() + QStringLiteral("/.local/share"));

    // The product keeps Release_Notes out of its KEP files.
    const QString settings = cli.workFile(QStringLiteral("release.ini"));
    const QByteArray settingsText = "[Defaults]\nConfirmVerify=0\n[Orbit Notes]\nRelease_Notes=0\n";
    writeFile(settings, settingsText);
    const QString program = cli.workFile(QStringLiteral("orbit.pml"));
    saveProgramWithSections(settings, company, example, program);
    // Leaving a section out of the KEP file does not drop it from the program file. This also
    // stops the test if the helper returned early.
    ASSERT_TRUE(readFile(program).contains("<Release_Notes>"));

    // The two flags serve twice: they are set on the editor's pages and they say which sections
    // the KEP file must contain.
    struct Case { const char *name; QStringList options; bool mirrors; bool notes; };
    // With no options, Download_Mirrors is in by default and Release_Notes=0 keeps the other out.
    // The second case swaps them, and its lower-case "release_notes" shows that the option ignores
    // case.
    const Case cases[] = {
        {"stored flags", {}, true, false},
        {"--include and --exclude", {"--include", "release_notes", "--exclude", "Download_Mirrors"}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString byEditor = cli.workFile(QStringLiteral("editor.xml"));
        const QString byCli = cli.workFile(QStringLiteral("cli.xml"));
        {
            Editor editor(settings);
            editor.open(company, program);
            ExtensionPages &extensions = editor.window().extensionPages();
            // Stands in for the options on the editor's side. The flags are set on this editor's
            // pages and its own settings copy, so they don't carry over to the CLI or the next
            // case.
            extensions.page(QStringLiteral("Download_Mirrors"))->setIncluded(c.mirrors);
            extensions.page(QStringLiteral("Release_Notes"))->setIncluded(c.notes);
            editor.dialogs().expectSaveFile({}, byEditor).expectInformation(Msg::KEPGenerated.arg(byEditor));
            EXPECT_TRUE(KepCommands::of(editor.window()).GenerateKEP(false));
        }
        // The list type is spelled out because a bare braced list cannot be the left side of +.
        const CliResult generated = cli.run(QStringList{"--settings", settings, "generate", "--company", company,
                                                        "--program", program, "--output", byCli} + c.options);
        ASSERT_EQ(generated.status, 0) << generated.err.constData();
        const QByteArray kep = readFile(byEditor);
        // Compared with the flag rather than just expected, so a section that should be absent
        // fails the test when it appears.
        EXPECT_EQ(kep.contains("<Mirror1_URL>https://eu.mirror.example/orbit.zip</Mirror1_URL>"), c.mirrors);
        EXPECT_EQ(kep.contains("<Changes>Sync\r\nFaster search &amp; more</Changes>"), c.notes);
        EXPECT_EQ(readFile(byCli), kep);

        // The imported program file holds the sections the KEP file had.
        {
            Editor editor(settings);
            editor.dialogs().expectOpenFile({}, byEditor);
            KepCommands::of(editor.window()).ImportKEP();
            EXPECT_EQ(editor.window().documents().SaveCompany(cli.workFile("editor.cml"), false), SaveResult::Saved);
            EXPECT_EQ(editor.window().documents().SaveProgram(cli.workFile("editor.pml"), false), SaveResult::Saved);
        }
        const CliResult imported = cli.run({"--settings", settings, "import", byCli, "--company-out", "cli.cml",
                                            "--program-out", "cli.pml"});
        ASSERT_EQ(imported.status, 0) << imported.err.constData();
        EXPECT_EQ(readFile(cli.workFile("cli.pml")), readFile(cli.workFile("editor.pml")));
        // The run's choices never reach the settings file.
        EXPECT_EQ(readFile(settings), settingsText);
    }

    // "Mirrors" is only part of "Download_Mirrors", so names must match whole. The run ends with
    // status 2 before any output file is made.
    const CliResult unknown = cli.run({"--settings", settings, "generate", "--company", company, "--program", program,
                                       "--output", "never.xml", "--exclude", "Mirrors"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.errText(), "vantrel-cli: --exclude Mirrors: no extension page has that name\n");
    EXPECT_FALSE(QFileInfo::exists(cli.workFile("never.xml")));
}

// Combines extension pages with two extra languages. No flag is set by hand and no option is
// passed, so both sides must take the exclusion of Release_Notes from the settings.
TEST(CliSameAsEditor, ExtensionPagesAndLanguageTabsWriteTheEditorsBytes)
{
    const QString company = exampleFile(QStringLiteral(".cml"));
    const QString program = exampleFile(QStringLiteral(".pml"));
    ASSERT_FALSE(company.isEmpty() || program.isEmpty());
    const CliRunner cli;
    // Both pages installed for the editor here and for the CLI in its home;
    // one of them is left out of this program's KEP files.
    const QString shipped = QStringLiteral(VANTREL_SOURCE_DIR "/data/extensions");
    // Here each side has its own copy of the pages. The folder is declared before the DataHome, so
    // the variable is restored before the folder is deleted.
    const QTemporaryDir editorData;
    const DataHome dataHome(editorData.path());
    const QString cliPages = cli.home() + QStringLiteral("/.local/share/Vantrel/extensions");
    ASSERT_TRUE(copyFolder(shipped, editorData.filePath(QStringLiteral("Vantrel/extensions"))));
    ASSERT_TRUE(copyFolder(shipped, cliPages));
    const QByteArray text = "[Languages]\nGerman_Menu=1\nFrench_Menu=1\n[Defaults]\nConfirmVerify=0\n"
                            "[Orbit Notes]\nRelease_Notes=0\n";
    const QString settings = cli.workFile(QStringLiteral("release.ini"));
    writeFile(settings, text);
    const QString byEditor = cli.workFile(QStringLiteral("editor.xml"));
    const QString byCli = cli.workFile(QStringLiteral("cli.xml"));
    {
        Editor editor(settings);
        editor.open(company, program);
        editor.dialogs().expectSaveFile({}, byEditor).expectInformation(Msg::KEPGenerated.arg(byEditor));
        EXPECT_TRUE(KepCommands::of(editor.window()).GenerateKEP(false));
    }
    const CliResult generated = cli.run(
        {"--settings", settings, "generate", "--company", company, "--program", program, "--output", byCli});
    ASSERT_EQ(generated.status, 0) << generated.err.constData();
    const QByteArray kep = readFile(byEditor);
    // No values were typed into the page in this test, so its section may be written as an empty
    // element; either form counts.
    ASSERT_TRUE(kep.contains("<Download_Mirrors>") || kep.contains("<Download_Mirrors/>")) << kep.constData();
    // Searched without angle brackets, so any trace of the name fails, not just the element.
    EXPECT_FALSE(kep.contains("Release_Notes"));
    EXPECT_TRUE(kep.contains("<German>") && kep.contains("<French>"));
    EXPECT_EQ(readFile(byCli), kep);

    // The import of that file keeps the sections and the languages.
    {
        Editor editor(settings);
        editor.dialogs().expectOpenFile({}, byEditor);
        KepCommands::of(editor.window()).ImportKEP();
        EXPECT_EQ(editor.window().documents().SaveProgram(cli.workFile("editor-program.pml"), false),
                  SaveResult::Saved);
    }
    const CliResult imported = cli.run({"--settings", settings, "import", byCli, "--company-out", "cli-company.cml",
                                        "--program-out", "cli-program.pml"});
    ASSERT_EQ(imported.status, 0) << imported.err.constData();
    const QByteArray saved = readFile(cli.workFile("editor-program.pml"));
    // Equality alone would also hold if both imports had lost the section, so its presence is
    // checked first.
    ASSERT_TRUE(saved.contains("Download_Mirrors"));
    EXPECT_EQ(readFile(cli.workFile("cli-program.pml")), saved);
}
