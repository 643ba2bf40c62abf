// vantrel-cli: the editor's commands without a window, for release scripts.
#include "cli/clicommandline.h"
#include "cli/clidialogs.h"
#include "cli/clierror.h"
#include "cli/clifiles.h"
#include "cli/signcommands.h"
#include "cli/windowentry.h"
#include "documents/messages.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

#include <dlfcn.h>

namespace {

int runWindowModule(int *argc, char **argv)
{
    const QByteArray module = QFile::encodeName(CliFiles::programFolder() + QLatin1String(VANTREL_CLI_WINDOW_MODULE));
    // Kept loaded until the process ends: Qt's objects of the run live in it.
    void *handle = dlopen(module.constData(), RTLD_NOW | RTLD_LOCAL);
    const auto entry = handle ? reinterpret_cast<VantrelCliWindowMain>(dlsym(handle, VANTREL_CLI_WINDOW_ENTRY))
                              : nullptr;
    if (!entry)
        throw CliError(ExitStatus::Failed, Msg::CliNoWindowModule.arg(QString::fromLocal8Bit(dlerror())));
    return entry(argc, argv);
}

int run(int *argc, char **argv)
{
    const CliCommandLine line = CliCommandLine::parse(*argc, argv);

    using Command = CliCommandLine::Command;
    switch (line.command()) {
    case Command::Help:
        std::fputs(CliDialogs::printable(Msg::CliHelp).toUtf8().constData(), stdout);
        return ExitStatus::Success;
    case Command::Sign:
        return runSign(line);
    case Command::VerifySignature:
        return runVerifySignature(line);
    default:
        return runWindowModule(argc, argv);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runGuarded([&] { return run(&argc, argv); });
}
