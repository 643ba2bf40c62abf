// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard alone: the window's shortcuts from every kind of field, the
// fields' own editing keys beside them.
#include "examplewindow.h"

#include "app/mainwindow/mainactions.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>

namespace {

// Pairs an action's name with the key that has to run it. The table of these pairs serves twice:
// countCommandRuns() gives each named action a counting handler, and the shortcut test presses
// each key and looks up the count under the same name.
struct Shortcut
{
    const char *command;
    QKeyCombination key;
};

const Shortcut WindowShortcuts[] = {
    {"actionNewProgram", Qt::CTRL | Qt::Key_N},    {"actionOpenProgram", Qt::CTRL | Qt::Key_O},
    {"actionSaveAll", Qt::CTRL | Qt::Key_S},       {"actionImportKEP", Qt::CTRL | Qt::Key_I},
    {"actionVerifyEntries", Qt::CTRL | Qt::Key_E}, {"actionGenKEP", Qt::CTRL | Qt::Key_G},
    {"actionGenHTM", Qt::CTRL | Qt::Key_H},        {"actionBuild", QKeyCombination(Qt::Key_F9)},
    {"actionSpellCheck", QKeyCombination(Qt::Key_F7)}, {"actionHelpContents", QKeyCombination(Qt::Key_F1)},
    {"actionPreview", QKeyCombination(Qt::Key_F12)},
};

class KeyboardTest : public ExampleWindowTest
{
public:
    /// Every command with a shortcut only counts its runs.
    void countCommandRuns()
    {
        // With these handlers a key press saves, builds or opens nothing. The name is captured by
        // value because it ends with the loop pass. A command gets its entry in the map only when
        // it first runs, so an empty map means that none ran.
        for (const Shortcut &shortcut : WindowShortcuts) {
            const QString name = QString::fromUtf8(shortcut.command);
            window->actions().setHandler(name, [this, name] { ++runs[name]; });
        }
    }

    /// Focuses the field on its page; the widget that holds the focus then.
    QWidget *focusOn(QWidget *field)
    {
        // Climbs from the field through its parents until one is a page of the main tabs, and
        // brings that page up. Qt gives the focus only to a visible widget, so this comes before
        // setFocus().
        for (QWidget *page = field; page; page = page->parentWidget())
            if (mainPages()->indexOf(page) >= 0)
                mainPages()->setCurrentWidget(page);
        // Fields in the description tabs lie one level deeper, so the English tab has to be in
        // front as well.
        if (QWidget *descriptions = pages().DescriptionPageControl(); descriptions->isAncestorOf(field))
            pages().DescriptionPageControl()->setCurrentWidget(pages().tsEnglish());
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // This can be a widget other than the one passed in, for example an inner editor, or null
        // when nothing has the focus. Keys must be sent to this one.
        return QApplication::focusWidget();
    }

    // Finds a control of an extension page by its object name. A missing one records a failure and
    // gives null, which the test asserts on before using it.
    QWidget *extensionControl(const char *name) const
    {
        auto *control = window->findChild<QWidget *>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    QMap<QString, int> runs;
};

} // namespace

// Eight kinds of field and eleven shortcuts make 88 key presses, each from a freshly focused
// field.
TEST_F(KeyboardTest, EveryWindowShortcutRunsFromEveryKindOfField)
{
    ASSERT_TRUE(startOnExample());
    countCommandRuns();
    const QList<std::pair<const char *, QWidget *>> fields{
        {"one-line", field<QWidget>("Company_Name")},
        {"multi-line", field<QWidget>("Char_Desc_250")},
        {"drop-down", field<QWidget>("Program_Type")},
        {"date", field<QWidget>("Program_Release_Date")},
        {"check list", field<QWidget>("Program_OS_Support")},
        {"extension line", extensionControl("Mirror1_URL")},
        {"extension list", extensionControl("Mirror1_Platforms")},
        {"extension text", extensionControl("Changes")},
    };
    for (const auto &[kind, widget] : fields) {
        ASSERT_NE(widget, nullptr) << kind;
        for (const Shortcut &shortcut : WindowShortcuts) {
            QWidget *focused = focusOn(widget);
            ASSERT_NE(focused, nullptr) << kind;
            const QString name = QString::fromUtf8(shortcut.command);
            // The counts run on from field to field, so the check is for exactly one more: F9 has
            // run three times before the fourth field and must then stand at 4.
            const int before = runs.value(name);
            QTest::keyClick(focused, shortcut.key.key(), shortcut.key.keyboardModifiers());
            EXPECT_EQ(runs.value(name), before + 1) << kind << " " << shortcut.command;
        }
    }
}

TEST_F(KeyboardTest, TextFieldsKeepTheirOwnEditingKeys)
{
    startEditor();
    countCommandRuns();
    auto *edit = qobject_cast<QLineEdit *>(focusOn(field<QWidget>("Company_Name")));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("Larkspur Labs"));
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_EQ(edit->cursorPosition(), 0);
    QTest::keyClick(edit, Qt::Key_Right, Qt::ControlModifier);
    // "Larkspur" has 8 letters and a space follows, so the next word starts at 9; the whole text
    // is 13 long.
    EXPECT_EQ(edit->cursorPosition(), 9);
    QTest::keyClick(edit, Qt::Key_End);
    EXPECT_EQ(edit->cursorPosition(), 13);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Larkspur Labs"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    // Undo must take something back, but how much one step removes is left open.
    EXPECT_LT(edit->text().size(), 13);
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(KeyboardTest, PageKeysMoveThroughThePagesAndWithAltThroughTheLanguages)
{
    ASSERT_TRUE(startOnExample());
    const int pagesCount = mainPages()->count();
    // From a field that takes Tab itself and from a one-line field.
    for (const char *name : {"Char_Desc_2000", "Company_Name"}) {
        QWidget *start = field<QWidget>(name);
        QWidget *page = start;
        while (page && mainPages()->indexOf(page) < 0)
            page = page->parentWidget();
        const int first = mainPages()->indexOf(page);
        const struct {
            QKeyCombination key;
            int step;
        } moves[] = {{Qt::CTRL | Qt::Key_Tab, 1}, {Qt::CTRL | Qt::Key_PageDown, 1},
                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1}, {Qt::CTRL | Qt::Key_PageUp, -1}};
        for (const auto &move : moves) {
            // Returns to the starting page before each key, so every step is measured from the
            // same index.
            QWidget *focused = focusOn(start);
            QTest::keyClick(focused, move.key.key(), move.key.keyboardModifiers());
            // Adding the count keeps the sum from going negative, as % would then give a negative
            // result. From page 0 of 5, one step back is (0 - 1 + 5) % 5 = 4, the last page.
            EXPECT_EQ(mainPages()->currentIndex(), (first + move.step + pagesCount) % pagesCount)
                << name << " " << QKeySequence(move.key).toString().toStdString();
            // The keyboard follows into the page that came up.
            EXPECT_TRUE(mainPages()->currentWidget()->isAncestorOf(QApplication::focusWidget())) << name;
        }
    }

    // Alt as well: the language tabs, round past "Configure...", which only opens the menu.
    QTabWidget *languages = pages().DescriptionPageControl();
    QWidget *focused = focusOn(field<QWidget>("Keywords"));
    QStringList visited;
    for (int i = 0; i < languages->count(); ++i) {
        // The focus may move with the tab, so the key goes to the widget that has it now, and to
        // the first one only if none has.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focused, Qt::Key_PageDown,
                        Qt::ControlModifier | Qt::AltModifier);
        visited.append(languages->tabText(languages->currentIndex()));
    }
    // Four tabs give four presses. Starting on English, the first goes past "Configure..." round
    // to Chinese, and the fourth arrives there again.
    EXPECT_EQ(visited, QStringList({"Chinese", "German", "English", "Chinese"}));
    // With Alt held, the main page must stay where it was.
    EXPECT_EQ(mainPages()->currentWidget(), pages().tsDescriptions());
}

TEST_F(KeyboardTest, CaptionsShowTheirWordsWithSpaces)
{
    startEditor();
    QStringList captions;
    for (int i = 0; i < mainPages()->count(); ++i)
        captions.append(mainPages()->tabText(i));
    EXPECT_TRUE(captions.contains(QStringLiteral("Download Mirrors"))) << qPrintable(captions.join(u'|'));
    EXPECT_TRUE(captions.contains(QStringLiteral("Release Notes"))) << qPrintable(captions.join(u'|'));
    // The page's own name stays the element's.
    EXPECT_NE(window->findChild<QWidget *>(QStringLiteral("tsDownload_Mirrors")), nullptr);
}
