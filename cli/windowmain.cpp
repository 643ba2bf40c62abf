// The entry of libvantrel-cli-window.so: the commands that drive the
// editor's main window, and --version.
#include "cli/clicommandline.h"
#include "cli/clicontext.h"
#include "cli/clidialogs.h"
#include "cli/clierror.h"
#include "cli/windowcommands.h"
#include "cli/windowentry.h"
#include "documents/dmmain.h"
#include "documents/messages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString versionText()
{
    // The context is only asked for its version strings; its settings file
    // is a name in an empty private folder and is never read.
    QTemporaryDir folder;
    const TdmMain context(folder.filePath(QStringLiteral("vantrel.ini")));
    return Msg::CliVersion.arg(context.VersionString(VersionKey::ProductName),
                               context.VersionString(VersionKey::ProductVersion),
                               context.VersionString(VersionKey::FileVersion),
                               context.VersionString(VersionKey::KEPVersion),
                               context.VersionString(VersionKey::LegalCopyright),
                               context.VersionString(VersionKey::HomePage));
}

// Qt's own debug output and warnings (a missing runtime folder, fonts of
// the offscreen platform) are no business of a release script; what the
// editor has to say reaches the user through the dialogs.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs(CliDialogs::printable(message).toUtf8().constData(), stderr);
}

int run(int *argc, char **argv)
{
    const CliCommandLine line = CliCommandLine::parse(*argc, argv);

    using Command = CliCommandLine::Command;
    if (line.command() == Command::Version) {
        std::fputs(CliDialogs::printable(versionText()).toUtf8().constData(), stdout);
        return ExitStatus::Success;
    }

    // The editor's own window, never shown, on the offscreen platform.
    qInstallMessageHandler(quietMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(*argc, argv);
    CliContext context(line.settingsFile());
    switch (line.command()) {
    case Command::Generate:
        return runGenerate(line, context);
    case Command::Verify:
        return runVerify(line, context);
    case Command::Import:
        return runImport(line, context);
    case Command::Build:
        return runBuild(line, context);
    default:
        break;
    }
    return ExitStatus::BadUsage;
}

} // namespace

extern "C" int vantrel_cli_window_main(int *argc, char **argv)
{
    return runGuarded([&] { return run(argc, argv); });
}
