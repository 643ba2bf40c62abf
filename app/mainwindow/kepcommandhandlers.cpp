#include "app/mainwindow/kepcommandhandlers.h"

#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/buildcommand.h"
#include "commands/kepcommands.h"
#include "commands/verifycommands.h"

void installKepCommands(TfrmMain &window)
{
    MainActions &actions = window.actions();
    TfrmMain *w = &window;
    actions.setHandler(QStringLiteral("actionImportKEP"), [w] { KepCommands(*w).ImportKEP(); });
    actions.setHandler(QStringLiteral("actionVerifyEntries"), [w] { VerifyCommands(*w).VerifyEntries(false); });
    actions.setHandler(QStringLiteral("actionGenKEP"), [w] { KepCommands(*w).GenerateKEP(false); });
    actions.setHandler(QStringLiteral("actionGenHTM"), [w] { KepCommands(*w).GenerateHTML(); });
    actions.setHandler(QStringLiteral("actionBuild"), [w] { BuildCommand(*w).Build(); });
}
