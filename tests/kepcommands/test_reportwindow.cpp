// The report window: what it loads (nothing), links, keys, placement.
#include "installedfonts.h"
#include "redroutes.h"
#include "app/viewers/reportwindow.h"

#include "core/dmmain.h"
#include "core/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test its own settings file in a temporary folder and collects the targets handed to
// the desktop in opened. The windows are held by QPointer because a closed one deletes itself,
// which turns its entry null.
class ReportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        context = std::make_unique<TdmMain>(temp.filePath("vantrel.ini"), temp.path());
        // The hook captures this fixture, so TearDown must put the previous one back before the
        // fixture goes.
        previousHook = TdmMain::SetShellOpenHook([this](const QString &target) { opened.append(target); });
    }
    void TearDown() override
    {
        for (ReportWindow *window : std::as_const(windows))
            if (window)
                window->close();
        // The deletions are carried out here, while the context still exists; after the reset
        // below the windows would outlive it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TdmMain::SetShellOpenHook(previousHook);
        context.reset();
    }

    ReportWindow *show(const QString &html)
    {
        ReportWindow *window = ShowReport(html);
        windows.append(window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    /// The middle of the first character of the link with that target, in
    /// the view's viewport.
    static QPoint linkPoint(ReportWindow *window, const QString &href)
    {
        // A link is found by its exact href as written in the HTML, fragment by fragment.
        QTextDocument *document = window->viewer()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().anchorHref() == href) {
                    QTextCursor cursor(document);
                    // The cursor goes behind the first character: for a link at position 0 it
                    // stands at 1. Its left edge is then that character's right edge, and three
                    // pixels back lies inside the character.
                    cursor.setPosition(fragment.position() + 1);
                    const QRect rect = window->viewer()->cursorRect(cursor);
                    return QPoint(rect.left() - 3, rect.center().y());
                }
            }
        }
        ADD_FAILURE() << "no link to " << href.toStdString();
        return {};
    }

    static void click(ReportWindow *window, const QString &href)
    {
        // The point is in viewport coordinates, so the link must be scrolled into view. The links
        // clicked here are near the top, where the text cursor starts.
        window->viewer()->ensureCursorVisible();
        QTest::mouseClick(window->viewer()->viewport(), Qt::LeftButton, {}, linkPoint(window, href));
    }

    QTemporaryDir temp;
    std::unique_ptr<TdmMain> context;
    TdmMain::ShellOpenHook previousHook;
    QStringList opened;
    QList<QPointer<ReportWindow>> windows;
};

QString longReport()
{
    // The three links come first and 200 paragraphs follow, which push the summary anchor out of
    // view, so a jump to it must move the scroll bar.
    QString html = QStringLiteral("<a href=\"#summary\">Summary</a><br><a href=\"https://kep.example.org/a b\">web</a>"
                                  "<br><a href=\"file:///etc/passwd\">file</a><br>");
    for (int i = 0; i < 200; ++i)
        html += QStringLiteral("<p>line %1</p>").arg(i);
    return html + QStringLiteral("<a name=\"summary\"></a><h3>Summary</h3>");
}

} // namespace

TEST_F(ReportWindowTest, LoadsNoImageStyleSheetOrFile)
{
    const RedRoutes routes(temp.path());
    int loadedByPlainView = 0;
    for (const QString &html : routes.pages()) {
        SCOPED_TRACE(html.left(120).toStdString());
        // The same page in a plain view shows red: the fixture can tell.
        if (!RedRoutes::plainViewShowsRed(html))
            continue; // this way does not load in this toolkit version either
        ++loadedByPlainView;

        ReportWindow *window = show(html);
        EXPECT_FALSE(RedRoutes::hasRed(window->grab().toImage()));
        // An empty view would have no red either, so the text must have arrived too.
        EXPECT_FALSE(window->viewer()->toPlainText().isEmpty());
        window->close();
    }
    // Most ways load in a plain view, so the check above means something.
    EXPECT_GE(loadedByPlainView, 5);
}

TEST_F(ReportWindowTest, LinksJumpWithinOrReachTheDesktopOnlyWhenSafe)
{
    ReportWindow *window = show(longReport());
    QScrollBar *bar = window->viewer()->verticalScrollBar();
    // The view must start at the top, or a value above zero later would not prove the jump.
    ASSERT_EQ(bar->value(), 0);
    click(window, "https://kep.example.org/a b");
    click(window, "file:///etc/passwd");
    // One entry after two clicks: the web link arrives with its space encoded as %20, and the file
    // link is not passed on.
    EXPECT_EQ(opened, QStringList({"https://kep.example.org/a%20b"}));
    click(window, "#summary");
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(ReportWindowTest, HoverShowsTheTargetInTheStatusBar)
{
    ReportWindow *window = show(longReport());
    QTest::mouseMove(window->viewer()->viewport(), linkPoint(window, "https://kep.example.org/a b"));
    EXPECT_EQ(window->statusBar()->currentMessage(), "https://kep.example.org/a b");
    // This point is away from the short links in the first lines, so the message must clear.
    QTest::mouseMove(window->viewer()->viewport(), QPoint(300, 400));
    EXPECT_EQ(window->statusBar()->currentMessage(), "");
}

TEST_F(ReportWindowTest, WindowKeysSelectCopyAndPrint)
{
    ReportWindow *window = show(longReport());
    window->viewer()->setFocus();
    QTest::keyClick(window->viewer(), Qt::Key_A, Qt::ControlModifier);
    // Lengths are compared, not texts: a selection separates paragraphs with U+2029 where the
    // plain text has a newline, one character each.
    EXPECT_EQ(window->viewer()->textCursor().selectedText().size(), window->viewer()->toPlainText().size());
    QApplication::clipboard()->clear();
    QTest::keyClick(window->viewer(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("line 199"));

    const QString pdf = temp.filePath("report.pdf");
    int setups = 0;
    // The callback stands in for the print setup and sends the output to a PDF file. It refers to
    // local variables, so the previous setup is put back as soon as the key has been handled.
    const auto previous = ReportWindow::setPrintSetup([&](QPrinter &printer, QWidget *) {
        ++setups;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::keyClick(window->viewer(), Qt::Key_P, Qt::ControlModifier);
    ReportWindow::setPrintSetup(previous);
    EXPECT_EQ(setups, 1);
    // A file that was never written has size 0 and fails here as well.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // Other keys reach the view.
    QScrollBar *bar = window->viewer()->verticalScrollBar();
    const int before = bar->value();
    QTest::keyClick(window->viewer(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), before);
}

TEST_F(ReportWindowTest, SeveralWindowsWithRememberedPlacementAndFont)
{
    NEED_TWO_FONTS();
    ReportWindow *first = show("<p>first</p>");
    EXPECT_EQ(first->windowTitle(), "Vantrel Validation Report");
    // The settings file is new, so no placement is stored yet and the first window shows the
    // default size and font.
    EXPECT_EQ(first->size(), QSize(724, 541));
    EXPECT_EQ(first->viewer()->document()->defaultFont().pointSize(), 9);
    EXPECT_EQ(first->viewer()->document()->defaultFont().family(),
              ReportWindow::displayFontFamily(first->font().family()));

    // The display font counts only with DefaultFont off, and the window opened next must pick it
    // up.
    context->Settings().WriteBoolSetting(Setting::DefaultFont, false);
    context->Settings().WriteStringSetting(Setting::DisplayFont, InstalledFonts::family(0));
    ReportWindow *second = show("<p>second</p>");
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(second->viewer()->document()->defaultFont().family(), InstalledFonts::family(0));

    second->move(40, 50);
    second->resize(600, 400);
    // The plain pointer dangles once the deletion is delivered; the QPointer turns null and shows
    // that the window is really gone.
    const QPointer<ReportWindow> closed = second;
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    // It must open with the size and position the second window had when it was closed, not with
    // the defaults.
    ReportWindow *third = show("<p>third</p>");
    EXPECT_EQ(third->size(), QSize(600, 400));
    EXPECT_EQ(third->pos(), QPoint(40, 50));
    // Without this attribute an open report does not keep the application running after its last
    // main window closes.
    EXPECT_FALSE(third->testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(ReportWindowTest, HeadingsStandOnTheirOwnLines)
{
    // What follows a heading or paragraph after a line break starts a line of its own.
    ReportWindow *window = show("<h3><b>Summary</b></h3>\r\nThis section lists<p>\r\n<p>x</p>\r\n<b>y</b>");
    QStringList blocks;
    for (QTextBlock block = window->viewer()->document()->begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    // Only the presence of each line is checked, so empty blocks between them do no harm; a
    // failure prints all blocks joined by bars.
    EXPECT_TRUE(blocks.contains("Summary")) << blocks.join('|').toStdString();
    EXPECT_TRUE(blocks.contains("This section lists")) << blocks.join('|').toStdString();
    EXPECT_TRUE(blocks.contains("y")) << blocks.join('|').toStdString();
}
