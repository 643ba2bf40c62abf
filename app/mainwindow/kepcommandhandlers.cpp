// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/kepcommandhandlers.h"

#include "app/mainwindow/buildfilebuttons.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/buildcommand.h"
#include "commands/kepcommands.h"
#include "commands/signingcommands.h"
#include "commands/verifycommands.h"

#include <QAction>

void installKepCommands(TfrmMain &window)
{
    MainActions &actions = window.actions();
    actions.setHandlers(KepCommands::actions(window));
    actions.setHandlers(VerifyCommands::actions(window));
    actions.setHandlers(BuildCommand::actions(window));
    // Once Verify Entries or Build has run, every failing field shows its
    // mark, edited or not.
    for (const char *checking : {"actionVerifyEntries", "actionBuild"}) {
        if (QAction *command = actions.action(QString::fromLatin1(checking))) {
            QObject::connect(command, &QAction::triggered, &window, [w = &window] {
                w->liveChecks().showAllMarks(LiveChecks::Part::Company);
                w->liveChecks().showAllMarks(LiveChecks::Part::Program);
            });
        }
    }
    actions.setHandlers(SigningCommands::actions(window));
    (new BuildFileButtons(window))->install(); // owned by the window
}
