// The preview dock: the KEP text is the bytes Generate writes, the page is
// the filled template and follows no link, F12 and the View menu, and the
// dock's place is kept over a restart.
#include "windowfixture.h"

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

TEST_F(PreviewTest, TheKEPTextIsWhatGenerateWritesForEveryEncodingSetting)
{
    const struct {
        const char *settings;
        const char *programName;
        const char *expectedStart; // of the bytes
    } cases[] = {
        {"EncodeMode=1\nWriteBOM=1\n", "Zo\xC3\xAB Notes", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"},
        {"EncodeMode=1\nWriteBOM=1\n", "Plain Notes", "<?xml version=\"1.0\" ?>"},
        {"EncodeMode=2\nEncodeString=Windows-1252\n", "Zo\xC3\xAB Notes", "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>"},
        {"EncodeMode=0\n", "Zo\xC3\xAB Notes", "<?xml version=\"1.0\" ?>"},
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
        window.reset();
        context.reset();
    }
}

TEST_F(PreviewTest, RefillsAfterThePauseOnlyWhileShownAndWritesNothing)
{
    start();
    fillNames(QStringLiteral("Tide"));
    QTest::qWait(TfrmMain::TypingPauseMs * 3);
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

TEST_F(PreviewTest, ThePageIsTheFilledTemplateAndFollowsNoLink)
{
    writeFile(exeFolder() + QStringLiteral("vantrel.tml"),
              "<h1><!--Program_Info.Program_Name--></h1>\n"
              "<a href=\"http://example.com/a\">web</a> <a href=\"https://example.com/b\">secure</a>\n"
              "<a href=\"file:///etc/passwd\">file</a> <a href=\"mailto:a@example.com\">mail</a>\n"
              "<img src=\"file:///etc/hostname\"><img src=\"http://example.com/i.png\">\n");
    QStringList opened;
    const TdmMain::ShellOpenHook previous =
        TdmMain::SetShellOpenHook([&opened](const QString &target) { opened.append(target); });
    start();
    fillNames(QStringLiteral("<b>Tide</b>"));
    dock().show();
    QTRY_VERIFY_WITH_TIMEOUT(dock().pageHtml().contains(QStringLiteral("<h1>&lt;b&gt;Tide&lt;/b&gt;</h1>")), Settle);

    PreviewPageView *view = dock().pageView();
    for (const char *link : {"http://example.com/a", "https://example.com/b", "file:///etc/passwd",
                             "mailto:a@example.com", "#top"})
        emit view->anchorClicked(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(opened, QStringList({"http://example.com/a", "https://example.com/b"}));
    EXPECT_TRUE(view->source().isEmpty());
    for (const char *resource : {"file:///etc/hostname", "http://example.com/i.png", "style.css"})
        EXPECT_FALSE(view->loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(resource))).isValid());
    TdmMain::SetShellOpenHook(previous);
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
