// The report window: what it loads (nothing), links, keys, placement.
#include "app/viewers/reportwindow.h"

#include "core/dmmain.h"
#include "core/messages.h"

#include <QApplication>
#include <QBuffer>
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

class ReportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        context = std::make_unique<TdmMain>(temp.filePath("vantrel.ini"), temp.path());
        previousHook = TdmMain::SetShellOpenHook([this](const QString &target) { opened.append(target); });
    }
    void TearDown() override
    {
        for (ReportWindow *window : std::as_const(windows))
            if (window)
                window->close();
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
        QTextDocument *document = window->viewer()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().anchorHref() == href) {
                    QTextCursor cursor(document);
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
    QString html = QStringLiteral("<a href=\"#summary\">Summary</a><br><a href=\"https://kep.example.org/a b\">web</a>"
                                  "<br><a href=\"file:///etc/passwd\">file</a><br>");
    for (int i = 0; i < 200; ++i)
        html += QStringLiteral("<p>line %1</p>").arg(i);
    return html + QStringLiteral("<a name=\"summary\"></a><h3>Summary</h3>");
}

bool hasRed(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

} // namespace

TEST_F(ReportWindowTest, LoadsNoImageStyleSheetOrFile)
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = temp.filePath("red.png");
    ASSERT_TRUE(red.save(png));
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    red.save(&buffer, "PNG");
    int loadedByPlainView = 0;
    {
        QFile css(temp.filePath("red.css"));
        ASSERT_TRUE(css.open(QIODevice::WriteOnly));
        css.write("p { background-color: #ff0000; color: #ff0000; }");
    }
    const QString cssUrl = QUrl::fromLocalFile(temp.filePath("red.css")).toString();
    const QString fileUrl = QUrl::fromLocalFile(png).toString();
    const QString dataUrl = "data:image/png;base64," + QString::fromLatin1(pngBytes.toBase64());
    const QString ways[] = {
        "<html><head><link rel=\"stylesheet\" href=\"" + cssUrl + "\"></head><body><p>text</p></body></html>",
        "<style>@import url(\"" + cssUrl + "\");</style><p>text</p>",
        "<p>text</p><img src=\"" + png + "\" width=40 height=40>",
        "<p>text</p><img src=\"" + png + "\">",
        "<p>text</p><img src=\"" + fileUrl + "\">",
        "<p>text</p><img src=\"" + dataUrl + "\">",
        "<table background=\"" + png + "\" width=\"200\" height=\"60\"><tr><td>cell</td></tr></table>",
        "<body background=\"" + fileUrl + "\"><p>text</p></body>",
    };
    for (const QString &html : ways) {
        SCOPED_TRACE(html.left(120).toStdString());
        // The same page in a plain view shows red: the fixture can tell.
        QTextBrowser plain;
        plain.resize(400, 300);
        plain.setHtml(html);
        plain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
        if (!hasRed(plain.grab().toImage()))
            continue; // this way does not load in this toolkit version either
        ++loadedByPlainView;

        ReportWindow *window = show(html);
        EXPECT_FALSE(hasRed(window->grab().toImage()));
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
    ASSERT_EQ(bar->value(), 0);
    click(window, "https://kep.example.org/a b");
    click(window, "file:///etc/passwd");
    EXPECT_EQ(opened, QStringList({"https://kep.example.org/a%20b"}));
    click(window, "#summary");
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(opened.size(), 1);

    struct Case { const char *target; bool opens; };
    const Case cases[] = {
        {"http://kep.example.org/", true}, {"HTTPS://kep.example.org/x", true}, {"ftp://files.example.org/a", true},
        {"mailto:ada@example.org", true},  {"file:///etc/passwd", false},        {"/usr/bin/xterm", false},
        {"vantrel.desktop", false},        {"javascript:alert(1)", false},        {"data:text/html,x", false},
        {"smb://host/share", false},       {"http:relative", false},              {"mailto:", false},
        {"#anchor", false},                {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportWindow::isOpenableLink(QUrl(QString::fromLatin1(c.target))), c.opens) << c.target;
}

TEST_F(ReportWindowTest, HoverShowsTheTargetInTheStatusBar)
{
    ReportWindow *window = show(longReport());
    QTest::mouseMove(window->viewer()->viewport(), linkPoint(window, "https://kep.example.org/a b"));
    EXPECT_EQ(window->statusBar()->currentMessage(), "https://kep.example.org/a b");
    QTest::mouseMove(window->viewer()->viewport(), QPoint(300, 400));
    EXPECT_EQ(window->statusBar()->currentMessage(), "");
}

TEST_F(ReportWindowTest, WindowKeysSelectCopyAndPrint)
{
    ReportWindow *window = show(longReport());
    window->viewer()->setFocus();
    QTest::keyClick(window->viewer(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->viewer()->textCursor().selectedText().size(), window->viewer()->toPlainText().size());
    QApplication::clipboard()->clear();
    QTest::keyClick(window->viewer(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("line 199"));

    const QString pdf = temp.filePath("report.pdf");
    int setups = 0;
    const auto previous = ReportWindow::setPrintSetup([&](QPrinter &printer, QWidget *) {
        ++setups;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::keyClick(window->viewer(), Qt::Key_P, Qt::ControlModifier);
    ReportWindow::setPrintSetup(previous);
    EXPECT_EQ(setups, 1);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // Other keys reach the view.
    QScrollBar *bar = window->viewer()->verticalScrollBar();
    const int before = bar->value();
    QTest::keyClick(window->viewer(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), before);
}

TEST_F(ReportWindowTest, SeveralWindowsWithRememberedPlacementAndFont)
{
    ReportWindow *first = show("<p>first</p>");
    EXPECT_EQ(first->windowTitle(), "Vantrel Validation Report");
    EXPECT_EQ(first->size(), QSize(724, 541));
    EXPECT_EQ(first->viewer()->document()->defaultFont().pointSize(), 9);
    EXPECT_EQ(first->viewer()->document()->defaultFont().family(),
              ReportWindow::displayFontFamily(first->font().family()));

    context->Settings().WriteBoolSetting(Setting::DefaultFont, false);
    context->Settings().WriteStringSetting(Setting::DisplayFont, "DejaVu Serif");
    ReportWindow *second = show("<p>second</p>");
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(second->viewer()->document()->defaultFont().family(), "DejaVu Serif");

    second->move(40, 50);
    second->resize(600, 400);
    const QPointer<ReportWindow> closed = second;
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    ReportWindow *third = show("<p>third</p>");
    EXPECT_EQ(third->size(), QSize(600, 400));
    EXPECT_EQ(third->pos(), QPoint(40, 50));
    EXPECT_FALSE(third->testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(ReportWindowTest, HeadingsStandOnTheirOwnLines)
{
    // What follows a heading or paragraph after a line break starts a line of its own.
    ReportWindow *window = show("<h3><b>Summary</b></h3>\r\nThis section lists<p>\r\n<p>x</p>\r\n<b>y</b>");
    QStringList blocks;
    for (QTextBlock block = window->viewer()->document()->begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    EXPECT_TRUE(blocks.contains("Summary")) << blocks.join('|').toStdString();
    EXPECT_TRUE(blocks.contains("This section lists")) << blocks.join('|').toStdString();
    EXPECT_TRUE(blocks.contains("y")) << blocks.join('|').toStdString();
}
