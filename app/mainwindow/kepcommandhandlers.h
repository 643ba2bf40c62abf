#pragma once

class TfrmMain;

/// Gives the window's KEP and signing commands their handlers, as the
/// command classes declare them: actionImportKEP, actionVerifyEntries,
/// actionGenKEP, actionGenHTM, actionBuild, actionSignKEP and
/// actionSignVerify, and wires the browse buttons of the Build Options page.
/// Call while the window sets up its commands, before the menus are laid out.
void installKepCommands(TfrmMain &window);
