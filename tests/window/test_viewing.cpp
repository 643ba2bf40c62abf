// SPDX-License-Identifier: GPL-3.0-or-later
// What the user only looks at changes nothing: visiting the pages, the
// language tabs, the preview and the checks while typing leave the
// documents unmodified.
#include "examplewindow.h"

#include "app/docks/previewdock.h"
#include "app/mainwindow/mainactions.h"

#include <QAction>

TEST_F(ExampleWindowTest, VisitingEveryPageAndTabLeavesTheDocumentsUnmodified)
{
    ASSERT_TRUE(startOnExample());
    window->actions().action(QStringLiteral("actionPreview"))->trigger();
    settle();
    QTabWidget *languages = pages().DescriptionPageControl();
    for (int page = 0; page < mainPages()->count(); ++page) {
        mainPages()->setCurrentIndex(page);
        settle();
        if (mainPages()->currentWidget() != pages().tsDescriptions())
            continue;
        for (int tab = 0; tab + 1 < languages->count(); ++tab) { // not "Configure..."
            languages->setCurrentIndex(tab);
            settle();
        }
    }
    EXPECT_FALSE(window->CompanyModified());
    EXPECT_FALSE(window->ProgramModified());
    window->updateActions();
    EXPECT_TRUE(window->modifiedIndicator().isEmpty());
    EXPECT_FALSE(window->actions().action(QStringLiteral("actionSaveAll"))->isEnabled());
    EXPECT_TRUE(window->FormCloseQuery()); // and asks nothing
}
