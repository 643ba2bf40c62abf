// The preview dock: the KEP text is the bytes Generate writes, the page is
// the filled template and follows no link, F12 and the View menu, and the
// dock's place is kept over a restart.
#include "windowfixture.h"

#include "httptestserver.h"
#include "redroutes.h"

#include "app/mainwindow/mainactions.h"
#include "app/docks/previewdock.h"
#include "commands/kepcommands.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

namespace {

constexpr int Settle = 5000;

class PreviewTest : public WindowTest
{
public:
    void start(const QByteArray &defaults = {})
    {
        writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n" + defaults);
        startWindow();
        window->show();
    }
    PreviewDock &dock() const { return window->preview(); }
    void fillNames(const QString &programName)
    {
        pages().Company_Name()->setText(QStringLiteral("Acme"));
        pages().Program_Name()->setText(programName);
    }
};

TEST_F(PreviewTest, ThePreviewIsWhatGenerateWritesForEveryEncodingSetting)
{
    writeFile(exeFolder() + QStringLiteral("vantrel.tml"),
              "<h1><!--Program_Info.Program_Name--></h1>\r\n<p><!--Company_Info.Company_Name--></p>");
    const struct {
        const char *settings;
        const char *programName;
        const char *expectedStart; // of the bytes
        const char *expectedName;  // the name's bytes in the file
    } cases[] = {
        {"EncodeMode=1\nWriteBOM=1\n", "Zo\xC3\xAB Notes", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>",
         "Zo\xC3\xAB Notes"},
        {"EncodeMode=1\nWriteBOM=1\n", "Plain Notes", "<?xml version=\"1.0\" ?>", "Plain Notes"},
        {"EncodeMode=2\nEncodeString=UTF-8\nWriteBOM=1\n", "Zo\xC3\xAB \xE2\x82\xAC Notes",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "Zo\xC3\xAB \xE2\x82\xAC Notes"},
        {"EncodeMode=2\nEncodeString=Windows-1252\n", "Zo\xC3\xAB Notes",
         "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>", "Zo\xEB Notes"},
        // A byte order mark is for UTF-8 only.
        {"EncodeMode=2\nEncodeString=Windows-1252\nWriteBOM=1\n", "Zo\xC3\xAB \xE2\x82\xAC Notes",
         "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>", "Zo\xEB \x80 Notes"},
        {"EncodeMode=0\n", "Zo\xC3\xAB Notes", "<?xml version=\"1.0\" ?>", "Zo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        start(c.settings);
        const QString name = QString::fromUtf8(c.programName);
        fillNames(name);
        dock().tabs()->setCurrentWidget(dock().kepView());
        dock().show();
        QTRY_VERIFY_WITH_TIMEOUT(dock().kepView()->toPlainText().contains(name), Settle);

        const QString target = path(QStringLiteral("out/generated.xml"));
        ASSERT_TRUE(KepCommands(*window).generateKepTo(target, true));
        EXPECT_EQ(dock().kepBytes(), readFile(target));
        EXPECT_TRUE(dock().kepBytes().startsWith(c.expectedStart));
        EXPECT_TRUE(dock().kepBytes().contains(c.expectedName));

        // The page is what Generate HTML writes: its lines, each ended by
        // CR LF, in UTF-16 little-endian after a byte order mark.
        const QString page = path(QStringLiteral("out/generated.htm"));
        dialogs.expectInformation();
        ASSERT_TRUE(KepCommands(*window).generateHtmlTo(page));
        const QByteArray written = readFile(page);
        ASSERT_TRUE(written.startsWith("\xFF\xFE"));
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(written.constData() + 2), (written.size() - 2) / 2),
                  dock().pageHtml() + QStringLiteral("\r\n"));
        EXPECT_TRUE(dock().pageHtml().contains(name.toHtmlEscaped()));
        window.reset();
        context.reset();
    }
}

TEST_F(PreviewTest, RefillsAfterThePauseOnlyWhileShownAndWritesNothing)
{
    start();
    fillNames(QStringLiteral("Tide"));
    ASSERT_TRUE(typingPauseRan());
    EXPECT_TRUE(dock().kepBytes().isEmpty()); // hidden: nothing composed

    const QByteArray settingsBefore = readFile(iniFile);
    dock().tabs()->setCurrentWidget(dock().kepView());
    dock().show();
    EXPECT_TRUE(dock().kepView()->toPlainText().contains(QStringLiteral("<Program_Name>Tide</Program_Name>")));
    // Changes at several places: the view shows exactly the file's lines.
    pages().Program_Name()->setText(QStringLiteral("Tide & Moon"));
    pages().Program_Version()->setText(QStringLiteral("2"));
    QTRY_VERIFY_WITH_TIMEOUT(dock().kepView()->toPlainText().contains(QStringLiteral("Tide &amp; Moon")), Settle);
    pages().Program_Version()->clear();
    QTRY_VERIFY_WITH_TIMEOUT(dock().kepView()->toPlainText().contains(QStringLiteral("<Program_Version />")), Settle);
    EXPECT_EQ(dock().kepView()->toPlainText(),
              QString::fromUtf8(dock().kepBytes()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(readFile(iniFile), settingsBefore);
    const QStringList written = QDir(dataFolder()).entryList(QDir::Files);
    EXPECT_TRUE(written.isEmpty()) << qPrintable(written.join(u' '));
}

TEST_F(PreviewTest, ThePageIsTheFilledTemplateAndLoadsNothing)
{
    // A server of the test's own stands for the web: whatever the page
    // would fetch shows there as a connection.
    const RedRoutes routes(work.path());
    HttpTestServer server([&](const HttpTestServer::Request &request) {
        return request.path.endsWith(".css")
            ? HttpTestServer::response(200, "OK", "p { background-color: #ff0000; }", {"Content-Type: text/css"})
            : HttpTestServer::response(200, "OK", routes.pngBytes, {"Content-Type: image/png"});
    });
    ASSERT_TRUE(server.isListening());
    QString page = QStringLiteral("<h1><!--Program_Info.Program_Name--></h1>\n");
    for (const QString &route : routes.pages())
        page += route + u'\n';
    page += "<link rel=\"stylesheet\" href=\"" + server.url("/style.css") + "\"><img src=\"" + server.url("/i.png")
        + "\"><table background=\"" + server.url("/b.png") + "\"><tr><td>cell</td></tr></table>\n";
    writeFile(exeFolder() + QStringLiteral("vantrel.tml"), page.toUtf8());
    start();
    fillNames(QStringLiteral("<b>Tide</b>"));
    dock().show();
    QTRY_VERIFY_WITH_TIMEOUT(dock().pageHtml().contains(QStringLiteral("<h1>&lt;b&gt;Tide&lt;/b&gt;</h1>")), Settle);

    // The same page in a plain view shows red: the template names what
    // loads, and the preview shows none of it.
    ASSERT_TRUE(RedRoutes::plainViewShowsRed(dock().pageHtml()));
    PreviewPageView *view = dock().pageView();
    view->resize(400, 2000);
    EXPECT_FALSE(RedRoutes::hasRed(view->grab().toImage()));
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(PreviewTest, F12AndTheViewMenuToggleItAndItsPlaceIsKept)
{
    start();
    QAction *command = window->actions().action(QStringLiteral("actionPreview"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::Key_F12));
    QMenu *view = nullptr;
    for (QAction *top : window->menuBar()->actions())
        if (top->text() == QStringLiteral("&View"))
            view = top->menu();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->actions(), QList<QAction *>({command}));

    EXPECT_FALSE(dock().isVisible());
    command->trigger();
    EXPECT_TRUE(dock().isVisible());
    window->updateActions();
    EXPECT_TRUE(command->isChecked());

    window->addDockWidget(Qt::LeftDockWidgetArea, &dock());
    ASSERT_TRUE(window->close());
    window.reset();
    context.reset();

    startWindow();
    window->show();
    EXPECT_TRUE(dock().isVisible());
    EXPECT_EQ(window->dockWidgetArea(&dock()), Qt::LeftDockWidgetArea);
    command = window->actions().action(QStringLiteral("actionPreview"));
    command->trigger();
    EXPECT_FALSE(dock().isVisible());
}

} // namespace
