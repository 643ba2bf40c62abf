/*
 * Runs a KEP build as a chain of verify, generate and sign, and ties five named window actions to
 * the commands behind them. Build() stops at the first step that returns false, so signing is
 * reached only after generation has succeeded in the same run. The handlers look their command up
 * at each trigger instead of keeping a pointer to it.
 */
#include "app/buildcommand.h"

#include "app/kepcommands.h"
#include "app/mainactions.h"
#include "app/signingcommands.h"
#include "app/tfrmmain.h"
#include "app/verifycommands.h"
#include "documents/messages.h"
#include "documents/userdialogs.h"

BuildCommand &BuildCommand::of(TfrmMain &window)
{
    // The empty name matches any object name, so the type alone picks the command.
    if (auto *command = window.findChild<BuildCommand *>(QString(), Qt::FindDirectChildrenOnly))
        return *command;
    // The constructor makes the window the QObject parent, so the next call finds this object and
    // the window deletes it.
    return *new BuildCommand(window);
}

BuildCommand::BuildCommand(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

bool BuildCommand::Build()
{
    if (!VerifyCommands::of(m_window).VerifyEntries(true))
        return false;
    if (!KepCommands::of(m_window).GenerateKEP(true))
        return false;
    if (!SignKepFile())
        return false;
    userDialogs().information(Msg::SignBuildFinished);
    return true;
}

bool BuildCommand::SignKepFile()
{
    // The window's signing commands, made here when nobody installed them yet.
    auto *signing = m_window.findChild<SigningCommands *>(QString(), Qt::FindDirectChildrenOnly);
    if (!signing)
        signing = new SigningCommands(m_window);
    return signing->SignKepFile(true);
}

void installKepCommands(TfrmMain &window)
{
    MainActions &actions = window.actions();
    // The lambdas copy this pointer and use it long after this function has returned, so the
    // window must outlive its handlers.
    TfrmMain *w = &window;
    actions.setHandler(QStringLiteral("actionImportKEP"), [w] { KepCommands::of(*w).ImportKEP(); });
    actions.setHandler(QStringLiteral("actionVerifyEntries"), [w] { VerifyCommands::of(*w).VerifyEntries(false); });
    actions.setHandler(QStringLiteral("actionGenKEP"), [w] { KepCommands::of(*w).GenerateKEP(false); });
    actions.setHandler(QStringLiteral("actionGenHTM"), [w] { KepCommands::of(*w).GenerateHTML(); });
    actions.setHandler(QStringLiteral("actionBuild"), [w] { BuildCommand::of(*w).Build(); });
}
