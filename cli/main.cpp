// vantrel-cli: the editor's commands without a window, for release scripts.
#include "cli/clicommandline.h"
#include "cli/clicontext.h"
#include "cli/clierror.h"
#include "cli/signcommands.h"
#include "cli/windowcommands.h"
#include "documents/dmmain.h"
#include "documents/messages.h"
#include "documents/vantrelerror.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(CliDialogs::printable(text).toUtf8().constData(), stream);
    std::fflush(stream);
}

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

bool needsWindow(CliCommandLine::Command command)
{
    using Command = CliCommandLine::Command;
    return command == Command::Generate || command == Command::Verify || command == Command::Import
        || command == Command::Build;
}

int run(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CliCommandLine line = CliCommandLine::parse(arguments);

    using Command = CliCommandLine::Command;
    if (line.command() == Command::Help) {
        printLine(stdout, Msg::CliHelp);
        return ExitStatus::Success;
    }

    // The window commands drive the editor's own window, never shown, on the
    // offscreen platform; the signing commands make no window at all.
    std::unique_ptr<QCoreApplication> application;
    if (needsWindow(line.command())) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }

    if (line.command() == Command::Version) {
        printLine(stdout, versionText());
        return ExitStatus::Success;
    }

    CliContext context(line.settingsFile());
    switch (line.command()) {
    case Command::Sign:
        return runSign(line, context);
    case Command::VerifySignature:
        return runVerifySignature(line, context);
    case Command::Generate:
        return runGenerate(line, context);
    case Command::Verify:
        return runVerify(line, context);
    case Command::Import:
        return runImport(line, context);
    case Command::Build:
        return runBuild(line, context);
    case Command::Help:
    case Command::Version:
        break;
    }
    return ExitStatus::Success;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const CliError &error) {
        if (!error.message().isEmpty())
            printLine(stderr, Msg::CliErrorLine.arg(error.message()));
        return error.status();
    } catch (const VantrelError &error) {
        // An error of the editor that no command caught: its text as the
        // editor would show it.
        printLine(stderr, error.message());
        return ExitStatus::Failed;
    } catch (const std::exception &error) {
        printLine(stderr, Msg::CliErrorLine.arg(QString::fromUtf8(error.what())));
        return ExitStatus::Failed;
    }
}
