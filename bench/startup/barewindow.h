// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The floor of the start-up benchmark: a bare Qt main window with as many
// pages as the editor shows at start, and the wait for the first idle.
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

// The pages the editor shows at start.
inline constexpr int PageCount = 6;

/// Runs the event loop until it is about to wait for the first time.
inline void waitForFirstIdle()
{
    QEventLoop loop;
    const QMetaObject::Connection idle = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(idle);
}

inline std::unique_ptr<QMainWindow> bareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    auto *tabs = new QTabWidget(window.get());
    for (int i = 0; i < PageCount; ++i) {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("Page %1").arg(i + 1), page));
        tabs->addTab(page, QStringLiteral("Page %1").arg(i + 1));
    }
    window->setCentralWidget(tabs);
    window->statusBar();
    window->show();
    return window;
}

