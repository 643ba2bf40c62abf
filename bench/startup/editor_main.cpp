// SPDX-License-Identifier: GPL-3.0-or-later
// The editor side of the start-up benchmark: the editor's own start, linked
// as the editor is, that leaves at the first idle instead of running the
// event loop until the window closes.
#include "app/startup.h"
#include "bench/startup/barewindow.h"

int main(int argc, char **argv)
{
    return Startup::run(argc, argv, [] {
        waitForFirstIdle();
        return 0;
    });
}
