// SPDX-License-Identifier: GPL-3.0-or-later
// The window's parts at a usable size: the preview dock, the first window
// size, the page tabs with their counts, the status bar's long texts.
#include "examplewindow.h"

#include "app/docks/previewdock.h"
#include "app/mainwindow/livechecks.h"
#include "app/mainwindow/mainactions.h"
#include "app/widgets/elidedlabel.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>

namespace {

/// True when every tab of tabs is whole in view, without scrolling.
bool everyTabInView(QTabWidget *tabs)
{
    const QTabBar *bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (!bar->rect().contains(bar->tabRect(i)))
            return false;
    return true;
}

} // namespace

TEST_F(ExampleWindowTest, PreviewOpensAtAThirdAndThenAtTheUsersWidth)
{
    for (const QSize size : {QSize(1000, 700), QSize(1400, 1000)}) {
        const QByteArray firstStart = readFile(iniFile);
        ASSERT_TRUE(startOnExample());
        window->resize(size);
        QAction *preview = window->actions().action(QStringLiteral("actionPreview"));
        preview->trigger();
        QTRY_VERIFY(window->preview().isVisible());
        QTRY_VERIFY2(window->preview().width() >= size.width() / 3 - 2, qPrintable(QString::number(window->preview().width())));
        // The user narrows it; closed and opened again, it keeps that width.
        const int narrower = size.width() / 3 - 40;
        window->resizeDocks({&window->preview()}, {narrower}, Qt::Horizontal);
        QTRY_COMPARE(window->preview().width(), narrower);
        preview->trigger();
        QTRY_VERIFY(!window->preview().isVisible());
        preview->trigger();
        QTRY_COMPARE(window->preview().width(), narrower);
        window.reset();
        context.reset();
        writeFile(iniFile, firstStart);
    }
}

TEST_F(ExampleWindowTest, TheFirstWindowShowsEveryPageTabAndTheCountsFitAt1000)
{
    writeFile(exeFolder() + QStringLiteral("kep_spec.xml"), shipped(QStringLiteral("kep_spec.xml")));
    startWindow();
    Startup::installSubsystemCommands(*window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(everyTabInView(mainPages()));

    // The empty form's every failure counted on its tab, at 1000 by 700 with the preview open.
    window->resize(1000, 700);
    window->actions().action(QStringLiteral("actionPreview"))->trigger();
    window->liveChecks().showAllMarks(LiveChecks::Part::Company);
    window->liveChecks().showAllMarks(LiveChecks::Part::Program);
    window->liveChecks().runAll();
    QApplication::processEvents();
    ASSERT_TRUE(mainPages()->tabText(0).endsWith(u')')) << qPrintable(mainPages()->tabText(0));
    EXPECT_TRUE(everyTabInView(mainPages()));
}

TEST(ElidedLabel, CutsAfterAWholeWordWithAnEllipsisAndKeepsTheWholeTextAsTooltip)
{
    ElidedLabel label;
    const QString text = QStringLiteral("Verify information before generating KEP file");
    label.setFullText(text);
    label.show();
    label.resize(label.fontMetrics().horizontalAdvance(QStringLiteral("Verify information bef")), 20);
    EXPECT_EQ(label.text(), QStringLiteral("Verify information…"));
    EXPECT_EQ(label.toolTip(), text);
    EXPECT_EQ(label.fullText(), text);
    label.resize(label.fontMetrics().horizontalAdvance(text) + 10, 20);
    EXPECT_EQ(label.text(), text);
    EXPECT_TRUE(label.toolTip().isEmpty());
}
