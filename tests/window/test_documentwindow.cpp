// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows of the document commands: the Program Open
// button's menu, the caption and the commands' states after an open, the
// field a refused save points to, and a language's kept texts once its tab
// is switched on. The commands themselves are tested in tests/commands/.
#include "windowfixture.h"

#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/recentmenus.h"
#include "core/messages.h"
#include "tests/support/smalldocuments.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace {

using DocumentWindowTest = WindowTest;

} // namespace

TEST_F(DocumentWindowTest, TheProgramOpenMenuHoldsTheRecallAndTheRecentList)
{
    const QString folder = path("acme/");
    writeFile(folder + QStringLiteral("acme.cml"), companyXml(QStringLiteral("Acme")));
    // Written before a.pml on purpose of the check below: a menu that followed the order of
    // writing would list b.pml first and fail.
    writeFile(folder + QStringLiteral("b.pml"), programXml(QStringLiteral("B")));
    writeFile(folder + QStringLiteral("a.pml"), programXml(QStringLiteral("A")));
    writeFile(path("elsewhere.pml"), programXml(QStringLiteral("Elsewhere")));
    startWindow();
    // Opening this program puts it on the recent list. a.pml and b.pml are not opened before the
    // menu is filled; they get there by lying in the opened company's folder.
    ASSERT_TRUE(docs().OpenProgram(path("elsewhere.pml")));
    ASSERT_TRUE(docs().OpenCompany(folder + QStringLiteral("acme.cml")));

    // Recall list, a line, the recent list.
    QMenu *menu = window->actions().menu(MainActions::ProgramOpenMenu);
    RecentMenus::fillProgramOpenMenu(menu, docs());
    QStringList captions;
    for (QAction *entry : menu->actions())
        captions.append(entry->isSeparator() ? QStringLiteral("|") : entry->text());
    // Recall entries show the bare file name, recent ones the full path, and the numbering starts
    // at 1 again after the line.
    EXPECT_EQ(captions, QStringList({"&1 a.pml", "&2 b.pml", "|", "&1 " + path("elsewhere.pml")}));

    // Index 1 is "&2 b.pml"; its caption has no folder, yet the settings must receive the full
    // path.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(window->programName(), QStringLiteral("B"));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastProgram), folder + QStringLiteral("b.pml"));
}

TEST_F(DocumentWindowTest, AnOpenedProgramShowsUnmodifiedInTheCaption)
{
    writeFile(path("old.pml"), programXml(QStringLiteral("Old"), QStringLiteral("Windows2000,WinXP")));
    startWindow();
    // The warning comes up inside OpenProgram(), so it has to be scripted first.
    dialogs.expectWarning(ScriptedDialogs::exactly(Msg::KEPOSListAdjusted));
    ASSERT_TRUE(docs().OpenProgram(path("old.pml")));
    window->updateActions();
    // Even though opening adjusted the OS list, the program does not count as modified, and so
    // Save stays disabled.
    EXPECT_TRUE(window->modifiedIndicator().isEmpty());
    EXPECT_FALSE(window->actions().action(QStringLiteral("actionSaveProgram"))->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantrel - Old "));
    EXPECT_EQ(window->statusText(), Msg::StatusFileOpened.arg(path("old.pml")));
}

TEST_F(DocumentWindowTest, ARefusedSaveShowsItsPageWithTheFocusInTheName)
{
    startWindow();
    field<QLineEdit>("Address_1")->setText(QStringLiteral("somewhere")); // company modified, no name
    // Another page is put in front first; otherwise finding the company page current afterwards
    // would prove nothing.
    window->showPage(pages().tsWebInfo());
    dialogs.expectError(ScriptedDialogs::exactly(QStringLiteral("Company Name may not be blank when saving.")));
    EXPECT_EQ(docs().SaveCompany(QString(), false), SaveResult::Cancelled);
    EXPECT_EQ(window->PageControl()->currentWidget(), pages().tsCompanyInfo());
    // QWidget::focusWidget() names the child that last took the focus within the window, so this
    // works even while the window is not the active one.
    EXPECT_EQ(window->focusWidget(), window->companyNameField());
}

TEST_F(DocumentWindowTest, SwitchingALanguageOnShowsTheTextsAnOpenedFileKeptForIt)
{
    writeFile(exeFolder() + QStringLiteral("language.dsc"), "German\nFrench\n");
    const QString extra = QStringLiteral(
        "\t\t<German>\r\n\t\t\t<Keywords>deutsche Wörter</Keywords>\r\n\t\t\t<Char_Desc_45>Ein Editor</Char_Desc_45>\r\n\t\t</German>\r\n");
    writeFile(path("kept.pml"), programXml(QStringLiteral("Kept"), QString(), extra));
    startWindow();
    ASSERT_TRUE(docs().OpenProgram(path("kept.pml")));

    // The next save writes them once, from the tab.
    window->languages().EnableLanguage(QStringLiteral("German_Menu"), true);
    // The field's name is the language, an "x" and the element's name, so this is Keywords on the
    // German tab, filled from the text kept at opening.
    EXPECT_EQ(field<QLineEdit>("GermanxKeywords")->text(), QStringLiteral("deutsche Wörter"));
    ASSERT_EQ(docs().SaveProgram(path("saved.pml"), false), SaveResult::Saved);
    // Two would mean that the kept block had been written beside the one from the tab.
    EXPECT_EQ(readFile(path("saved.pml")).count("<German>"), 1);
}
