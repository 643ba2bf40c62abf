// SPDX-License-Identifier: GPL-3.0-or-later
// The bare program of the start-up benchmark: Qt Widgets only, a main
// window with the editor's number of pages, exit at the first idle.
#include "bench/startup/barewindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::unique_ptr<QMainWindow> window = bareWindow();
    waitForFirstIdle();
    return 0;
}
