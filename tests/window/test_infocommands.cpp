// The commands around the program itself as the window runs them: the
// weekly update check at start-up, Check for Update..., the publisher's
// pages, the About window, and where each command stands in the menus.
#include "windowfixture.h"

#include "app/mainwindow/mainactions.h"
#include "app/startup.h"
#include "app/dialogs/taboutform.h"
#include "core/messages.h"
#include "core/publisheraddresses.h"

#include "ui_taboutform.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

/// The window with every subsystem's commands; what the desktop is asked
/// to open is recorded.
class InfoCommandsTest : public WindowTest
{
public:
    // The hook goes in with the fixture itself, before a test starts a window, so it also catches
    // addresses opened during start-up. SetShellOpenHook hands back the hook it replaces, which is
    // kept for the destructor.
    InfoCommandsTest()
    {
        m_previousHook = TdmMain::SetShellOpenHook([this](const QString &target) { opened.append(target); });
    }
    // The lambda holds this fixture's address and writes to its list, so the earlier hook has to
    // be back in place before the members are destroyed.
    ~InfoCommandsTest() override { TdmMain::SetShellOpenHook(m_previousHook); }

    // The window comes first because the commands are installed into it. A test that needs its own
    // settings writes iniFile before calling this.
    void startWithCommands()
    {
        startWindow();
        Startup::installSubsystemCommands(*window);
    }
    QAction *command(const char *name) const { return window->actions().action(QString::fromLatin1(name)); }

    /// Entries as captions, "|" for a separator, a sub-menu as its caption
    /// followed by its entries in brackets.
    static QStringList entries(QMenu *menu)
    {
        // Captions keep their "&" as stored, so the mnemonics are compared too. The separator is
        // tested first, and a sub-menu calls this method again: one titled "&Company Info" that
        // holds New and Open gives "&Company Info [&New,&Open...]". Commas join the inner entries.
        QStringList list;
        for (QAction *entry : menu->actions()) {
            if (entry->isSeparator())
                list.append(QStringLiteral("|"));
            else if (entry->menu())
                list.append(entry->text() + QStringLiteral(" [") + entries(entry->menu()).join(u',') + u']');
            else
                list.append(entry->text());
        }
        return list;
    }
    // The caption must match with its "&", as in "&File". A missing menu records a failure without
    // ending the test and gives null, so callers assert on the result before they pass it to
    // entries(), which dereferences it.
    QMenu *topMenu(const QString &caption) const
    {
        for (QAction *top : window->menuBar()->actions())
            if (top->text() == caption)
                return top->menu();
        ADD_FAILURE() << "no menu " << qPrintable(caption);
        return nullptr;
    }

    // Targets in the order they were asked for. The list grows through the whole test, so a test
    // with a second round clears it first.
    QStringList opened;

private:
    TdmMain::ShellOpenHook m_previousHook;
};

/// The credit labels of an About window, row by row: "heading|entry".
QStringList creditRows(TAboutForm &about)
{
    // The credits panel needs a grid layout even when it has no credits, as the pointer is used
    // unchecked.
    auto *grid = static_cast<QGridLayout *>(about.form().pnlCredits->layout());
    QStringList rows;
    QString heading;
    // A heading is carried down until column 0 holds another one, so a row with only an entry
    // still gets its heading. With "Maintained by:" beside Ada Example and nothing beside Bo
    // Example, the second row reads "Maintained by:|Bo Example".
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (QLayoutItem *left = grid->itemAtPosition(row, 0))
            heading = static_cast<QLabel *>(left->widget())->text();
        // A row without a label in column 1 adds nothing, so an empty grid gives an empty list.
        if (QLayoutItem *right = grid->itemAtPosition(row, 1))
            rows.append(heading + u'|' + static_cast<QLabel *>(right->widget())->text());
    }
    return rows;
}

// Both conditions must hold: the first case is on and due, the second is on but not yet due, the
// third is due but off. An error about UpdateHost is the sign that the check ran.
TEST_F(InfoCommandsTest, StartUpRunsTheWeeklyCheckOnlyWhenItIsOnAndDue)
{
    // An address where a host belongs: the check runs as far as reading
    // UpdateHost and says what is wrong, without touching the network.
    const struct {
        const char *ini;
        bool runs;
    } cases[] = {
        {"AutoUpdate=1\nAutoUpdateNextDate=0\n", true},
        {"AutoUpdate=1\nAutoUpdateNextDate=2000000\n", false},
        {"AutoUpdate=0\nAutoUpdateNextDate=0\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini);
        // The case's lines follow the [Defaults] header and so belong to that section. The file is
        // written before the window starts because the settings are wanted at start-up. QByteArray
        // is needed for the +, as two plain character pointers can't be added.
        writeFile(iniFile, QByteArray("[Defaults]\nSplashDelay=0\nUpdateHost=http://updates.example.org\n") + c.ini);
        // The error comes up while the window starts, so it has to be announced beforehand. The
        // other two cases announce nothing.
        if (c.runs)
            dialogs.expectError("correct UpdateHost in the section Defaults");
        startWindow();
        // Checked inside the loop, so that a failure is reported under the trace of its own case.
        dialogs.verify();
        // Window and context are both dropped, the window first, so the next case starts without
        // anything left from this one.
        window.reset();
        context.reset();
    }
}

TEST_F(InfoCommandsTest, CheckForUpdateWithoutAServerSaysWhereToSetOne)
{
    startWindow();
    Startup::installSubsystemCommands(*window);
    QAction *check = window->actions().action(QStringLiteral("actionCheckForUpdate"));
    // The null test comes first, so a missing action fails the assertion instead of being
    // dereferenced.
    ASSERT_TRUE(check && check->isEnabled());
    // The message is expected before the trigger because trigger() runs the command at once. The
    // whole text has to match, including the path of the settings file.
    dialogs.expectInformation(ScriptedDialogs::exactly(Msg::UpdateNoServer.arg(iniFile)));
    check->trigger();
}

} // namespace

namespace {

TEST_F(InfoCommandsTest, PublisherPagesOpenTheirSettingsAddresses)
{
    // Only the newsgroup has an address in the settings here. It must come out exactly as written,
    // while the other pages come out with the referrer added.
    writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\nNewsgroupURL=news://news.example.net/kep\n");
    startWithCommands();
    for (const char *name : {"actionKEPInfo", "actionFindExtensions", "actionNewsgroup", "actionKEPSites", "btnSubmit"})
        command(name)->trigger();
    // Five commands give five targets in trigger order. Submit opens the same page as KEP Sites,
    // so the last address stands there twice.
    EXPECT_EQ(opened, QStringList({"https://kep.example.org/?referrer=Vantrel",
                                   "https://kep.example.org/spec/xtensions_spec.php?referrer=Vantrel",
                                   "news://news.example.net/kep", "https://kep.example.org/sites/?referrer=Vantrel",
                                   "https://kep.example.org/sites/?referrer=Vantrel"}));

    // The Company page's logo and link run KEP Info, and the link looks live.
    opened.clear();
    QLabel *link = pages().lblKEPInfo();
    EXPECT_TRUE(link->isEnabled());
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(pages().imgLogo(), Qt::LeftButton);
    // One address from the label and one from the logo: two equal entries, with nothing left from
    // the commands above.
    EXPECT_EQ(opened, QStringList(2, QStringLiteral("https://kep.example.org/?referrer=Vantrel")));
}

TEST_F(InfoCommandsTest, CommandsStandInTheirMenusWithTheirCaptionsKeysAndHints)
{
    startWithCommands();
    // The caption is compared with its "&" and the hint with the action's status tip. About has an
    // empty hint, and that is checked as well.
    const struct {
        const char *name;
        const char *caption;
        const char *hint;
    } commands[] = {
        {"actionOptions", "&Options...", "View/change language and XML encoding preferences"},
        {"btnSubmit", "Submit", "Submit your KEP file to the download sites"},
        {"actionShowHints", "Show &Hints", "Toggle fly-over hints on or off - hints will always show in status bar"},
        {"actionCheckForUpdate", "Check for &Update...", "Query ORV web site for current version information"},
        {"actionKEPInfo", "KEP &Info...", "Visit KEP home page"},
        {"actionFindExtensions", "&Find Available Extensions...", "Visit KEP Extensions information web page"},
        {"actionNewsgroup", "KEP Support &Newsgroup...", "Go to KEP support newsgroup with your default newsreader"},
        {"actionKEPSites", "KEP &Sites...", "View ORV list of KEP-enabled web sites"},
        {"actionAbout", "&About...", ""},
    };
    for (const auto &c : commands) {
        QAction *action = command(c.name);
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_TRUE(window->actions().isBuilt(action->objectName())) << c.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption)) << c.name;
        // None of the commands in this table has a key of its own, so adding a shortcut to one of
        // them means changing this check.
        EXPECT_TRUE(action->shortcut().isEmpty()) << c.name;
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(c.hint)) << c.name;
        EXPECT_TRUE(action->isEnabled()) << c.name;
    }

    // The menu bar, top to bottom; Print Extension Page joins once extension
    // pages can be printed.
    QStringList file{"&Company Info [&New,&Open...,&Save,S&ave As...]",
                     "&Program Info [&New,&Open...,&Save,S&ave As...]",
                     "&Save All", "|", "&Import KEP file...", "|", "&Verify Entries...", "&Generate KEP File...",
                     "Generate &HTML File...", "&Build"};
    // The expected list follows what the window has built, so the test holds with and without the
    // print command. With it the menu ends "&Build", "|", "P&rint Extension Page...", "|",
    // "E&xit"; without it, "&Build", "|", "E&xit".
    if (window->actions().isBuilt(QStringLiteral("actionPrintExtension")))
        file << QStringLiteral("|") << QStringLiteral("P&rint Extension Page...");
    file << QStringLiteral("|") << QStringLiteral("E&xit");
    QStringList topCaptions;
    for (QAction *top : window->menuBar()->actions())
        topCaptions.append(top->text());
    EXPECT_EQ(topCaptions, QStringList({"&File", "&Edit", "&View", "&Tools", "&Help"}));
    ASSERT_NE(topMenu(QStringLiteral("&File")), nullptr);
    EXPECT_EQ(entries(topMenu(QStringLiteral("&File"))), file);
    ASSERT_NE(topMenu(QStringLiteral("&Edit")), nullptr);
    EXPECT_EQ(entries(topMenu(QStringLiteral("&Edit"))),
              QStringList({"&Undo", "|", "Cu&t", "&Copy", "&Paste", "&Delete", "|", "Select &All"}));
    QMenu *help = topMenu(QStringLiteral("&Help"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(entries(help),
              QStringList({"&Contents", "Show &Hints", "|",
                           "&Online Help and Information [Check for &Update...,KEP &Info...,"
                           "&Find Available Extensions...,KEP Support &Newsgroup...,KEP &Sites...]",
                           "|", "&About..."}));
    QMenu *tools = topMenu(QStringLiteral("&Tools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(entries(tools), QStringList({"&Sign KEP File...", "&Verify KEP Signature...", "|", "Spell &Check...",
                                           "Spell Check &Setup...", "|", "Submit", "|", "&Options..."}));
}

TEST_F(InfoCommandsTest, AboutShowsTheVersionsTheCopyrightAndTheCreditsAsLinks)
{
    const QString credits = path(QStringLiteral("credits.txt"));
    // Each part of this text tests a reading rule. An entry before the first heading is dropped,
    // and so is the unknown heading "Sponsored by". "[graphics BY:]" counts despite its case and
    // colon. An entry is split at its first "=", so the address keeps the ones in "?a=1&b=2". Bo
    // Example has no address.
    writeFile(credits, "# a comment\n"
                       "Stray entry = https://stray.example.org/\n"
                       "[graphics BY:]\nIcon Works = https://icons.example.org/?a=1&b=2\n"
                       "[Published by]\nVantrel Project = https://vantrel.example.org/\n"
                       "[Sponsored by]\nNobody = https://nobody.example.org/\n"
                       "[Maintained by]\nAda Example = https://ada.example.org/\nBo Example\n");
    startWindow();
    TAboutForm about({QStringLiteral("Vantrel"), QStringLiteral("3.1.1.50"), QStringLiteral("3.11"),
                      QStringLiteral("Copyright 2026 A - B - C"), credits},
                     window.get());
    Ui::TAboutForm &f = about.form();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Vantrel"));
    EXPECT_EQ(f.lblProductVersion->text(), QStringLiteral("Vantrel 3.1.1.50"));
    EXPECT_TRUE(f.lblProductVersion->font().bold());
    EXPECT_EQ(f.lblKEPVersion->text(), QStringLiteral("3.11"));
    EXPECT_TRUE(f.lblKEPVersion->font().bold());
    EXPECT_EQ(f.lblCopyright->text(), QStringLiteral("Copyright 2026 A\nB - C")) << "the first \" - \" only";
    EXPECT_EQ(about.palette().color(QPalette::Window), QColor(Qt::white));

    // The five headings in their order, each with its entries in file order.
    EXPECT_EQ(creditRows(about), QStringList({"Published by:|Vantrel Project", "Maintained by:|Ada Example",
                                              "Maintained by:|Bo Example", "Graphics by:|Icon Works"}));
    // The positions follow from the rows just checked: Vantrel Project is row 0, Ada Example 1, Bo
    // Example 2 and Icon Works 3. A change to the credits text has to be carried over to them.
    auto *grid = static_cast<QGridLayout *>(f.pnlCredits->layout());
    auto *link = static_cast<QLabel *>(grid->itemAtPosition(3, 1)->widget());
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    auto *plain = static_cast<QLabel *>(grid->itemAtPosition(2, 1)->widget());
    EXPECT_FALSE(plain->font().underline()) << "an entry without address is no link";

    about.show();
    EXPECT_EQ(about.minimumSize(), about.maximumSize()) << "fixed size";
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(plain, Qt::LeftButton);
    // Both labels were clicked but only the link opened something, and its address arrives with
    // "&" and "=" unchanged.
    EXPECT_EQ(opened, QStringList({"https://icons.example.org/?a=1&b=2"}));

    // Return and Esc both close it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Shown anew for each key, because the key before has closed it.
        about.show();
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible()) << key;
    }

    // Without a credits file there are no credits, and nothing fails.
    TAboutForm bare({QStringLiteral("Vantrel"), QString(), QString(), QString(), path(QStringLiteral("none.txt"))});
    EXPECT_TRUE(creditRows(bare).isEmpty());
}

TEST_F(InfoCommandsTest, AboutCommandShowsTheOwnVersionsCentredOnTheWindow)
{
    startWithCommands();
    // The window has to be on screen for its frame to have a place that the About window can be
    // compared with.
    window->show();
    // The About window is modal, so trigger() below doesn't return while it is open. The timer is
    // set beforehand and fires inside the dialog's own event loop, where it can check and close
    // the window.
    QTimer::singleShot(0, [this] {
        auto *about = qobject_cast<TAboutForm *>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->form().lblProductVersion->text(), QStringLiteral("Vantrel 3.1.1.50"));
        EXPECT_EQ(about->form().lblKEPVersion->text(), QStringLiteral("3.11"));
        EXPECT_EQ(about->form().lblCopyright->text(),
                  QStringLiteral("Copyright \u00a9 2026 Vantrel Project\nAll rights reserved"));
        // The distance adds the horizontal and vertical offsets, which leaves room for rounding: 2
        // and 2 pixels pass, 3 and 2 do not.
        EXPECT_LE((about->frameGeometry().center() - window->frameGeometry().center()).manhattanLength(), 4);
        // Closes the dialog, which lets the trigger() below return.
        about->form().btnOK->click();
    });
    command("actionAbout")->trigger();
    // The command leaves no About window behind among the window's children.
    EXPECT_EQ(window->findChild<TAboutForm *>(), nullptr);
}

} // namespace
