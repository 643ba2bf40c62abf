// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a whole: change tracking, counter, caption, the close
// query, description languages, start-up, hints, edit commands, the menus
// that show only what works, the splash window and the instance lock.
#include "dayspan.h"
#include "installedfonts.h"
#include "windowfixture.h"

#include "app/instancelock.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/mainactions.h"
#include "app/widgets/memoedit.h"
#include "app/dialogs/splashwindow.h"
#include "app/dialogs/tfrmoptions.h"
#include "app/resources.h"
#include "app/startup.h"
#include "app/widgets/datepicker.h"
#include "app/widgets/radiogroup.h"
#include "core/messages.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QIcon>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

namespace {

using Answer = UserDialogs::Answer;

// Adds readable lists of tabs and menu entries to the window fixture, so that a test can compare a
// whole arrangement, order included, with one list of strings.
class MainWindowTest : public WindowTest
{
public:
    QTabWidget *descriptionTabs() const { return pages().DescriptionPageControl(); }
    // In tab order and with mnemonics, so the entry that opens the language menu appears as
    // "C&onfigure...".
    QStringList descriptionTabTitles() const
    {
        QStringList titles;
        for (int i = 0; i < descriptionTabs()->count(); ++i)
            titles.append(descriptionTabs()->tabText(i));
        return titles;
    }
    // A separator becomes "|", which makes a missing or extra one show up in the comparison.
    QStringList menuEntries(QMenu *menu) const
    {
        QStringList entries;
        for (QAction *entry : menu->actions())
            entries.append(entry->isSeparator() ? QStringLiteral("|") : entry->text());
        return entries;
    }
};

} // namespace

TEST_F(MainWindowTest, EveryKindOfProgramFieldMarksTheProgramModified)
{
    startWindow();
    // One way of editing for each kind of control. An edit has to change the value, as a setter
    // called with the present value sends no change signal. The functions get the fixture as a
    // parameter and so need no captures.
    const QList<std::pair<const char *, std::function<void(MainWindowTest &)>>> edits{
        {"unlimited line", [](MainWindowTest &t) { t.field<QLineEdit>("Program_Cost_Other")->setText("9"); }},
        {"limited line", [](MainWindowTest &t) { t.field<QLineEdit>("Program_Version")->setText("1"); }},
        {"memo", [](MainWindowTest &t) { t.field<QPlainTextEdit>("EULA")->setPlainText("x"); }},
        {"drop-down", [](MainWindowTest &t) { t.field<QComboBox>("Program_Type")->setCurrentIndex(2); }},
        {"check list", [](MainWindowTest &t) { t.field<QListWidget>("Program_OS_Support")->item(3)->setCheckState(Qt::Checked); }},
        {"check box", [](MainWindowTest &t) { t.field<QCheckBox>("Has_Expire_Info")->setChecked(true); }},
        {"radio group", [](MainWindowTest &t) { t.field<RadioGroup>("Expire_Based_On")->setItemIndex(2); }},
        {"date", [](MainWindowTest &t) { t.field<DatePicker>("Expire_Date")->setChecked(true); }},
        {"description", [](MainWindowTest &t) { t.field<QLineEdit>("Keywords")->setText("k"); }},
        {"build option", [](MainWindowTest &t) { t.pages().editBuildPFX()->setText("/a.pfx"); }},
    };
    for (const auto &[kind, edit] : edits) {
        // Reset before each edit; otherwise the first one would make the remaining rows pass.
        window->SetProgramModified(false);
        edit(*this);
        EXPECT_TRUE(window->ProgramModified()) << kind;
        EXPECT_FALSE(window->CompanyModified()) << kind;
    }
    window->SetProgramModified(false);
    field<QLineEdit>("Country")->setText(QStringLiteral("Norway"));
    EXPECT_TRUE(window->CompanyModified());
    EXPECT_FALSE(window->ProgramModified());

    // The indicator and the save commands follow at idle time, each by its own flag.
    window->updateActions();
    EXPECT_EQ(window->modifiedIndicator(), Msg::StatusModified);
    EXPECT_TRUE(window->actions().action(QStringLiteral("actionSaveCompany"))->isEnabled());
    EXPECT_FALSE(window->actions().action(QStringLiteral("actionSaveProgram"))->isEnabled());
    EXPECT_TRUE(window->actions().action(QStringLiteral("actionSaveAll"))->isEnabled());
}

TEST_F(MainWindowTest, EveryAssignmentOfAModifiedFlagClearsEntriesVerified)
{
    startWindow();
    // Setting a flag to false has to clear EntriesVerified as well. The flag is set again before
    // both calls, since the first has already cleared it.
    for (const bool value : {true, false}) {
        window->SetEntriesVerified(true);
        window->SetCompanyModified(value);
        EXPECT_FALSE(window->EntriesVerified());
        window->SetEntriesVerified(true);
        window->SetProgramModified(value);
        EXPECT_FALSE(window->EntriesVerified());
    }
}

TEST_F(MainWindowTest, CounterShowsForLimitedFieldsOnly)
{
    startWindow();
    // Three letters, a space and five letters make 9 characters out of the 40 allowed.
    field<QLineEdit>("Program_Name")->setText(QStringLiteral("Abc Defgh"));
    EXPECT_EQ(window->statusText(), QStringLiteral("9/40 Character(s), 2 Word(s)"));
    field<QPlainTextEdit>("Char_Desc_450")->setPlainText(QStringLiteral("first\nsecond"));
    // The line break counts as two characters, 5 + 2 + 6 = 13, and does not separate words, so the
    // two lines are counted as one word.
    EXPECT_EQ(window->statusText(), QStringLiteral("13/450 Character(s), 1 Word(s)"));
    // A known text in the panel shows whether the next edit writes a counter over it.
    window->ShowStatus(QStringLiteral("before"));
    field<QLineEdit>("Expire_Count")->setText(QStringLiteral("30")); // no limit, no counter
    EXPECT_EQ(window->statusText(), QStringLiteral("before"));
    // Another main page empties the panel.
    window->showPage(pages().tsWebInfo());
    EXPECT_TRUE(window->statusText().isEmpty());
}

TEST_F(MainWindowTest, CaptionFollowsLoadsAndClearsNotTyping)
{
    startWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantrel"));
    field<QLineEdit>("Program_Name")->setText(QStringLiteral("Typed"));
    // Typing leaves the caption alone. UpdateCaption() then takes name and version from the fields
    // as they are at that moment.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantrel"));
    field<QLineEdit>("Program_Version")->setText(QStringLiteral("1.2"));
    window->UpdateCaption();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantrel - Typed 1.2"));
}

TEST_F(MainWindowTest, ClearingEmptiesEveryKindOfField)
{
    startWindow();
    field<QLineEdit>("Program_Name")->setText(QStringLiteral("Name"));
    field<QComboBox>("Program_Type")->setCurrentIndex(1);
    field<QListWidget>("Program_Language")->item(0)->setCheckState(Qt::Checked);
    field<QCheckBox>("Has_Expire_Info")->setChecked(true);
    field<RadioGroup>("Expire_Based_On")->setItemIndex(1);
    // A date in the past, so that finding today's date afterwards proves that clearing has reset
    // it.
    field<DatePicker>("Expire_Date")->setDate(QDate(2001, 2, 3));
    field<DatePicker>("Expire_Date")->setChecked(true);
    field<QPlainTextEdit>("EULA")->setPlainText(QStringLiteral("text"));
    pages().editBuildKEP()->setText(QStringLiteral("/k.xml"));
    settings().WriteStringSetting(Setting::LastProgram, QStringLiteral("/x.pml"));

    // Made before the clearing, so that a change of day while the test runs does not make the date
    // comparison fail.
    const DaySpan today;
    window->ClearProgramFields();
    EXPECT_TRUE(window->programName().isEmpty());
    // -1 means that nothing is selected, which differs from having the first entry selected. The
    // radio group below follows the same convention.
    EXPECT_EQ(field<QComboBox>("Program_Type")->currentIndex(), -1);
    EXPECT_EQ(field<QListWidget>("Program_Language")->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(field<QCheckBox>("Has_Expire_Info")->isChecked());
    EXPECT_EQ(field<RadioGroup>("Expire_Based_On")->itemIndex(), -1);
    EXPECT_TRUE(today.contains(field<DatePicker>("Expire_Date")->date()));
    EXPECT_FALSE(field<DatePicker>("Expire_Date")->isChecked());
    EXPECT_TRUE(field<QPlainTextEdit>("EULA")->toPlainText().isEmpty());
    EXPECT_TRUE(pages().editBuildKEP()->text().isEmpty());
    // The remembered file name has to go too, or the next start would bring back the program that
    // was just cleared.
    EXPECT_TRUE(settings().ReadStringSetting(Setting::LastProgram).isEmpty());
    // Clearing changes many fields, and a change of a field sets this flag, so it has to be reset
    // once the fields are empty.
    EXPECT_FALSE(window->ProgramModified());
}

TEST_F(MainWindowTest, LoadedTextsLongerThanTheLimitStayWhole)
{
    // 60 characters against a limit of 40. The text comes from a file, since the user could not
    // type one this long.
    const QString longName = QString(60, u'n');
    writeFile(path("long.cml"), QStringLiteral("<VANTREL_CML><AppVerInfo>x</AppVerInfo><Company_Info><Company_Name>%1</Company_Name>"
                                               "</Company_Info></VANTREL_CML>")
                                    .arg(longName)
                                    .toUtf8());
    startWindow();
    ASSERT_TRUE(docs().OpenCompany(path("long.cml")));
    EXPECT_EQ(window->companyName(), longName);
    // The user can shorten it, never lengthen it beyond the limit again.
    window->companyNameField()->setText(longName.left(50));
    // While the text is over the limit, the field's maximum follows its length down, here from 60
    // to 50. The characters just removed cannot be typed again.
    EXPECT_EQ(window->companyNameField()->maxLength(), 50);
    // 30 characters are below the limit, so the maximum stops at 40 and does not shrink with the
    // text any further.
    window->companyNameField()->setText(QString(30, u'x'));
    EXPECT_EQ(window->companyNameField()->maxLength(), 40);
}

TEST_F(MainWindowTest, CloseQueryAnswers)
{
    // One way of closing the window and its outcome. The rows are independent: the loop builds a
    // new window for each and removes the saved file.
    struct Row
    {
        const char *name;
        bool modify;
        // Empty when no question may appear. The loop then announces none, and a dialog that was
        // not announced fails the test.
        std::optional<Answer> answer;
        bool blankName;
        bool closes;
        // Whether closing.pml exists afterwards, the file named after the program name "Closing".
        bool saved;
    };
    const Row rows[] = {
        {"nothing modified", false, std::nullopt, false, true, false},
        {"Cancel", true, Answer::Cancel, false, false, false},
        {"No", true, Answer::No, false, true, false},
        {"Yes", true, Answer::Yes, false, true, true},
        {"Yes with a blank name", true, Answer::Yes, true, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        startWindow();
        window->show();
        if (row.modify)
            field<QLineEdit>("Program_Name")->setText(row.blankName ? QString() : QStringLiteral("Closing"));
        // Needed for the row with the blank name: setting an empty text in an empty field is no
        // change and would leave the flag unset.
        if (row.modify)
            window->SetProgramModified(true);
        // The answers are laid out before close(), because the dialogs open inside that call. For
        // a blank name two are due in turn: the question, then the error that stops the save and
        // keeps the window open.
        if (row.answer)
            dialogs.expectYesNoCancel(ScriptedDialogs::exactly(Msg::SaveChangesBeforeExiting), *row.answer);
        if (row.blankName)
            dialogs.expectError(ScriptedDialogs::Match("Name may not be blank"));
        EXPECT_EQ(window->close(), row.closes);
        EXPECT_EQ(QFile::exists(dataFolder() + QStringLiteral("closing.pml")), row.saved);
        dialogs.verify();
        // Removed so that a file saved in one row cannot count as the result of the next.
        QFile::remove(dataFolder() + QStringLiteral("closing.pml"));
        // The window goes before the context it was started with. In the rows where closing was
        // refused it is still open at this point.
        window.reset();
        context.reset();
    }
}

TEST_F(MainWindowTest, PlacementIsSavedOnCloseAndRestoredOnShow)
{
    startWindow();
    window->show();
    window->setGeometry(40, 50, 900, 700);
    ASSERT_TRUE(window->close());
    EXPECT_EQ(settings().ReadInteger(TVantrelIniFile::MainWindowSection, QStringLiteral("Width"), 0), 900);
    // The second window is a new object with a new context, so its size can come from nothing but
    // the ini file.
    window.reset();
    context.reset();

    startWindow();
    window->show();
    EXPECT_EQ(window->size(), QSize(900, 700));
}

TEST_F(MainWindowTest, DescriptionLanguagesFromTheListFile)
{
    // The list is unsorted, names English again and holds an entry that begins with a digit. Each
    // of these has its own expected result below.
    writeFile(exeFolder() + QStringLiteral("language.dsc"), "Spanish\r\nFrench\r\nEnglish\r\n3D\r\n");
    startWindow();
    QStringList items;
    for (int i = 0; i < pages().Program_Language()->count(); ++i)
        items.append(pages().Program_Language()->item(i)->text());
    // The check list puts English in front of the sorted list from the file. As the file names it
    // too, it appears twice here, unlike in the menu.
    EXPECT_EQ(items, QStringList({"English", "3D", "English", "French", "Spanish"}));
    // English once and first, checked and disabled; "3D" gets no entry.
    QMenu *menu = window->languages().menuLanguages();
    EXPECT_EQ(menuEntries(menu), QStringList({"English", "French", "Spanish"}));
    EXPECT_TRUE(menu->actions().at(0)->isChecked());
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());
    EXPECT_EQ(descriptionTabTitles(), QStringList({"English", "C&onfigure..."}));

    // Switched on: a tab before "C&onfigure...", selected, remembered, modified.
    window->SetProgramModified(false);
    // An entry is found by its language plus "_Menu", the same name under which the ini file
    // remembers its state.
    QAction *french = window->languages().menuEntry(QStringLiteral("French_Menu"));
    french->trigger();
    EXPECT_EQ(descriptionTabTitles(), QStringList({"English", "French", "C&onfigure..."}));
    EXPECT_EQ(descriptionTabs()->tabText(descriptionTabs()->currentIndex()), QStringLiteral("French"));
    EXPECT_EQ(settings().ReadString(TVantrelIniFile::LanguagesSection, QStringLiteral("French_Menu")), QStringLiteral("1"));
    EXPECT_TRUE(window->ProgramModified());
    // The controls of an added language are named with the language, an "x" and the name of the
    // English field. Hint and length limit have to match that field.
    auto *copy = field<QPlainTextEdit>("FrenchxChar_Desc_250");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->property("tag").toInt(), 888);
    EXPECT_EQ(copy->toolTip(), field<QPlainTextEdit>("Char_Desc_250")->toolTip());
    EXPECT_EQ(field<QLineEdit>("FrenchxKeywords")->maxLength(), 250);
    field<QLineEdit>("FrenchxKeywords")->setText(QStringLiteral("mots"));
    EXPECT_EQ(window->statusText(), QStringLiteral("4/250 Character(s), 1 Word(s)"));

    // Switched off: the tab and its texts go, English is selected.
    window->SetProgramModified(false);
    // The same entry switches the language off again. The flag was reset just before, so that
    // removing a tab is shown to count as a change in its own right.
    french->trigger();
    EXPECT_EQ(descriptionTabTitles(), QStringList({"English", "C&onfigure..."}));
    EXPECT_EQ(descriptionTabs()->currentWidget(), pages().tsEnglish());
    // Removing the selected tab moves the selection past "C&onfigure...",
    // which must not open the menu again.
    EXPECT_FALSE(menu->isVisible());
    // Stored as "0" and not deleted, so the ini file keeps an explicit answer for the language.
    EXPECT_EQ(settings().ReadString(TVantrelIniFile::LanguagesSection, QStringLiteral("French_Menu")), QStringLiteral("0"));
    EXPECT_TRUE(window->ProgramModified());
    french->trigger();
    // Switching the language on again gives empty fields; "mots" went with the tab that was
    // removed.
    EXPECT_TRUE(field<QLineEdit>("FrenchxKeywords")->text().isEmpty());
}

TEST_F(MainWindowTest, RememberedLanguagesComeBackAtStartUnmodified)
{
    writeFile(exeFolder() + QStringLiteral("language.dsc"), "German\nChinese Simplified\nChinese Traditional\n");
    // Spaces in a language name become underscores in its ini key. The tab takes the first word
    // alone, so both Chinese entries ask for a tab called "Chinese".
    writeFile(iniFile, "[Defaults]\nAutoUpdate=0\n[Languages]\nGerman_Menu=1\nChinese_Simplified_Menu=1\n"
                       "Chinese_Traditional_Menu=1\n");
    startWindow();
    // Two entries with one tab name: the first gets the tab, the second none,
    // so that no two tabs store their texts in the same place.
    EXPECT_EQ(descriptionTabTitles(), QStringList({"English", "Chinese", "German", "C&onfigure..."}));
    // The entry is unchecked although the ini file says 1, so the menu agrees with the tabs that
    // really exist.
    EXPECT_FALSE(window->languages().menuEntry(QStringLiteral("Chinese_Traditional_Menu"))->isChecked());
    EXPECT_TRUE(window->languages().menuEntry(QStringLiteral("German_Menu"))->isChecked());
    // Restoring tabs at the start must not count as an edit, unlike switching a language on in the
    // menu.
    EXPECT_FALSE(window->ProgramModified());
}

TEST_F(MainWindowTest, ConfigureTabOpensTheMenuAndKeepsThePreviousTab)
{
    writeFile(exeFolder() + QStringLiteral("language.dsc"), "French\n");
    startWindow();
    window->show();
    // The last tab serves as a button: selecting it opens the menu and the selection returns to
    // the tab that was in front.
    descriptionTabs()->setCurrentIndex(descriptionTabs()->count() - 1);
    EXPECT_EQ(descriptionTabs()->currentWidget(), pages().tsEnglish());
    EXPECT_TRUE(window->languages().menuLanguages()->isVisible());
    // Below its tab, wherever the mouse pointer is.
    const QTabBar *bar = descriptionTabs()->tabBar();
    const QRect tab = bar->tabRect(descriptionTabs()->count() - 1);
    // Both sides are screen coordinates: the lower left corner of the tab, mapped from the tab
    // bar.
    EXPECT_EQ(window->languages().menuLanguages()->pos(), bar->mapToGlobal(tab.bottomLeft()));
    // The menu is still open at this point and is closed before the window goes away.
    window->languages().menuLanguages()->hide();
}

TEST_F(MainWindowTest, StartUpClearsTheLastFileItCouldNotShow)
{
    // The root element is not closed, so the file exists but cannot be read as a company. The
    // program file of the same start does not exist at all; the two cases are handled differently.
    writeFile(path("broken.cml"), "<VANTREL_CML><nothing/>");
    writeFile(iniFile, QStringLiteral("[Defaults]\nAutoUpdate=0\nEncodeMode=-1\nEncodeString=UTF-8\nLastCompany=%1\nLastProgram=%2\n")
                           .arg(path("broken.cml"), path("missing.pml"))
                           .toUtf8());
    // Announced before startWindow(), as the error appears while the window is being started.
    dialogs.expectError(ScriptedDialogs::Match(QStringLiteral("\"%1\" is not a valid Company file.").arg(path("broken.cml"))));
    startWindow();
    EXPECT_TRUE(settings().ReadStringSetting(Setting::LastCompany).isEmpty());
    // A missing file is passed over and its name kept: nothing there to overwrite.
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastProgram), path("missing.pml"));
    // The ini file above holds -1 for this setting, together with UTF-8 as its string; after the
    // start it reads as 2.
    EXPECT_EQ(settings().ReadIntegerSetting(Setting::EncodeMode), 2);
    EXPECT_FALSE(window->CompanyModified() || window->ProgramModified());
}

TEST_F(MainWindowTest, HintsShowInTheStatusBarAlsoWithPopUpHintsOff)
{
    startWindow();
    QAction *showHints = window->actions().action(QStringLiteral("actionShowHints"));
    EXPECT_TRUE(showHints->isChecked());
    showHints->trigger();
    EXPECT_FALSE(window->popupHints());
    EXPECT_FALSE(settings().ReadBoolSetting(Setting::ShowHints));
    // The check mark does not change with the setting directly; it follows at the next update of
    // the actions.
    window->updateActions();
    EXPECT_FALSE(showHints->isChecked());

    // Sends the event that Qt delivers when the pointer moves over a widget, so the test needs no
    // real mouse. The status text has to work even though pop-up hints were just switched off.
    QStatusTipEvent tip(window->companyNameField()->statusTip());
    QApplication::sendEvent(window->companyNameField(), &tip);
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Contains company name")));
    EXPECT_EQ(window->companyNameField()->toolTipDuration(), 5000);
}

TEST_F(MainWindowTest, EditCommandsActOnTheFocusedTextFieldOnly)
{
    startWindow();
    window->show();
    // The commands look at the field with the focus, and a widget has the application's focus only
    // in the active window.
    QApplication::setActiveWindow(window.get());
    QAction *copy = window->actions().action(QStringLiteral("actionEditCopy"));
    QAction *cut = window->actions().action(QStringLiteral("actionEditCut"));
    QAction *selectAll = window->actions().action(QStringLiteral("actionEditSelectAll"));

    window->showPage(pages().tsProgramInfo());
    // A drop-down list takes the focus but is no text field, so the three commands stay disabled.
    field<QComboBox>("Program_Type")->setFocus();
    window->updateActions();
    EXPECT_FALSE(copy->isEnabled() || cut->isEnabled() || selectAll->isEnabled());

    QLineEdit *name = window->programNameField();
    name->setText(QStringLiteral("Text to cut"));
    name->setFocus();
    window->updateActions();
    EXPECT_TRUE(selectAll->isEnabled());
    // Copy and Cut need a selection, Select All just a text. After selectAll->trigger() the
    // actions have to be updated again before Cut is available.
    EXPECT_FALSE(copy->isEnabled());
    selectAll->trigger();
    window->updateActions();
    ASSERT_TRUE(cut->isEnabled());
    // Reset after the text was set, so that the flag found below comes from Cut.
    window->SetProgramModified(false);
    cut->trigger();
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Text to cut"));
    EXPECT_TRUE(window->ProgramModified()); // like typing

    // A masked field never gives its text away.
    window->showPage(pages().tsBuildOptions());
    pages().editBuildPwd()->setText(QStringLiteral("secret"));
    pages().editBuildPwd()->setFocus();
    // With a selection in place, the echo mode is the one thing left that can keep Copy and Cut
    // disabled.
    pages().editBuildPwd()->selectAll();
    window->updateActions();
    EXPECT_FALSE(copy->isEnabled() || cut->isEnabled());
}

TEST_F(MainWindowTest, OnlyCommandsThatWorkAreShown)
{
    startWindow();
    MainActions &actions = window->actions();
    // Collects object names from the menus, submenus included, and from the toolbars. A command
    // found in both is listed twice, which does no harm, as the callers look for names and do not
    // count them.
    const auto shownCommands = [&] {
        QStringList shown;
        // A std::function, because a lambda stored in an auto variable cannot call itself by name.
        std::function<void(QMenu *)> walk = [&](QMenu *menu) {
            for (QAction *entry : menu->actions()) {
                if (entry->menu())
                    walk(entry->menu());
                else if (!entry->isSeparator())
                    shown.append(entry->objectName());
            }
        };
        for (QAction *top : window->menuBar()->actions())
            walk(top->menu());
        // Toolbars can hold entries that are not commands. Those whose object name the action
        // table does not know are left out.
        for (QToolBar *bar : actions.toolBars())
            for (QAction *entry : bar->actions())
                if (actions.action(entry->objectName()))
                    shown.append(entry->objectName());
        return shown;
    };
    for (const QString &name : shownCommands())
        EXPECT_TRUE(actions.isBuilt(name)) << qPrintable(name);
    // No handler has been set for this command yet, so it is hidden. The same name has to turn up
    // once setHandler() has run below.
    EXPECT_FALSE(shownCommands().contains(QStringLiteral("actionOptions")));

    // Program commands carry the shortcuts; the company's New and Open none.
    EXPECT_EQ(actions.action(QStringLiteral("actionOpenProgram"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(actions.action(QStringLiteral("actionNewProgram"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_TRUE(actions.action(QStringLiteral("actionOpenCompany"))->shortcut().isEmpty());

    // A command built later appears in its place at once.
    bool ran = false;
    // The handler keeps a reference to ran, so that variable has to outlive the trigger() below.
    actions.setHandler(QStringLiteral("actionOptions"), [&ran] { ran = true; });
    EXPECT_TRUE(shownCommands().contains(QStringLiteral("actionOptions")));
    actions.action(QStringLiteral("actionOptions"))->trigger();
    EXPECT_TRUE(ran);

    const auto toolBarTitles = [&] {
        QStringList titles;
        for (QToolBar *bar : actions.toolBars())
            titles.append(bar->windowTitle());
        return titles;
    };
    // No KEP toolbar yet, since the commands for it have no handlers before the subsystems are
    // installed.
    EXPECT_EQ(toolBarTitles(), QStringList({"File", "Company", "Program"}));

    // The editor's start adds the other subsystems' commands: the KEP
    // toolbar appears with its short captions.
    Startup::installSubsystemCommands(*window);
    EXPECT_EQ(toolBarTitles(), QStringList({"File", "Company", "Program", "KEP"}));
    EXPECT_EQ(actions.toolButton(QStringLiteral("KEP"), QStringLiteral("actionVerifyEntries"))->text(), QStringLiteral("&Verify"));
    EXPECT_EQ(actions.toolButton(QStringLiteral("KEP"), QStringLiteral("actionGenKEP"))->text(), QStringLiteral("&Generate"));
    EXPECT_EQ(actions.toolButton(QStringLiteral("KEP"), QStringLiteral("actionSignKEP"))->text(), QStringLiteral("&Sign"));
    EXPECT_EQ(actions.toolButton(QStringLiteral("KEP"), QStringLiteral("actionBuild"))->text(), QStringLiteral("Build"));
    for (const QString &name : shownCommands())
        EXPECT_TRUE(actions.isBuilt(name)) << qPrintable(name);
}

TEST_F(MainWindowTest, EveryCommandOfTheTableHasAHandlerOnceTheEditorHasStarted)
{
    // The command classes declare the actions they handle; an action of the
    // table that none of them declares (or one declared under another name)
    // fails here by its name.
    startWindow();
    Startup::installSubsystemCommands(*window);
    const QStringList names = window->actions().commandNames();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names)
        EXPECT_TRUE(window->actions().isBuilt(name)) << qPrintable(name) << " has no handler";
}

TEST_F(MainWindowTest, MinimumSizeShowsTheDescriptionTabsAndTheLogo)
{
    startWindow();
    window->show();
    // The smallest size the user can reach is the hardest case for the layout. Events are
    // processed after each change, because Qt applies new geometries through the event loop.
    window->resize(window->minimumSize());
    QApplication::processEvents();
    window->showPage(pages().tsDescriptions());
    QApplication::processEvents();
    // Mapped into window coordinates, since the tab widget's own position is relative to its
    // parent.
    const QRect inner(descriptionTabs()->mapTo(window.get(), QPoint(0, 0)), descriptionTabs()->size());
    EXPECT_LE(inner.right(), window->width());
    EXPECT_GE(descriptionTabs()->width(), descriptionTabs()->minimumSizeHint().width());
    window->showPage(pages().tsCompanyInfo());
    QApplication::processEvents();
    QLabel *logo = pages().imgLogo();
    // The lower edge of the logo may touch the status bar but not reach below its top.
    EXPECT_LE(logo->mapTo(window.get(), QPoint(0, logo->height())).y(), window->statusBar()->y());
}

TEST_F(MainWindowTest, TheFirstScreenWaitsForNoOtherPageWhichComesWhenShownOrWhileIdle)
{
    startWindow();
    // The checks of the start would make every page; only the idle ones count here.
    window->findChild<QTimer *>(QStringLiteral("typingPause"))->stop();
    QTabWidget *tabs = window->PageControl();
    // Right after the start two pages exist, Company Info and Descriptions. The loop compares both
    // ways, so a page built too early fails as well as one that is missing.
    for (const EditorPage page : PageTable::pages())
        EXPECT_EQ(pages().isBuilt(page), page == EditorPage::CompanyInfo || page == EditorPage::Descriptions)
            << qPrintable(PageTable::name(page));
    // A page chosen by its tab before anything else shows with its controls.
    window->show();
    // Uses the enum value as a tab index, so the order of EditorPage has to be the order of the
    // tabs.
    tabs->setCurrentIndex(int(EditorPage::WebInfo));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(pages().isBuilt(EditorPage::WebInfo));
    // Looked up through the tab widget and not through the fixture's accessors, so that the lookup
    // cannot be what builds the page.
    QWidget *url = tabs->currentWidget()->findChild<QLineEdit *>(QStringLiteral("Application_Info_URL"));
    ASSERT_NE(url, nullptr);
    EXPECT_TRUE(url->isVisible());
    // The rest follows while the window waits for the user, as the window
    // starts with it: nothing modified.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        // Evaluated repeatedly while qWaitFor() processes events, which gives the window the idle
        // time it needs to build the remaining pages.
        for (const EditorPage page : PageTable::pages())
            if (!pages().isBuilt(page))
                return false;
        return true;
    }));
    EXPECT_FALSE(window->CompanyModified() || window->ProgramModified());
    // A page built late has to show today's date as one built at the start would, and without
    // setting the modified flag.
    EXPECT_EQ(pages().Program_Release_Date()->date(), QDate::currentDate());
}

TEST_F(MainWindowTest, TheWindowStartsAtTheSizesOfAllItsPages)
{
    // Starts a window from scratch and returns its minimum size and its size once shown. The flag
    // decides whether the pages are built beforehand or left for later; both ways must give the
    // same pair.
    const auto sizesAtStart = [this](bool everyPageFirst) {
        startWindow();
        if (everyPageFirst)
            pages().buildAll();
        Startup::installSubsystemCommands(*window);
        // Read before the window is shown, so it is the minimum the window starts with and not one
        // corrected afterwards.
        const QSize minimum = window->minimumSize();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const std::pair sizes{minimum, window->size()};
        // Every page fits at that minimum.
        pages().buildAll();
        QApplication::processEvents();
        // minimumSizeHint() is what the finished layout asks for, now that every page exists. The
        // minimum set at the start must not be smaller.
        const QSize laidOut = window->minimumSizeHint();
        EXPECT_LE(laidOut.width(), minimum.width());
        EXPECT_LE(laidOut.height(), minimum.height());
        // Torn down here so that the next call can start again. The two calls in the comparison
        // may therefore run in either order.
        window.reset();
        context.reset();
        return sizes;
    };
    EXPECT_EQ(sizesAtStart(false), sizesAtStart(true));
}

TEST_F(MainWindowTest, APageMadeAfterTheWindowNeverGoesBelowItsMinimum)
{
    // Without the commands of a start the toolbar row is short and the
    // Program Info page is the widest.
    startWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    pages().buildAll();
    QApplication::processEvents();
    // Building the pages raises what the layout needs, and the window's own minimum has to keep up
    // with it.
    EXPECT_GE(window->minimumWidth(), window->minimumSizeHint().width());
    EXPECT_GE(window->minimumHeight(), window->minimumSizeHint().height());
    window->resize(window->minimumSize());
    window->showPage(EditorPage::ProgramInfo);
    QApplication::processEvents();
    // At the smallest window the widest page still gets the width it asks for, so nothing on it is
    // cut off.
    EXPECT_GE(pages().tsProgramInfo()->width(), pages().tsProgramInfo()->minimumSizeHint().width());
}

TEST_F(MainWindowTest, TheDisplayFontReachesThePagesMadeBeforeAndAfterIt)
{
    QStringList faces = InstalledFonts::families();
    // A family equal to the default could not show whether the setting had any effect. Two others
    // are needed, one for the start and one for the later change.
    faces.removeAll(TfrmOptions::defaultFaceName());
    if (faces.size() < 2)
        GTEST_SKIP() << "needs two installed font families other than the default";
    // DefaultFont=0 goes with the face name, so that the window takes DisplayFont and not its
    // default.
    writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\nDefaultFont=0\nDisplayFont=" + faces.at(0).toUtf8() + "\n");
    startWindow();
    // Company Info is made at start, Program Info after the font, Web Info
    // after a change of it.
    EXPECT_EQ(pages().Company_Name()->font().family(), faces.at(0));
    EXPECT_EQ(pages().Program_Name()->font().family(), faces.at(0));
    settings().WriteStringSetting(Setting::DisplayFont, faces.at(1));
    window->ApplyDisplayFont();
    // The names cover pages built before the change and one built after it; all of them have to
    // show the second face.
    for (const char *name : {"Company_Name", "Program_Name", "Application_Info_URL", "Program_Specific_Category"})
        EXPECT_EQ(field<QWidget>(QString::fromLatin1(name))->font().family(), faces.at(1)) << name;
}

TEST_F(MainWindowTest, TheCategoryListOpensAsWideAsItsWidestItemOnceItsPageShows)
{
    startWindow();
    window->show();
    QComboBox *categories = pages().Program_Main_Category();
    window->showPage(pages().tsProgramInfo());
    QApplication::processEvents();
    // Measured in the font of the drop-down view, which may differ from that of the closed box.
    const QFontMetrics metrics(categories->view()->font());
    int widest = 0;
    for (int i = 0; i < categories->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(categories->itemText(i)));
    // Strictly greater, because the text needs some room around it to be shown whole.
    EXPECT_GT(categories->view()->minimumWidth(), widest);
}

TEST(Pictures, TheDrawnIconsShowTheirDrawingsAtEverySize)
{
    // There is no window here to prepare the resources, so they are set up before the first icon
    // is asked for.
    initVantrelResources();
    const QString folder = QStringLiteral(VANTREL_SOURCE_DIR "/app/icons/");
    for (const char *name : {"new", "save", "verify", "generate", "sign", "browse", "link", "vantrel"}) {
        const QIcon drawing(folder + QLatin1String(name) + QStringLiteral(".svg"));
        // The application's own icon comes from a function of its own; the others are requested by
        // name.
        const QIcon icon = QLatin1String(name) == QLatin1String("vantrel") ? applicationIcon()
                                                                           : vantrelIcon(QLatin1String(name));
        for (const int size : {16, 24, 32, 48}) {
            // Both pictures are brought into one format, so that the comparison is about pixels
            // and not about how they are stored.
            const QImage drawn = drawing.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(shown.size(), QSize(size, size)) << name << " at " << size;
            EXPECT_EQ(shown, drawn) << name << " at " << size;
        }
        // 20 is not among the sizes compared above. The icon still has to offer exactly that size
        // and not the nearest of the others.
        EXPECT_EQ(icon.actualSize(QSize(20, 20)), QSize(20, 20)) << name;
        EXPECT_FALSE(icon.pixmap(20, QIcon::Disabled).isNull()) << name;
    }
    EXPECT_EQ(applicationIcon().pixmap(64).toImage(), QIcon(folder + QStringLiteral("vantrel.svg")).pixmap(64).toImage());
    // The Company page's logo, at the drawing's own size.
    const QImage logo = QPixmap(QStringLiteral(":/icons/logo-72.png")).toImage();
    EXPECT_EQ(logo.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              QPixmap(folder + QStringLiteral("logo.svg")).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(SplashWindow, PlacesVersionAndCopyright)
{
    TSplashForm splash(QStringLiteral("3.1.1.50"), QStringLiteral("Copyright line"));
    EXPECT_EQ(splash.versionText(), QStringLiteral("Version 3.1.1.50"));
    auto *version = splash.findChild<QLabel *>(QStringLiteral("lblVersion"));
    auto *copyright = splash.findChild<QLabel *>(QStringLiteral("lblCopyright"));
    auto *logo = splash.findChild<QLabel *>(QStringLiteral("imgLogo"));
    EXPECT_EQ(version->pos(), QPoint(5, 5));
    // QRect::right() is x + width - 1, so adding 1 gives the real edge. The same holds for
    // bottom().
    EXPECT_EQ(copyright->geometry().right() + 1, splash.width() - 5);
    EXPECT_EQ(copyright->geometry().bottom() + 1, splash.height() - 5);
    EXPECT_EQ(logo->geometry().right() + 1, splash.width() - 5);
    EXPECT_EQ(logo->y(), 5);
    EXPECT_TRUE(version->font().bold());
    // Point sizes are compared by their difference, so the test does not depend on the base font
    // of the machine.
    EXPECT_EQ(version->font().pointSize() - copyright->font().pointSize(), 6);
}

TEST(InstanceLock, IsSharedAndVisibleToOthers)
{
    QTemporaryDir folder;
    // Asking must not take the lock itself: the folder is empty here, and both locks below still
    // have to succeed.
    EXPECT_FALSE(InstanceLock::isHeldElsewhere(folder.path(), QStringLiteral("VANTREL")));
    {
        InstanceLock first(folder.path(), QStringLiteral("VANTREL"));
        InstanceLock second(folder.path(), QStringLiteral("VANTREL")); // a second editor starts like the first
        EXPECT_TRUE(first.isHeld() && second.isHeld());
        EXPECT_TRUE(InstanceLock::isHeldElsewhere(folder.path(), QStringLiteral("VANTREL")));
    }
    // Both objects left their scope above, and with the last of them the lock is released.
    EXPECT_FALSE(InstanceLock::isHeldElsewhere(folder.path(), QStringLiteral("VANTREL")));
}

TEST_F(MainWindowTest, EveryFieldHasItsControlWithTagAndLimit)
{
    startWindow();
    // Finds the widgets below the given pages that carry a field's index in their "tag" property.
    // A widget without the property reads as 0, so a search for 0 would find those too.
    const auto controlsWithTag = [&](const QList<QWidget *> &roots, int tag) {
        QList<QWidget *> found;
        for (QWidget *root : roots)
            for (QWidget *widget : root->findChildren<QWidget *>())
                if (widget->property("tag").toInt() == tag)
                    found.append(widget);
        return found;
    };
    // Brings different controls to one scale on which 0 means no limit. 32767 is the default
    // maximum of QLineEdit and therefore counts as none; kinds other than line edits and MemoEdit
    // report 0.
    const auto limitOf = [](QWidget *widget) {
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            return line->maxLength() == 32767 ? 0 : line->maxLength();
        if (auto *memo = qobject_cast<MemoEdit *>(widget))
            return memo->maxLength();
        return 0;
    };

    for (const FieldDef &field : TXMLCompany::Fields()) {
        const QList<QWidget *> controls = controlsWithTag({pages().tsCompanyInfo()}, field.index);
        // Exactly one control per field. ASSERT ends the test on a mismatch, since first() must
        // not be called on an empty list.
        ASSERT_EQ(controls.size(), 1) << field.name;
        EXPECT_EQ(controls.first()->objectName(), QString::fromLatin1(field.element));
        EXPECT_EQ(limitOf(controls.first()), field.maxLength) << field.name;
    }

    // Program fields: the date pickers stand for three fields, the sizes in
    // K and MB have no control, the legacy fields live on the hidden page.
    const QList<int> withoutControl{1, 5, 6, 27, 28, 34, 35};
    // Controls not named after their element. The date picker with tag 4 also covers fields 5 and
    // 6, and the one with tag 33 also covers 34 and 35, which is why those four are in the list
    // above.
    const QMap<int, QString> otherNames{{4, "Program_Release_Date"}, {33, "Expire_Date"}, {47, "Program_Main_Category"}};
    for (const FieldDef &field : TXMLProgram::Fields()) {
        const QList<QWidget *> controls =
            controlsWithTag({pages().tsProgramInfo(), pages().tsDescriptions(), pages().tsWebInfo(), pages().tsPermissions(),
                             pages().tsBuildOptions(), pages().tsCompatibility()},
                            field.index);
        if (withoutControl.contains(field.index)) {
            EXPECT_TRUE(controls.isEmpty()) << field.name;
            continue;
        }
        ASSERT_EQ(controls.size(), 1) << field.name;
        QWidget *control = controls.first();
        EXPECT_EQ(control->objectName(), otherNames.value(field.index, QString::fromLatin1(field.element)));
        EXPECT_EQ(limitOf(control), field.maxLength) << field.name;
        // Indexes 16 to 25 without 18, nine fields. The comparison works both ways: these must be
        // on the hidden page and the others must not.
        const bool legacy = field.index >= 16 && field.index <= 25 && field.index != 18;
        EXPECT_EQ(pages().tsCompatibility()->isAncestorOf(control), legacy) << field.name;
    }
    // Description fields are found by name and not by index, and their limits come from a function
    // of their own.
    for (const QString &name : TXMLProgram::DescriptionNames())
        EXPECT_EQ(limitOf(field<QWidget>(name)), TXMLProgram::DescriptionMaxLength(name)) << qPrintable(name);

    // A shown control's pop-up hint is its status-bar hint.
    for (QWidget *page : pages().fixedPages())
        for (QWidget *widget : page->findChildren<QWidget *>())
            if (!widget->toolTip().isEmpty())
                EXPECT_EQ(widget->toolTip(), widget->statusTip()) << qPrintable(widget->objectName());
    // The one control named here with a status-bar hint but no pop-up hint; the loop above skips
    // it because its tool tip is empty.
    EXPECT_TRUE(field<QWidget>("Program_OS_Support")->toolTip().isEmpty());
    EXPECT_FALSE(field<QWidget>("Program_OS_Support")->statusTip().isEmpty());
}
