/*
 * Hands the window's action table the handler lists of four command groups, one after another, and
 * then sets up the buttons that go with the build files.
 */
#include "app/mainwindow/kepcommandhandlers.h"

#include "app/mainwindow/buildfilebuttons.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/buildcommand.h"
#include "commands/kepcommands.h"
#include "commands/signingcommands.h"
#include "commands/verifycommands.h"

void installKepCommands(TfrmMain &window)
{
    MainActions &actions = window.actions();
    actions.setHandlers(KepCommands::actions(window));
    actions.setHandlers(VerifyCommands::actions(window));
    actions.setHandlers(BuildCommand::actions(window));
    actions.setHandlers(SigningCommands::actions(window));
    (new BuildFileButtons(window))->install(); // owned by the window
}
