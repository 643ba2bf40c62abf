// vantrel-cli writes what the editor writes: the editor's commands run here
// in-process on its (never shown) window with scripted dialogs, the CLI
// binary on the same inputs and settings, and the bytes are compared.
#include "clirunner.h"
#include "scripteddialogs.h"

#include "app/tfrmmain.h"
#include "commands/documentcommands.h"
#include "commands/kepcommands.h"
#include "documents/dmmain.h"
#include "documents/messages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The editor as a user runs it, with the shipped files of build/bin as its
/// program folder and its own copy of the settings file.
class Editor
{
public:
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
        m_window.reset();
        m_dialogs.reset();
        m_context.reset();
    }

    TfrmMain &window() { return *m_window; }
    ScriptedDialogs &dialogs() { return *m_dialogs; }

    void open(const QString &company, const QString &program)
    {
        ASSERT_TRUE(m_window->documents().OpenCompany(company));
        ASSERT_TRUE(m_window->documents().OpenProgram(program));
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TdmMain> m_context;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TfrmMain> m_window;
};

struct Settings
{
    const char *name;
    QByteArray text;
    bool page; // AutoGenHTMFile
};

const Settings settingsCases[] = {
    {"defaults", "", false},
    {"German shown, Windows-1252, with the page",
     "[Languages]\nGerman_Menu=1\n[Defaults]\nEncodeMode=2\nEncodeString=Windows-1252\nAutoGenHTMFile=1\n", true},
    {"German shown, automatic with the mark, not asked to verify",
     "[Languages]\nGerman_Menu=1\n[Defaults]\nWriteBOM=1\nConfirmVerify=0\n", false},
};

QString pageOf(const QString &kep)
{
    return kep.left(kep.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".htm");
}

} // namespace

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
            Editor editor(settings);
            editor.open(company, program);
            if (!s.text.contains("ConfirmVerify=0"))
                editor.dialogs().expectYesNoCancel(Msg::KEPVerifyFirst, UserDialogs::Answer::No);
            editor.dialogs().expectSaveFile({}, byEditor).expectInformation(Msg::KEPGenerated.arg(byEditor));
            EXPECT_TRUE(KepCommands::of(editor.window()).GenerateKEP(false));
        }
        const CliResult generated = cli.run(
            {"--settings", settings, "generate", "--company", company, "--program", program, "--output", byCli});
        ASSERT_EQ(generated.status, 0) << generated.err.constData();
        const QByteArray kep = readFile(byEditor);
        ASSERT_FALSE(kep.isEmpty());
        EXPECT_EQ(readFile(byCli), kep);
        EXPECT_EQ(QFileInfo::exists(pageOf(byCli)), s.page);
        EXPECT_EQ(readFile(pageOf(byCli)), readFile(pageOf(byEditor)));

        // Importing that KEP file and saving both documents.
        const QStringList names = {QStringLiteral("company.cml"), QStringLiteral("program.pml")};
        {
            Editor editor(settings);
            editor.dialogs().expectOpenFile({}, byEditor);
            KepCommands::of(editor.window()).ImportKEP();
            EXPECT_EQ(editor.window().documents().SaveCompany(cli.workFile("editor-" + names[0]), false),
                      SaveResult::Saved);
            EXPECT_EQ(editor.window().documents().SaveProgram(cli.workFile("editor-" + names[1]), false),
                      SaveResult::Saved);
        }
        const CliResult imported = cli.run({"--settings", settings, "import", byCli, "--company-out",
                                            "cli-" + names[0], "--program-out", "cli-" + names[1]});
        ASSERT_EQ(imported.status, 0) << imported.err.constData();
        for (const QString &name : names) {
            const QByteArray saved = readFile(cli.workFile("editor-" + name));
            ASSERT_FALSE(saved.isEmpty()) << name.toStdString();
            EXPECT_EQ(readFile(cli.workFile("cli-" + name)), saved) << name.toStdString();
        }
        EXPECT_EQ(readFile(settings), s.text);
    }
}

TEST(CliSameAsEditor, ExtensionPagesAndLanguageTabsWriteTheEditorsBytes)
{
    const QString company = exampleFile(QStringLiteral(".cml"));
    const QString program = exampleFile(QStringLiteral(".pml"));
    ASSERT_FALSE(company.isEmpty() || program.isEmpty());
    const CliRunner cli;
    // Both pages installed for the editor here and for the CLI in its home;
    // one of them is left out of this program's KEP files.
    const QString shipped = QStringLiteral(VANTREL_SOURCE_DIR "/data/extensions");
    const QString editorPages = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Vantrel/extensions"));
    const QString cliPages = cli.home() + QStringLiteral("/.local/share/Vantrel/extensions");
    QDir(editorPages).removeRecursively();
    ASSERT_TRUE(copyFolder(shipped, editorPages));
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
    ASSERT_TRUE(kep.contains("<Download_Mirrors>") || kep.contains("<Download_Mirrors/>")) << kep.constData();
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
    ASSERT_TRUE(saved.contains("Download_Mirrors"));
    EXPECT_EQ(readFile(cli.workFile("cli-program.pml")), saved);
    QDir(editorPages).removeRecursively();
}
