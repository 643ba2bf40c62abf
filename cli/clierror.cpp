// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clierror.h"

#include "cli/clidialogs.h"
#include "core/filename.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

#include <cstdio>

namespace {

void printError(const QString &text)
{
    std::fputs(FileName::toNative(CliDialogs::printable(text)).constData(), stderr);
    std::fflush(stderr);
}

} // namespace

int runGuarded(const std::function<int()> &body)
{
    try {
        return body();
    } catch (const CliError &error) {
        if (!error.message().isEmpty())
            printError(Msg::CliErrorLine.arg(error.message()));
        return error.status();
    } catch (const VantrelError &error) {
        // An error of the editor that no command caught: its text as the
        // editor would show it.
        printError(error.message());
        return ExitStatus::Failed;
    } catch (const std::exception &error) {
        printError(Msg::CliErrorLine.arg(QString::fromUtf8(error.what())));
        return ExitStatus::Failed;
    }
}
