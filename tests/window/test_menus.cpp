// SPDX-License-Identifier: GPL-3.0-or-later
// The menus as a desktop user reads them: the recent files in the File
// menu with the current file among them, an access key for every entry
// and none twice in one menu, About Qt.
#include "examplewindow.h"

#include "app/mainwindow/fieldlabels.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/recentmenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu *subMenu(QMenu *menu, const QString &title)
{
    for (QAction *entry : menu->actions())
        if (entry->menu() && entry->text() == title)
            return entry->menu();
    return nullptr;
}

QMenu *topMenu(QMainWindow &window, const QString &title)
{
    for (QAction *entry : window.menuBar()->actions())
        if (entry->text() == title)
            return entry->menu();
    return nullptr;
}

/// Every menu below menu, menu included.
void collectMenus(QMenu *menu, QList<QMenu *> &menus)
{
    menus.append(menu);
    for (QAction *entry : menu->actions())
        if (entry->menu())
            collectMenus(entry->menu(), menus);
}

} // namespace

TEST_F(ExampleWindowTest, EveryMenuEntryHasItsOwnAccessKey)
{
    startEditor();
    QList<QMenu *> menus;
    for (QAction *top : window->menuBar()->actions())
        collectMenus(top->menu(), menus);
    ASSERT_GT(menus.size(), 5);
    for (QMenu *menu : menus) {
        emit menu->aboutToShow(); // the recent lists fill themselves
        QHash<QChar, QString> taken;
        for (QAction *entry : menu->actions()) {
            if (entry->isSeparator() || !entry->isEnabled())
                continue; // "(No recent files)"
            const QChar key = FieldLabels::accessKey(entry->text());
            EXPECT_FALSE(key.isNull()) << qPrintable(menu->title() + QStringLiteral(": ") + entry->text());
            if (key.isNull())
                continue;
            EXPECT_FALSE(taken.contains(key)) << qPrintable(menu->title() + QStringLiteral(": ") + entry->text() + QStringLiteral(" and ")
                                                             + taken.value(key));
            taken.insert(key, entry->text());
        }
    }
    QMenu *help = topMenu(*window, QStringLiteral("&Help"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->actions().contains(window->actions().action(QStringLiteral("actionAboutQt"))));
}

TEST_F(ExampleWindowTest, TheFileMenuOpensRecentFilesAndListsTheCurrentOne)
{
    // Opened at the start from the settings, so never through Open: the
    // recent lists are empty, yet the files are the user's current ones.
    writeFile(path(QStringLiteral("example.cml")), shipped(QStringLiteral("examples/larkspur-labs.cml")));
    writeFile(path(QStringLiteral("example.pml")), shipped(QStringLiteral("examples/orbit-notes.pml")));
    writeFile(iniFile, QStringLiteral("[Defaults]\nAutoUpdate=0\nSplashDelay=0\nLastCompany=%1\nLastProgram=%2\n")
                           .arg(path(QStringLiteral("example.cml")), path(QStringLiteral("example.pml")))
                           .toUtf8());
    startEditor();
    QMenu *file = topMenu(*window, QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    for (const auto &[part, current] : {std::pair{"&Company Info", path(QStringLiteral("example.cml"))},
                                        std::pair{"&Program Info", path(QStringLiteral("example.pml"))}}) {
        QMenu *document = subMenu(file, QString::fromUtf8(part));
        ASSERT_NE(document, nullptr) << part;
        QMenu *recent = subMenu(document, QStringLiteral("Open &Recent"));
        ASSERT_NE(recent, nullptr) << part;
        emit recent->aboutToShow();
        QStringList tips;
        for (QAction *entry : recent->actions())
            tips.append(entry->statusTip());
        EXPECT_TRUE(tips.contains(current)) << part << ": " << qPrintable(tips.join(u'|'));
    }
}
