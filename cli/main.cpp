// vantrel-cli: the editor's commands without a window, for release scripts.
#include "cli/clicommandline.h"
#include "cli/clicontext.h"
#include "cli/clidialogs.h"
#include "cli/clierror.h"
#include "cli/headlesscommands.h"
#include "cli/signcommands.h"
#include "cli/versiontext.h"
#include "core/messages.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Qt's own debug output and warnings (a missing runtime folder) are no
// business of a release script; what the editor has to say reaches the user
// through the dialogs.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs(CliDialogs::printable(message).toUtf8().constData(), stderr);
}

/// generate, verify, import and build: the editor's commands on the headless editor.
int runEditorCommand(const CliCommandLine &line, int *argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    const QCoreApplication application(*argc, argv);
    CliContext context(line.settingsFile());
    using Command = CliCommandLine::Command;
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

int run(int *argc, char **argv)
{
    const CliCommandLine line = CliCommandLine::parse(*argc, argv);

    using Command = CliCommandLine::Command;
    switch (line.command()) {
    case Command::Help:
        std::fputs(CliDialogs::printable(Msg::CliHelp).toUtf8().constData(), stdout);
        return ExitStatus::Success;
    case Command::Version:
        std::fputs(CliDialogs::printable(versionText()).toUtf8().constData(), stdout);
        return ExitStatus::Success;
    case Command::Sign:
        return runSign(line);
    case Command::VerifySignature:
        return runVerifySignature(line);
    case Command::Tokens:
        return runTokens(line);
    default:
        return runEditorCommand(line, argc, argv);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runGuarded([&] { return run(&argc, argv); });
}
