// The help window: Help: Contents shows the manual at its beginning with its
// headings as contents, moves within it with back and forward, finds text,
// hands only web links to the desktop and loads nothing from outside its
// folder. And the shipped manual itself: every picture and every link
// inside it is there.
#include "windowfixture.h"

#include "redroutes.h"

#include "app/viewers/helpwindow.h"
#include "app/mainwindow/mainactions.h"
#include "app/startup.h"
#include "app/mainwindow/toolcommands.h"
#include "core/messages.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// Headings of three levels, a level skipped, links of every kind and pictures
// inside and outside the folder.
const char *const Manual = R"(<html><head><title>Tide Clock Help</title></head><body>
<h1><a name="top">Tide Clock</a></h1>
<p>Start here. <a href="#pages">The pages</a>. <a href="https://quillon.example/kep">KEP site</a>.
<a href="ftp://files.quillon.example/x">ftp</a> <a href="mailto:a@quillon.example">mail</a>
<a href="file:///etc/hostname">file</a> <a href="../outside.html">outside</a></p>
<p><img src="help/shot.png"></p>
<h2><a name="pages">The pages</a></h2>
<p>The moon and the harbour.</p>
<h3><a name="company">Company page</a></h3>
<p>Harbour master.</p>
<h2><a name="files">Files</a></h2>
<h4><a name="deep">Too deep for the contents</a></h4>
<p>Last words.</p>
</body></html>)";

class HelpWindowTest : public WindowTest
{
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        startWindow();
        Startup::installSubsystemCommands(*window);
        // The hook stands in for the desktop: targets are collected in opened and nothing is
        // launched. The call returns the hook that was set before, which TearDown() needs.
        previousShellOpen = TdmMain::SetShellOpenHook([this](const QString &target) { opened.append(target); });
    }

    void TearDown() override
    {
        // The lambda holds a pointer to this fixture, so it must be gone before the fixture is; a
        // hook left behind would write into a destroyed list.
        TdmMain::SetShellOpenHook(previousShellOpen);
        WindowTest::TearDown();
    }

    // Not part of SetUp(), because one test needs the help file to be missing. It has to run
    // before openHelp().
    void writeManual()
    {
        writeFile(context->HelpFile(), Manual);
        QImage shot(4, 3, QImage::Format_RGB32);
        shot.fill(Qt::green);
        QDir().mkpath(exeFolder() + QStringLiteral("help"));
        ASSERT_TRUE(shot.save(exeFolder() + QStringLiteral("help/shot.png")));
        // A real picture, so that refusing it is down to its place and not to a missing file.
        ASSERT_TRUE(shot.save(path(QStringLiteral("outside.png"))));
    }

    // Goes through the menu action like a user and returns the window's HelpWindow child, or null
    // when none was made, so tests assert on the result before using it. A second call sends the
    // command again.
    HelpWindow *openHelp()
    {
        window->actions().action(QStringLiteral("actionHelpContents"))->trigger();
        return window->findChild<HelpWindow *>();
    }

    // Flattens the tree in display order with two spaces for each ancestor: "Company page", below
    // "The pages" below "Tide Clock", comes out with four.
    static QStringList entries(const QTreeWidget *tree)
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
            QString indent;
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
                indent += QStringLiteral("  ");
            texts.append(indent + (*it)->text(0));
        }
        return texts;
    }

    QStringList opened;
    TdmMain::ShellOpenHook previousShellOpen;
};

TEST_F(HelpWindowTest, ContentsCommandWithoutTheHelpFileSaysWhichFileIsMissing)
{
    QAction *contents = window->actions().action(QStringLiteral("actionHelpContents"));
    ASSERT_TRUE(window->actions().isBuilt(contents->objectName()));
    EXPECT_EQ(contents->shortcut(), QKeySequence(Qt::Key_F1));
    // writeManual() was not called, so the file is missing; the error has to be scripted before
    // the trigger.
    dialogs.expectError(Msg::HelpFileMissing.arg(context->HelpFile()));
    contents->trigger();
}

TEST_F(HelpWindowTest, OpensAtTheBeginningWithTheHeadingsAsContents)
{
    writeManual();
    HelpWindow *help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Tide Clock Help"));
    // The h4 heading is left out, and "Files", an h2 after an h3, returns to the second level.
    EXPECT_EQ(entries(help->contents()),
              (QStringList{QStringLiteral("Tide Clock"), QStringLiteral("  The pages"), QStringLiteral("    Company page"),
                           QStringLiteral("  Files")}));
    EXPECT_EQ(help->contents()->currentItem()->text(0), QStringLiteral("Tide Clock"));

    // A contents entry moves there; Back and Forward go through the history.
    QAction *back = help->findChild<QAction *>(QStringLiteral("actionHelpBack"));
    QAction *forward = help->findChild<QAction *>(QStringLiteral("actionHelpForward"));
    ASSERT_TRUE(back && forward);
    EXPECT_FALSE(back->isEnabled());
    // Without MatchRecursive, findItems() looks at the top level alone, and this entry lies two
    // levels down. value(0) gives null when nothing was found.
    QTreeWidgetItem *company = help->contents()->findItems(QStringLiteral("Company page"), Qt::MatchRecursive).value(0);
    ASSERT_NE(company, nullptr);
    help->showSection(company);
    // The fragment is the anchor's name from the manual, not the heading's text.
    EXPECT_EQ(help->browser()->source().fragment(), QStringLiteral("company"));
    EXPECT_TRUE(back->isEnabled());
    back->trigger();
    // The starting point has no fragment, so an empty one shows that Back returned to the
    // beginning.
    EXPECT_TRUE(help->browser()->source().fragment().isEmpty());
    EXPECT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_EQ(help->browser()->source().fragment(), QStringLiteral("company"));

    // F1 again: the same window, back at the beginning.
    EXPECT_EQ(openHelp(), help);
    // The last Forward led to "company"; the command has to bring the view back from there.
    EXPECT_EQ(help->browser()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(window->findChildren<HelpWindow *>().size(), 1);
}

TEST_F(HelpWindowTest, FindsTextRoundThePageAndSaysWhenItIsMissing)
{
    writeManual();
    HelpWindow *help = openHelp();
    ASSERT_NE(help, nullptr);
    help->findField()->setText(QStringLiteral("harbour"));
    ASSERT_TRUE(help->findNext());
    // The manual holds the word twice, in "the harbour" and in "Harbour master", so the positions
    // tell the hits apart.
    const int first = help->browser()->textCursor().selectionStart();
    EXPECT_EQ(help->browser()->textCursor().selectedText(), QStringLiteral("harbour"));
    ASSERT_TRUE(help->findNext()); // "Harbour master", case ignored
    const int second = help->browser()->textCursor().selectionStart();
    EXPECT_GT(second, first);
    ASSERT_TRUE(help->findNext()); // round the end to the first again
    EXPECT_EQ(help->browser()->textCursor().selectionStart(), first);
    // Before the first hit there is no other, so the search passes the start, goes on from the end
    // and comes to the last hit, which is the second.
    ASSERT_TRUE(help->findNext(true)); // backwards round the start
    EXPECT_EQ(help->browser()->textCursor().selectionStart(), second);

    help->findField()->setText(QStringLiteral("lighthouse"));
    EXPECT_FALSE(help->findNext());
    EXPECT_EQ(help->statusBar()->currentMessage(), Msg::HelpFindNotFound.arg(QStringLiteral("lighthouse")));
}

// Which links reach the desktop is the table of test_links; here: a link
// inside the manual moves within it, and no link leads the window away.
TEST_F(HelpWindowTest, InsideLinksMoveWithinAndNoLinkLeadsAway)
{
    writeManual();
    HelpWindow *help = openHelp();
    ASSERT_NE(help, nullptr);
    struct Case { const char *href; const char *fragment; };
    const Case cases[] = {
        {"#pages", "pages"},
        {"https://quillon.example/kep", ""},
        {"ftp://files.quillon.example/x", ""},
        {"file:///etc/hostname", ""},
        {"../outside.html", ""},
        {"javascript:alert(1)", ""},
    };
    for (const Case &c : cases) {
        // Each round begins at the top of the manual. Otherwise the fragment "pages" from the
        // first row would still be there in the next, where an empty one is expected.
        help->browser()->setSource(QUrl::fromLocalFile(context->HelpFile()));
        // Emitting the signal stands for a click and also lets hrefs be tried that the manual does
        // not contain, such as the javascript one.
        emit help->browser()->anchorClicked(QUrl(QString::fromUtf8(c.href)));
        EXPECT_EQ(help->browser()->source().fragment(), QString::fromUtf8(c.fragment)) << c.href;
        EXPECT_EQ(help->browser()->source().toLocalFile(), context->HelpFile()) << c.href;
    }
    // One entry for six clicks: the inside link moved without the desktop, and the ftp, file,
    // relative and javascript links were not handed over.
    EXPECT_EQ(opened, QStringList{"https://quillon.example/kep"});
}

TEST_F(HelpWindowTest, LoadsPicturesFromItsOwnFolderOnly)
{
    writeManual();
    // The link's own path lies inside the folder, so a check of the path as written would accept
    // it; the target has to be looked at.
    QFile::link(path(QStringLiteral("outside.png")), exeFolder() + QStringLiteral("help/link.png"));
    HelpWindow *help = openHelp();
    ASSERT_NE(help, nullptr);
    HelpBrowser *browser = help->browser();
    struct Case { const char *src; bool loads; };
    const Case cases[] = {
        {"help/shot.png", true},
        {"../outside.png", false},
        {"help/link.png", false}, // a symbolic link out of the folder
        {"http://quillon.example/shot.png", false},
        {"data:image/png;base64,iVBORw0KGgo=", false},
    };
    for (const Case &c : cases) {
        const QVariant loaded = browser->loadResource(QTextDocument::ImageResource, QUrl(QString::fromUtf8(c.src)));
        EXPECT_EQ(loaded.isValid() && !loaded.isNull(), c.loads) << c.src;
    }
    const QVariant outside = browser->loadResource(QTextDocument::ImageResource,
                                                   QUrl::fromLocalFile(path(QStringLiteral("outside.png"))));
    EXPECT_FALSE(outside.isValid());

    // As shown: a manual whose own picture is green and whose pictures from
    // outside are red. A plain view shows both, the help window the green.
    const RedRoutes red(work.path());
    QFile::link(red.png, exeFolder() + QStringLiteral("help/red-link.png"));
    // Drawn at 40 by 40, the six pictures take 240 pixels of height and, with the spacing, fit the
    // 600-pixel views without scrolling.
    QString manual = QStringLiteral("<html><body><p><img src=\"help/shot.png\" width=40 height=40></p>");
    for (const QString &src : {QStringLiteral("../red.png"), red.png, QUrl::fromLocalFile(red.png).toString(),
                               QStringLiteral("help/red-link.png"),
                               "data:image/png;base64," + QString::fromLatin1(red.pngBytes.toBase64())})
        manual += "<p><img src=\"" + src + "\" width=40 height=40></p>";
    writeFile(context->HelpFile(), (manual + QStringLiteral("</body></html>")).toUtf8());
    // First whether pure green occurs anywhere, then whether red does. Both are needed: a lack of
    // red alone could also mean that no picture was drawn.
    const auto greenAndRed = [](const QImage &image) {
        bool green = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                green = green || image.pixelColor(x, y) == QColor(Qt::green);
        return std::pair{green, RedRoutes::hasRed(image)};
    };
    // A QTextBrowser without the help window's rules serves as the control. If it showed no red,
    // the pictures themselves would be at fault and the missing red in the help window would prove
    // nothing; hence the ASSERT on its image.
    QTextBrowser plain;
    plain.resize(400, 600);
    plain.setSource(QUrl::fromLocalFile(context->HelpFile()));
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    ASSERT_EQ(greenAndRed(plain.grab().toImage()), std::pair(true, true));
    // openHelp() had loaded the earlier manual, so the new text has to be read first; the check
    // for red-link.png makes sure that it is the one on view.
    browser->reload();
    ASSERT_TRUE(browser->toHtml().contains(QStringLiteral("red-link.png")));
    browser->resize(400, 600);
    EXPECT_EQ(greenAndRed(browser->grab().toImage()), std::pair(true, false));
}

// The manual shipped beside the executables.
TEST(ShippedManual, EveryPictureAndEveryInsideLinkIsThere)
{
    const QString folder = QStringLiteral(VANTREL_BIN_DIR "/");
    QFile file(folder + QStringLiteral("vantrel.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    const QString html = QString::fromUtf8(file.readAll());

    QStringList anchors;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html))
        anchors.append(m.captured(1));
    // removeDuplicates() returns how many it took out, so 0 means the names are unique.
    EXPECT_EQ(anchors.removeDuplicates(), 0) << "an anchor name is used twice";

    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(html)) {
        // Null both when the file is missing and when it cannot be decoded.
        const QImage picture(folder + m.captured(1));
        EXPECT_FALSE(picture.isNull()) << qPrintable(m.captured(1));
    }
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html))
        EXPECT_TRUE(anchors.contains(m.captured(1))) << "no anchor " << qPrintable(m.captured(1));
    // Takes the links that begin with a scheme; "#..." has none and was checked above. A mailto:
    // or file: link in the manual would fail here.
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("href=\"([a-z]+):")).globalMatch(html))
        EXPECT_TRUE(m.captured(1) == QLatin1String("https") || m.captured(1) == QLatin1String("http")) << qPrintable(m.captured(0));
}

} // namespace
