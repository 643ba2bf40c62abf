// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

class TfrmMain;

/// The editor's start, in its order: the "VANTREL" lock, the application,
/// the application context, the splash window for SplashDelay, the main
/// window, the rest of the splash wait, then the event loop until the
/// window's close query lets it close.
namespace Startup {

/// Runs the editor; returns the process exit status.
int run(int argc, char **argv);

/// The same start with eventLoop in place of QApplication::exec (the
/// start-up benchmark stops at the first idle); returns its status.
int run(int argc, char **argv, const std::function<int()> &eventLoop);

/// Gives the window the commands of the other subsystems (KEP files,
/// verification, Build, signing); each subsystem installs its own, and the
/// menus and toolbars show them from then on.
void installSubsystemCommands(TfrmMain &window);

/// Steps 4 to 8 without the event loop, for an application object and a
/// context that exist: shows the splash window for SplashDelay (none for 0
/// or less), creates the main window, waits out the rest of the delay while
/// processing events, closes the splash and shows the window.
std::unique_ptr<TfrmMain> createAndShowMainWindow();

} // namespace Startup
