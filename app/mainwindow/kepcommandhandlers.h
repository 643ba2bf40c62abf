#pragma once

class TfrmMain;

/// Gives the window's KEP commands their handlers: actionImportKEP,
/// actionVerifyEntries, actionGenKEP, actionGenHTM and actionBuild. Call
/// while the window sets up its commands, before the menus are laid out.
void installKepCommands(TfrmMain &window);
