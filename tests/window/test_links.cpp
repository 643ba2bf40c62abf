// Which links reach the desktop, in every place that hands one on: an
// extension page, the preview, a validation report, the help window, the
// Web Info link buttons and the update check's download. One table of
// address x place, after the README's "Links".
#include "windowfixture.h"

#include "app/docks/previewdock.h"
#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/extensionviewer.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/mainactions.h"
#include "app/startup.h"
#include "app/viewers/helpwindow.h"
#include "app/viewers/reportwindow.h"
#include "commands/updatecheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPointer>

#include <iterator>

namespace {

class LinksTest : public WindowTest
{
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        home.set("XDG_DATA_HOME", path(QStringLiteral("share")));
        writeFile(path(QStringLiteral("share/Vantrel/extensions/Links.htm")), "<title>Links</title><p>links</p>");
        startWindow();
        Startup::installSubsystemCommands(*window);
        writeFile(context->HelpFile(), "<html><body><h1><a name=\"top\">Help</a></h1></body></html>");
        previousShellOpen = TdmMain::SetShellOpenHook([this](const QString &target) { opened.append(target); });
    }

    void TearDown() override
    {
        if (report)
            report->close();
        TdmMain::SetShellOpenHook(previousShellOpen);
        WindowTest::TearDown();
    }

    /// What the place handed to the desktop for the link.
    QStringList follow(const char *place, const QString &link)
    {
        opened.clear();
        const QUrl url(link.trimmed());
        const QByteArray where(place);
        if (where == "extension page") {
            emit window->extensionPages().page(QStringLiteral("Links"))->Viewer()->anchorClicked(url);
        } else if (where == "preview") {
            emit window->preview().pageView()->anchorClicked(url);
        } else if (where == "report") {
            if (!report)
                report = ShowReport(QStringLiteral("<p>report</p>"));
            emit report->viewer()->anchorClicked(url);
        } else if (where == "help") {
            if (!help) {
                window->actions().action(QStringLiteral("actionHelpContents"))->trigger();
                help = window->findChild<HelpWindow *>();
            }
            EXPECT_NE(help, nullptr);
            if (help)
                emit help->browser()->anchorClicked(url);
        } else if (where == "link button") {
            field<QLineEdit>(QStringLiteral("Application_Info_URL"))->setText(link);
            field<QAbstractButton>(QStringLiteral("btnAppInfoCheckURL"))->click();
        } else if (where == "download") {
            if (UpdateCheck::IsDownloadAddress(link))
                opened.append(link.trimmed());
        } else {
            ADD_FAILURE() << "no place " << place;
        }
        return opened;
    }

    QStringList opened;
    TdmMain::ShellOpenHook previousShellOpen;
    QPointer<ReportWindow> report;
    QPointer<HelpWindow> help;
};

} // namespace

TEST_F(LinksTest, OnlyTheAddressesEachPlaceTakesReachTheDesktop)
{
    const char *const places[] = {"extension page", "preview", "report", "help", "link button", "download"};
    struct Row
    {
        const char *link;
        bool opens[6]; // in the order of places
    };
    // Web and mail addresses leave the pages anyone writes (extension pages,
    // reports); the preview and the help window hand on web pages only; the
    // link buttons take ftp too, the update check web pages only.
    const Row rows[] = {
        {"http://quillon.example/tide", {true, true, true, true, true, true}},
        {"HTTPS://Quillon.example/Tide?x=1&y=2", {true, true, true, true, true, true}},
        {"  https://quillon.example/  ", {true, true, true, true, true, true}},
        {"ftp://files.quillon.example/tide.zip", {true, false, true, false, true, false}},
        {"mailto:support@quillon.example", {true, false, true, false, false, false}},
        {"mailto:", {}},
        {"http://", {}},
        {"http:relative", {}},
        {"www.quillon.example", {}},
        {"", {}},
        {"#top", {}},
        {"file:///etc/passwd", {}},
        {"/home/author/tide.html", {}},
        {"/usr/bin/xterm", {}},
        {"../outside.html", {}},
        {"vantrel.desktop", {}},
        {"javascript:alert(1)", {}},
        {"data:text/html,x", {}},
        {"smb://host/share", {}},
        {"news:comp.software.kep", {}},
    };
    for (const Row &row : rows) {
        for (size_t i = 0; i < std::size(places); ++i) {
            const QStringList handed = follow(places[i], QString::fromUtf8(row.link));
            EXPECT_EQ(handed.size(), row.opens[i] ? 1 : 0)
                << places[i] << ": \"" << row.link << "\" gave " << qPrintable(handed.join(u' '));
        }
    }
}
