// Makes the AppStream screenshot (packaging/screenshots/) from the running
// editor: the shipped example opened as a file manager opens files, through
// the editor's command line, on the Program Info page.
//   appstream_screenshot OUT.png COMPANY.cml PROGRAM.pml
#include "app/editorcommandline.h"
#include "app/startup.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "core/userdialogs.h"
#include "tests/support/throwawayhome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

#include <cstdio>

namespace {

/// Prints what the editor would show; a picture has no box in front of it.
class PrintingDialogs : public UserDialogs
{
public:
    void information(const QString &text) override { say(text); }
    void warning(const QString &text) override { say(text); }
    void error(const QString &text) override { say(text); }
    Answer askYesNoCancel(const QString &text) override { return say(text), Answer::Cancel; }
    Answer askYesNo(const QString &text) override { return say(text), Answer::No; }
    Answer askOkIgnore(const QString &text) override { return say(text), Answer::Ignore; }
    Answer askOkCancel(const QString &text) override { return say(text), Answer::Cancel; }
    std::optional<QString> openFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> askPassword(const QString &, const QString &) override { return std::nullopt; }

private:
    static void say(const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

} // namespace

int main(int argc, char **argv)
{
    const ThrowAwayHome home;
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: appstream_screenshot OUT.png COMPANY.cml PROGRAM.pml\n", stderr);
        return 2;
    }
    const QString ini = home.filePath(QStringLiteral("vantrel.ini"));
    QFile settings(ini);
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[Defaults]\nAutoUpdate=0\nSplashDelay=0\n");
    settings.close();
    TdmMain context(ini, QStringLiteral(VANTREL_BIN_DIR "/"));
    PrintingDialogs dialogs;
    setUserDialogs(&dialogs);

    TfrmMain window;
    Startup::installSubsystemCommands(window);
    window.SetCompanyModified(false); // empty documents: nothing to ask about
    window.SetProgramModified(false);
    window.resize(1200, 750);
    window.show();
    // From the data folder, where an author keeps the files.
    const QDir folder(home.filePath(QStringLiteral("Documents/Vantrel")));
    QStringList files;
    for (int i = 2; i < 4; ++i) {
        const QString file = folder.filePath(QFileInfo(QString::fromLocal8Bit(argv[i])).fileName());
        QFile::copy(QString::fromLocal8Bit(argv[i]), file);
        files.append(file);
    }
    EditorCommandLine::openFiles(window, files);
    window.PageControl()->setCurrentIndex(1); // Program Info
    for (int k = 0; k < 10; ++k)
        QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    setUserDialogs(nullptr);
    return 0;
}
