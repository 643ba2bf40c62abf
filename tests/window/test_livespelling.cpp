// Spelling as you type: underlines in single-line and multi-line fields
// (per description language), the context menu of an underlined word, and
// correction as you type of the corrections the user taught.
#include "spellingwindowtest.h"

#include "app/mainwindow/descriptionlanguages.h"
#include "app/spelling/livespelling.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/spelling/spellcommands.h"
#include "app/startup.h"
#include "spelling/spellchecker.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

// GoogleTest finds PrintTo by argument-dependent lookup, hence Qt's namespace, which matters when
// Qt is built with one. A failed comparison then prints a range as start and length, for example
// {5,5}.
QT_BEGIN_NAMESPACE
inline void PrintTo(const TextRange &range, std::ostream *os)
{
    *os << "{" << range.start << "," << range.length << "}";
}
QT_END_NAMESPACE

namespace {

// Starts a window with the spelling commands installed and compares the ranges that LiveSpelling
// reports for a field with offsets counted by hand in its text.
class LiveSpellingTest : public SpellingWindowTest
{
public:
    // The order matters: the files before the window that starts from them, and the commands
    // installed before they are asked for. A failed ASSERT in here makes GoogleTest skip the test
    // body, so the tests can use both pointers unchecked.
    void SetUp() override
    {
        SpellingWindowTest::SetUp();
        writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n[Languages]\nFrench_Menu=1\n");
        writeFile(exeFolder() + "language.dsc", "English\r\nFrench\r\n");
        startWindow();
        Startup::installSubsystemCommands(*window);
        commands = SpellCommands::of(*window);
        ASSERT_NE(commands, nullptr);
        live = commands->liveSpelling();
        ASSERT_NE(live, nullptr);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    /// Shows a page and lets the fields that came into view be checked.
    void show(QWidget *page)
    {
        window->showPage(page);
        settle();
    }

    static void settle()
    {
        // Several rounds, because handling one event can post another.
        for (int k = 0; k < 5; ++k)
            QApplication::processEvents();
    }

    /// A point inside the character at index of a single-line field.
    static QPoint pointAt(QLineEdit *edit, int index)
    {
        // cursorPositionAt() gives the gap nearest to x, so the first x that yields index + 1 lies
        // just past the middle of the character. Two pixels to the left is still inside it. Text
        // scrolled out of view cannot be found.
        for (int x = 0; x < edit->width(); ++x)
            if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == index + 1)
                return QPoint(x - 2, edit->height() / 2);
        ADD_FAILURE() << "no point for index " << index;
        return {};
    }

    // Suggestions are found by their text and the fixed commands by object name. The result is
    // nullptr when neither matches, which one test uses to show that a command is absent.
    static QAction *named(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions())
            if (action->text() == text || action->objectName() == text)
                return action;
        return nullptr;
    }

    SpellCommands *commands = nullptr;
    LiveSpelling *live = nullptr;
    ScriptedDialogs dialogs;
};

TEST_F(LiveSpellingTest, UnknownWordsAreUnderlinedInEveryKindOfTextFieldWithItsLanguage)
{
    show(pages().tsDescriptions());
    auto *keywords = field<QLineEdit>("Keywords");
    auto *memo = field<QPlainTextEdit>("Char_Desc_2000");
    // "fox, " takes five characters, so "quikc" is the range {5, 5}. In the memo the line break
    // counts as one character, which puts the second "dgo" at 19.
    keywords->setText("fox, quikc, XML");
    memo->setPlainText("dgo jumps\nover the dgo");
    settle();
    EXPECT_EQ(live->underlined(keywords), (QList<TextRange>{{5, 5}}));
    EXPECT_EQ(live->underlined(memo), (QList<TextRange>{{0, 3}, {19, 3}}));

    // Underlining leaves the selection, the cursor and the undo history alone.
    keywords->setSelection(0, 3);
    live->refreshAll();
    EXPECT_EQ(keywords->selectedText(), "fox");
    keywords->setFocus();
    keywords->end(false);
    // The keys form one undo step. If underlining added steps of its own, the single undo() below
    // would not bring back the old text.
    QTest::keyClicks(keywords, " dgo ");
    settle();
    ASSERT_TRUE(keywords->isUndoAvailable());
    keywords->undo();
    EXPECT_EQ(keywords->text(), "fox, quikc, XML");

    // Typing: the word is underlined once it is finished.
    keywords->end(false);
    // The old text has 15 characters and the comma and space two more, so "brwn" starts at 17. It
    // stays plain until the following space ends the word.
    QTest::keyClicks(keywords, ", brwn");
    EXPECT_EQ(live->underlined(keywords), (QList<TextRange>{{5, 5}}));
    QTest::keyClicks(keywords, " ");
    EXPECT_EQ(live->underlined(keywords), (QList<TextRange>{{5, 5}, {17, 4}}));

    // The French tab is checked with the French dictionary once it is shown.
    auto *french = field<QLineEdit>("FrenchxChar_Desc_45");
    // "Le" and "renard" have to stay plain while "bruun", at offset 10, is underlined.
    french->setText("Le renard bruun");
    pages().DescriptionPageControl()->setCurrentWidget(window->languages().languageTab("French"));
    settle();
    EXPECT_EQ(live->underlined(french), (QList<TextRange>{{10, 5}}));

    // Never the password.
    show(pages().tsBuildOptions());
    auto *password = field<QLineEdit>("editBuildPwd");
    password->setText("quikc");
    settle();
    EXPECT_TRUE(live->underlined(password).isEmpty());
}

TEST_F(LiveSpellingTest, TheContextMenuOffersSuggestionsIgnoreAllAndAddToDictionary)
{
    show(pages().tsDescriptions());
    auto *keywords = field<QLineEdit>("Keywords");
    auto *short45 = field<QLineEdit>("Char_Desc_45");
    keywords->setText("fox quikc dgo");
    short45->setText("dgo");
    settle();
    window->SetProgramModified(false);

    // The caller owns the menu that contextMenu() returns. Index 6 is the "i" of "quikc".
    std::unique_ptr<QMenu> menu(live->contextMenu(keywords, pointAt(keywords, 6)));
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().first()->text(), "quick");
    ASSERT_NE(named(menu.get(), "actionSpellIgnoreAll"), nullptr);
    menu->actions().first()->trigger();
    EXPECT_EQ(keywords->text(), "fox quick dgo");
    // The flag was cleared after the texts were set, so it is the replaced word that sets it.
    EXPECT_TRUE(window->ProgramModified());

    // Ignore All clears the word in every field.
    menu.reset(live->contextMenu(keywords, pointAt(keywords, 11)));
    named(menu.get(), "actionSpellIgnoreAll")->trigger();
    settle();
    EXPECT_TRUE(live->underlined(keywords).isEmpty());
    EXPECT_TRUE(live->underlined(short45).isEmpty());

    // Add to Dictionary writes the user's dictionary.
    keywords->setText("fox Orbitz");
    settle();
    menu.reset(live->contextMenu(keywords, pointAt(keywords, 5)));
    named(menu.get(), "actionSpellAddToDictionary")->trigger();
    settle();
    EXPECT_TRUE(live->underlined(keywords).isEmpty());
    // The whole file is compared, so "dgo", which was ignored before, must not have been written
    // to it.
    EXPECT_EQ(readFile(commands->checker().userFiles().userDictionaryFile()), QByteArray("Orbitz\n"));

    // On a known word the menu is the field's own.
    menu.reset(live->contextMenu(keywords, pointAt(keywords, 1)));
    EXPECT_EQ(named(menu.get(), "actionSpellIgnoreAll"), nullptr);
}

TEST_F(LiveSpellingTest, CorrectionAsYouTypeAppliesOnlyTaughtCorrections)
{
    show(pages().tsDescriptions());
    commands->checker().learnCorrection("quikc", "quick");
    auto *keywords = field<QLineEdit>("Keywords");
    auto *memo = field<QPlainTextEdit>("Char_Desc_2000");
    keywords->setFocus();
    // Both "quikc" and "dgo" are unknown words, but a correction was taught for the first alone,
    // so the second stays as typed. In the memo a comma ends the word instead of a space.
    QTest::keyClicks(keywords, "the quikc dgo ");
    EXPECT_EQ(keywords->text(), "the quick dgo ");
    memo->setFocus();
    QTest::keyClicks(memo, "a quikc, ");
    EXPECT_EQ(memo->toPlainText(), "a quick, ");

    SpellOptions options = commands->checker().options();
    options.correctAsYouType = false;
    options.spellAsYouType = false;
    commands->checker().setOptions(options);
    // The options are read as a copy, changed and set again; the refresh then brings the fields in
    // line with them. The taught correction still exists but must no longer be applied.
    live->refreshAll();
    keywords->clear();
    QTest::keyClicks(keywords, "quikc ");
    EXPECT_EQ(keywords->text(), "quikc ");
    EXPECT_TRUE(live->underlined(keywords).isEmpty());
}

} // namespace
