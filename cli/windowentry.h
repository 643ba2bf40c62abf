#pragma once

// The window commands of vantrel-cli (generate, verify, import, build and
// --version) live in a module of their own, libvantrel-cli-window.so beside
// the executable. vantrel-cli loads it only for them, so that sign and
// verify-signature start without the window libraries.

#define VANTREL_CLI_WINDOW_ENTRY "vantrel_cli_window_main"
#define VANTREL_CLI_WINDOW_MODULE "libvantrel-cli-window.so"

extern "C" {
/// Runs the command line of vantrel-cli (argc and argv as main got them;
/// argc must live as long as the call) and returns the exit status.
typedef int (*VantrelCliWindowMain)(int *argc, char **argv);
__attribute__((visibility("default"))) int vantrel_cli_window_main(int *argc, char **argv);
}
