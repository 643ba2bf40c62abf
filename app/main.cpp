// SPDX-License-Identifier: GPL-3.0-or-later
// The editor: everything happens in the start-up sequence of app/.
#include "app/startup.h"

int main(int argc, char **argv)
{
    return Startup::run(argc, argv);
}
