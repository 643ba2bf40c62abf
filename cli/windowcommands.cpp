#include "cli/windowcommands.h"

#include "cli/clicommandline.h"
#include "cli/clierror.h"
#include "documents/messages.h"

namespace {

int notBuilt(const CliCommandLine &line)
{
    throw CliError(ExitStatus::Failed, Msg::CliNotBuilt.arg(CliCommandLine::commandName(line.command())));
}

} // namespace

int runGenerate(const CliCommandLine &line, CliContext &)
{
    return notBuilt(line);
}

int runVerify(const CliCommandLine &line, CliContext &)
{
    return notBuilt(line);
}

int runImport(const CliCommandLine &line, CliContext &)
{
    return notBuilt(line);
}

int runBuild(const CliCommandLine &line, CliContext &)
{
    return notBuilt(line);
}
