// The spell check of the window: Spell Check... over a page with the check
// dialog clicked as a user would, Spell Check Setup, on the small fixture
// dictionaries of the engine's tests.
#include "spellingwindowtest.h"

#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/extensionviewer.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/mainactions.h"
#include "app/spelling/spellcheckdialog.h"
#include "app/spelling/spellcommands.h"
#include "app/startup.h"
#include "asnobody.h"
#include "core/messages.h"
#include "spelling/spellchecker.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

using Action = TSpellCheckDialog::Action;

/// One answer of the scripted user: the word the dialog must show and the
/// button to press (with the text of "Change to" for a change).
struct Answer
{
    // Compared with the prompt's word without stopping the test: on a mismatch the failure is
    // recorded and the answer's button is still pressed, so the run goes on.
    QString word;
    // Its numeric value picks the button name in connect(), so a new enumerator needs an entry
    // there too.
    Action action;
    // Read only for Change and ChangeAll. Left empty, it clears "Change to", which is how a
    // repeated word is removed.
    QString replacement = {};
    std::function<void()> look = {}; // what to check while the dialog waits
};

// The fixture that plays the user. A test fills script and the expected message boxes first, then
// calls runCheck(); each prompt takes one answer from the front of script and adds its word to
// asked.
class SpellCheckTest : public SpellingWindowTest
{
public:
    // Files that shape the window have to be written before this call. The assertion leaves only
    // this function, not the test that called it.
    void start()
    {
        startWindow();
        // Has to come before SpellCommands::of(), whose result is asserted not to be null right
        // after.
        Startup::installSubsystemCommands(*window);
        commands = SpellCommands::of(*window);
        ASSERT_NE(commands, nullptr);
        connect();
    }

    /// Answers each prompt of the dialog from the script, in order.
    void connect()
    {
        // The same dialog object serves the later runs too, so connecting once in start() is
        // enough.
        TSpellCheckDialog *dialog = &commands->checkDialog();
        QObject::connect(dialog, &TSpellCheckDialog::promptShown, dialog, [this, dialog] {
            const QString word = dialog->prompt().word;
            asked.append(word);
            // Cancelling here ends the run; without a button press the dialog would wait forever
            // and the test would hang instead of failing.
            if (script.isEmpty()) {
                ADD_FAILURE() << "unexpected prompt for " << qPrintable(word);
                click(dialog, "btnCancel");
                return;
            }
            // Taken off before look runs and before the button is pressed, so the next prompt
            // finds its own answer in front.
            const Answer answer = script.takeFirst();
            EXPECT_EQ(word, answer.word);
            if (answer.look)
                answer.look();
            // The text must be in place before the click. For the repeated "the" it is empty,
            // which turns "fox the the dog" into "fox the dog".
            if (answer.action == Action::Change || answer.action == Action::ChangeAll)
                dialog->findChild<QLineEdit *>("editChangeTo")->setText(answer.replacement);
            // The order must be that of the Action enumerators, since the action's value is used
            // as the index.
            const char *buttons[] = {"btnIgnore", "btnIgnoreAll", "btnChange", "btnChangeAll", "btnAdd", "btnCancel"};
            click(dialog, buttons[int(answer.action)]);
        });
    }

    static void click(TSpellCheckDialog *dialog, const char *name)
    {
        auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        // The click is queued, not made at once: it arrives after all slots of promptShown have
        // returned and the dialog is back in its event loop. Tests rely on this to change things
        // between the prompt and the answer.
        QTimer::singleShot(0, button, &QAbstractButton::click);
    }

    // Runs the check through its menu action. The trigger returns only when the run is over, so
    // leftover answers mean words that were never asked, and the fields can be read straight
    // afterwards.
    void runCheck()
    {
        // Brings the enabled state up to date with the page just shown; a disabled action would
        // ignore the trigger.
        window->actions().updateActions();
        QAction *action = window->actions().action("actionSpellCheck");
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_TRUE(script.isEmpty()) << "not asked: " << qPrintable(script.value(0).word);
    }

    template <class T>
    T *set(const QString &name, const QString &text)
    {
        T *found = field<T>(name);
        // Decided at compile time, because QLineEdit has no setPlainText() and QPlainTextEdit has
        // no setText(); an ordinary if would not compile for either type.
        if constexpr (std::is_same_v<T, QLineEdit>)
            found->setText(text);
        else
            found->setPlainText(text);
        return found;
    }

    // Null until start() has run.
    SpellCommands *commands = nullptr;
    // Holds the expected message boxes. Expectations go in before runCheck(), as the boxes appear
    // while it is still running.
    ScriptedDialogs dialogs;
    // Must be empty again at the end of each run, or runCheck() reports the first word left over.
    QList<Answer> script;
    // Never cleared, so it grows across several runs in one test; comparisons have to include the
    // words of the earlier runs.
    QStringList asked;
};

// Four prompts settle eight places: "quikc" stands in three fields, "dgo" three times in two
// fields, and the repeated "the" and "bruun" once each. A second prompt for "quikc" or "dgo" would
// not match the script.
TEST_F(SpellCheckTest, ChecksEveryDescriptionTabWithChangesIgnoreAllAndChangeAllHoldingForTheRun)
{
    // Both files are written before start(), where the window is built; the French fields used
    // below depend on them.
    writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n[Languages]\nFrench_Menu=1\n");
    writeFile(exeFolder() + "language.dsc", "English\r\nFrench\r\nGerman\r\n");
    start();
    window->showPage(pages().tsDescriptions());
    QTabWidget *tabs = pages().DescriptionPageControl();
    tabs->setCurrentIndex(0);
    set<QLineEdit>("Keywords", "fox, quikc");
    auto *short45 = set<QLineEdit>("Char_Desc_45", "The quikc fox the the dog");
    auto *long80 = set<QLineEdit>("Char_Desc_80", "A quikc lazy dgo");
    auto *long2000 = set<QPlainTextEdit>("Char_Desc_2000", "dgo jumps.\nOver the lazy dgo.");
    // Stops the test here if there is no French tab, before its field is used.
    ASSERT_NE(window->findChild<QLineEdit *>("FrenchxChar_Desc_45"), nullptr);
    auto *french = set<QLineEdit>("FrenchxChar_Desc_45", "Le renard bruun");
    // Filling the fields may have set the flag; cleared here, it can only be set again by the
    // corrections.
    window->SetProgramModified(false);

    QWidget *frenchTab = window->languages().languageTab("French");
    ASSERT_NE(frenchTab, nullptr);
    // The answers stand in the order of the fields: keywords, the 45, 80 and 2000 character texts,
    // then French. The last one also checks that the tab holding the word was brought to the
    // front.
    script = {{"quikc", Action::ChangeAll, "quick"},
              {"the", Action::Change},             // the repeated word goes
              {"dgo", Action::IgnoreAll},
              {"bruun", Action::Change, "brun", [&] { EXPECT_EQ(tabs->currentWidget(), frenchTab); }}};
    dialogs.expectInformation(Msg::SpellCheckComplete);
    runCheck();

    EXPECT_EQ(field<QLineEdit>("Keywords")->text(), "fox, quick");
    EXPECT_EQ(short45->text(), "The quick fox the dog");
    EXPECT_EQ(long80->text(), "A quick lazy dgo");
    EXPECT_EQ(long2000->toPlainText(), "dgo jumps.\nOver the lazy dgo.");
    // "Le" is French: the French tab was checked with the French dictionary.
    EXPECT_EQ(french->text(), "Le renard brun");
    EXPECT_TRUE(window->ProgramModified());
    EXPECT_EQ(tabs->currentIndex(), 0); // the tab the user had
    // Change All is learnt for correction as you type.
    EXPECT_EQ(commands->checker().correctionFor("quikc"), QStringLiteral("quick"));
}

TEST_F(SpellCheckTest, TheBuildOptionsPageSkipsThePasswordAndCancelSkipsTheRest)
{
    start();
    window->show();
    window->activateWindow();
    // Focus and the active palette group mean something only in an active window, and both are
    // checked below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->showPage(pages().tsBuildOptions());
    // A misspelt word on purpose: if the password were checked, "quikc" would be prompted before
    // "brwon" and fail the script.
    set<QLineEdit>("editBuildPwd", "quikc");
    set<QLineEdit>("editBuildKEP", "brwon");
    auto *pfx = set<QLineEdit>("editBuildPFX", "dgo");
    pfx->setFocus();
    // setText() leaves the cursor at the end, position 3; moving it to 1 makes a restored cursor
    // distinguishable from one merely set again.
    pfx->setCursorPosition(1);
    // A copy taken before the run, to compare the highlight colour with once the checks are over.
    QPalette before = pfx->palette();

    // The action is disabled during a run, so the direct call is what tests the guard against a
    // second one. The palette is looked at on the field with the focus, while the word asked about
    // is in another field: its selection keeps the active colour though the dialog is in front.
    script = {{"brwon", Action::Ignore, {}, [&] {
                   window->actions().updateActions();
                   EXPECT_FALSE(window->actions().action("actionSpellCheck")->isEnabled());
                   commands->SpellCheckActivePage(); // does nothing while one runs
                   EXPECT_EQ(pfx->palette().color(QPalette::Inactive, QPalette::Highlight),
                             pfx->palette().color(QPalette::Active, QPalette::Highlight));
               }},
              {"dgo", Action::Ignore}};
    dialogs.expectInformation(Msg::SpellCheckComplete);
    runCheck();
    EXPECT_EQ(asked, (QStringList{"brwon", "dgo"})); // never the password's word

    // Only "brwon" is scripted and no message is expected, so a prompt for "dgo" or a closing
    // message would fail.
    script = {{"brwon", Action::Cancel}};
    runCheck(); // no closing message, nothing after the word
    EXPECT_EQ(asked, (QStringList{"brwon", "dgo", "brwon"}));
    // Closing the dialog by any means (here as a program would) cancels too.
    script = {{"brwon", Action::Ignore, {}, [&] { commands->checkDialog().reject(); }}};
    // The look rejects the dialog before the queued Ignore click arrives. That late click must not
    // carry the run on to "dgo", so asked grows by one, from 3 to 4.
    runCheck();
    EXPECT_EQ(asked.size(), 4);

    // Afterwards the field shows its selection as before, and the cursor is back.
    EXPECT_EQ(pfx->palette().color(QPalette::Inactive, QPalette::Highlight),
              before.color(QPalette::Inactive, QPalette::Highlight));
    EXPECT_EQ(window->focusWidget(), pfx);
    EXPECT_EQ(pfx->cursorPosition(), 1);
    window->actions().updateActions();
    EXPECT_TRUE(window->actions().action("actionSpellCheck")->isEnabled());
}

// "Orbitz" is scripted twice because a failed Add leaves the word unsettled: after the error the
// dialog asks about it again, and Ignore then moves on.
TEST_F(SpellCheckTest, AddToDictionaryKeepsTheWordAndAnUnwritableDictionaryIsReported)
{
    start();
    window->showPage(pages().tsProgramInfo());
    auto *name = set<QLineEdit>("Program_Name", "Vantrel Orbitz");
    script = {{"Vantrel", Action::Add}, {"Orbitz", Action::Add}, {"Orbitz", Action::Ignore}};
    dialogs.expectError(SpellUserFiles(dmMain->SettingsFolder()).userDictionaryFile());
    dialogs.expectInformation(Msg::SpellCheckComplete);

    // The second word cannot be written: the settings folder is read-only then.
    QDialog *dialog = &commands->checkDialog();
    // Lives outside the slot because it is created at the second prompt and released at the third.
    std::unique_ptr<AsNobody> nobody;
    const QByteArray folder = QFile::encodeName(dmMain->SettingsFolder());
    // Connected after the fixture's slot and so called after it: asked already holds the current
    // word. Size 2 is the first prompt for "Orbitz", and the queued Add click comes only after the
    // folder has been locked.
    QObject::connect(&commands->checkDialog(), &TSpellCheckDialog::promptShown, dialog, [&] {
        if (asked.size() == 2) {
            // Mode 0500 lets the owner read and enter the folder but create nothing in it. The
            // mode is changed before AsNobody is created and restored only after it is gone.
            chmod(folder.constData(), 0500);
            nobody = std::make_unique<AsNobody>();
        } else if (asked.size() == 3) {
            nobody.reset();
            chmod(folder.constData(), 0700);
        }
    });
    runCheck();
    EXPECT_EQ(name->text(), "Vantrel Orbitz");
    // Only the first word reached the file, one word to a line; the failed write left that content
    // whole.
    EXPECT_EQ(readFile(SpellUserFiles(dmMain->SettingsFolder()).userDictionaryFile()), QByteArray("Vantrel\n"));
}

// The script stays empty, so any prompt would fail the test; the error is the only thing shown.
TEST_F(SpellCheckTest, AMissingMainDictionaryIsNamedAndNothingChanges)
{
    start();
    SpellOptions options = commands->checker().options();
    options.mainDictionary = "xx_YY";
    commands->checker().setOptions(options);
    window->showPage(pages().tsProgramInfo());
    auto *name = set<QLineEdit>("Program_Name", "Orbitz");
    dialogs.expectError("\"xx_YY\" is not installed");
    runCheck();
    EXPECT_EQ(name->text(), "Orbitz");
    // A run that could not begin must not count as running, or later checks would be refused.
    EXPECT_FALSE(commands->isChecking());
}

TEST_F(SpellCheckTest, SetupStoresTheOptionsForTheLoginAndTheCheckUsesThem)
{
    start();
    // Queued before the trigger, because the setup dialog is modal and the trigger returns only
    // after it closes; the function runs inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto *dictionary = dialog->findChild<QComboBox *>("cbMainDictionary");
        ASSERT_NE(dictionary, nullptr);
        EXPECT_EQ(dictionary->currentData().toString(), "en_US");
        // Chosen by the item's data, the dictionary's code, so the test does not depend on the
        // label shown.
        dictionary->setCurrentIndex(dictionary->findData("fr_FR"));
        dialog->findChild<QCheckBox *>("chkRepeated")->setChecked(false);
        dialog->findChild<QDialogButtonBox *>("buttons")->button(QDialogButtonBox::Ok)->click();
    });
    window->actions().action("actionSpellCheckSetup")->trigger();

    // Read anew from the settings folder, which shows that the options were written and not just
    // handed to the checker.
    const SpellOptions stored = SpellUserFiles(dmMain->SettingsFolder()).readOptions();
    EXPECT_EQ(stored.mainDictionary, "fr_FR");
    EXPECT_FALSE(stored.repeatedWords);
    EXPECT_EQ(commands->checker().options(), stored);

    // French now, and no repeated words.
    window->showPage(pages().tsProgramInfo());
    // Each word tests something: "le le" would be prompted if repeated words were still on,
    // "renard" if the dictionary were still English, and "fox" is unknown in French.
    set<QLineEdit>("Program_Name", "le le renard fox");
    script = {{"fox", Action::Ignore}};
    dialogs.expectInformation(Msg::SpellCheckComplete);
    runCheck();
}

} // namespace

namespace {

TEST_F(SpellCheckTest, TheDialogReopensWhereItWasLeftAndStaysOffTheWord)
{
    start();
    window->show();
    window->showPage(pages().tsProgramInfo());
    auto *name = set<QLineEdit>("Program_Name", "Orbitz");
    TSpellCheckDialog &dialog = commands->checkDialog();
    // Moved while the prompt waits, then cancelled; the position is to be stored even when the run
    // is cut short.
    script = {{"Orbitz", Action::Cancel, {}, [&] { dialog.move(40, 30); }}};
    runCheck();
    EXPECT_EQ(SpellUserFiles(dmMain->SettingsFolder()).readDialogPosition(), dialog.pos());

    // Where the word is, the dialog moves away from it.
    const QRect word(name->mapToGlobal(QPoint(0, 0)), name->size());
    script = {{"Orbitz", Action::Cancel, {}, [&] { EXPECT_FALSE(dialog.frameGeometry().intersects(word)); }}};
    // Puts the dialog right on top of the field before the run. By the time promptShown is sent it
    // must already have moved off.
    dialog.move(word.topLeft());
    runCheck();
}

} // namespace

namespace {

// The text area comes first in the form and the single-line input last, so "dgo" before "brwon"
// shows that form order counts, not the kind of field.
TEST_F(SpellCheckTest, AnExtensionPageIsCheckedInFormOrderWithoutItsMaskedInput)
{
    writeFile(exeFolder() + "Notes.htm",
              "<html><head><title>Notes_Section</title></head><body><form>"
              "<p>Summary <textarea name=Notes_Summary></textarea></p>"
              "<p>Secret <input type=password name=Notes_Secret></p>"
              "<p>Title <input name=Notes_Title></p></form></body></html>");
    start();
    TKEPExtensionTabSheet *page = window->extensionPages().page("Notes");
    ASSERT_NE(page, nullptr);
    window->showPage(page);
    // The inputs are found by the name attributes of the page's HTML.
    auto *summary = page->Viewer()->findChild<QPlainTextEdit *>("Notes_Summary");
    auto *secret = page->Viewer()->findChild<QLineEdit *>("Notes_Secret");
    auto *title = page->Viewer()->findChild<QLineEdit *>("Notes_Title");
    ASSERT_TRUE(summary && secret && title);
    summary->setPlainText("the dgo");
    // Another misspelling that would break the script if the masked input were read.
    secret->setText("quikc");
    title->setText("brwon fox");
    script = {{"dgo", Action::Change, "dog"}, {"brwon", Action::Ignore}};
    dialogs.expectInformation(Msg::SpellCheckComplete);
    runCheck();
    EXPECT_EQ(summary->toPlainText(), "the dog");
    EXPECT_EQ(asked, (QStringList{"dgo", "brwon"}));
}

} // namespace
