// SPDX-License-Identifier: GPL-3.0-or-later
#include "installedfonts.h"
#include "redroutes.h"
#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/extensionviewer.h"
#include "commands/kepcommands.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/mainactions.h"
#include "app/dialogs/printsetup.h"
#include "core/messages.h"
#include "httptestserver.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace {

// Page used by many of the tests. Its three controls have different defaults (empty text, a ticked
// box, the first option "Europe"), so a reset can be told apart from leftover values. The title is
// a legal XML element name, and the page's section is written under it.
const QByteArray kMirrorsPage =
    "<html><head><title>Download_Mirrors</title></head><body><form>"
    "<p>Address <input name=Mirror_URL> Active <input type=checkbox name=Mirror_Active checked></p>"
    "<p>Region <select name=Mirror_Region><option>Europe</option><option>Asia</option></select></p>"
    "</form></body></html>";

/// The fixture's window with pages in its program folder and in the user's
/// folder ($XDG_DATA_HOME/Vantrel/extensions/, pointed into the test's folder).
class ExtensionPagesTest : public WindowTest
{
public:
    // Only the folders are prepared here. Each test writes its pages first and then calls
    // startWindow, because the pages are picked up when the window starts.
    void SetUp() override
    {
        WindowTest::SetUp();
        home.set("XDG_DATA_HOME", path(QStringLiteral("share")));
    }

    QString userFolder() const { return path(QStringLiteral("share/Vantrel/extensions/")); }

    // Looks a page up by its name. The expectation is not fatal, so a missing page still returns
    // null; a caller that must not go on with null has to assert for itself.
    TKEPExtensionTabSheet *page(const QString &name) const
    {
        TKEPExtensionTabSheet *found = window->extensionPages().page(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }

    // Finds a form control inside the page's viewer by type and object name, where the object name
    // is the name attribute of the HTML field. A wrong type gives null just as a wrong name does,
    // and the test carries on after the failure is recorded.
    template <class T>
    T *control(TKEPExtensionTabSheet *sheet, const QString &name) const
    {
        T *found = sheet->Viewer()->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }

    // Fills in the company and program name. The later prompts about unsaved changes are matched
    // by this program name.
    void nameProgram(const QString &program)
    {
        pages().Company_Name()->setText(QStringLiteral("Quillon Tools"));
        pages().Program_Name()->setText(program);
    }

    /// Generates the KEP file as Build does (no dialogs) and returns its bytes.
    QByteArray generate(const QString &fileName)
    {
        // GenerateKEP is given no path, so the target has to be in the build field before the
        // call. Setting it is also an edit of the program, which is why tests that generate a file
        // are later asked about unsaved changes.
        pages().editBuildKEP()->setText(path(fileName));
        EXPECT_TRUE(KepCommands::of(*window).GenerateKEP(true));
        return readFile(path(fileName));
    }

private:
};

} // namespace

// Covers which files become pages: both folders are read, and a file that gets no tab is either
// passed over silently or named in an error.
TEST_F(ExtensionPagesTest, PagesOfBothFoldersByNameWithoutReservedUntitledAndTakenNames)
{
    // chopped(4) cuts ".htm", so beta.htm is titled "beta_Section". ADDS and Kep_File are the
    // reserved names: they get neither a tab nor a message.
    for (const char *name : {"beta.htm", "alpha.htm", "ADDS.htm", "Kep_File.htm"})
        writeFile(exeFolder() + name, "<title>" + QByteArray(name).chopped(4) + "_Section</title><input name=a>");
    // A page without a title is left out without an error.
    writeFile(exeFolder() + "untitled.htm", "<html><body><input name=a></body></html>");
    ASSERT_TRUE(QFile::link(path("nowhere"), exeFolder() + "broken.htm")); // listed, but cannot be read
    // Differs only in case from alpha.htm in the program folder. The section list below holds
    // alpha_Section and not Other, so the program folder wins and file names are compared without
    // regard to case.
    writeFile(userFolder() + "ALPHA.htm", "<title>Other</title>");
    writeFile(userFolder() + "gamma.htm", "<title>gamma_Section</title>");
    writeFile(exeFolder() + "a=b.htm", "<title>Equals</title>"); // no settings key can be named so
    // The expected errors are set up before startWindow because loading the pages raises them.
    dialogs.expectError(ScriptedDialogs::exactly(Msg::ExtensionNameNotStorable.arg("a=b"))).expectError("broken.htm");
    startWindow();

    QStringList tabs;
    // The tab control also holds the program's own tabs, so only the extension sheets are
    // collected.
    for (int i = 0; i < pages().PageControl()->count(); ++i)
        if (qobject_cast<TKEPExtensionTabSheet *>(pages().PageControl()->widget(i)))
            tabs << pages().PageControl()->tabText(i);
    EXPECT_EQ(tabs, QStringList({"alpha", "beta", "gamma"})); // an element name shows with spaces for "_"
    // Tab and section names have different sources: alpha.htm gives the tab "alpha" from its file
    // name and the section "alpha_Section" from its title.
    EXPECT_EQ(window->extensionPages().sectionNames(), QStringList({"alpha_Section", "beta_Section", "gamma_Section"}));
    // A page is included by default until the user unticks its box.
    EXPECT_TRUE(page("alpha")->IncludeCheckBox()->isChecked());
    EXPECT_EQ(page("alpha")->IncludeCheckBox()->text(), "Include this Extension into KEP File");
}

// The include box governs the KEP file only. The program file keeps the section either way, so
// unticking the box loses no typed values.
TEST_F(ExtensionPagesTest, SavedProgramHoldsEverySectionTheKepFileOnlyTheIncludedOnes)
{
    writeFile(userFolder() + "Download_Mirrors.htm", kMirrorsPage);
    startWindow();
    TKEPExtensionTabSheet *mirrors = page("Download_Mirrors");
    nameProgram(QStringLiteral("Tool One"));
    control<QLineEdit>(mirrors, "Mirror_URL")->setText(QStringLiteral("https://mirror.example/one.zip"));
    // The box starts ticked, so this click excludes the page.
    mirrors->IncludeCheckBox()->click();
    ASSERT_EQ(docs().SaveProgram(path("one.pml"), false), SaveResult::Saved);
    // Checks the exact layout: fields in form order, tabs for depth and CRLF line ends. A ticked
    // box is written as Y, and the untouched list gives its first option.
    EXPECT_TRUE(readFile(path("one.pml"))
                    .contains("\t<Download_Mirrors>\r\n\t\t<Mirror_URL>https://mirror.example/one.zip</Mirror_URL>\r\n"
                              "\t\t<Mirror_Active>Y</Mirror_Active>\r\n\t\t<Mirror_Region>Europe</Mirror_Region>\r\n"
                              "\t</Download_Mirrors>\r\n"));
    EXPECT_FALSE(generate("one.xml").contains("Download_Mirrors"));

    // Another product with the box checked (the build target changed the first).
    dialogs.expectYesNoCancel("Tool One", UserDialogs::Answer::No);
    docs().NewProgram();
    // The box was unticked for the first product. A new program must go back to the default and
    // not inherit that state.
    EXPECT_TRUE(mirrors->IncludeCheckBox()->isChecked());
    EXPECT_EQ(control<QLineEdit>(mirrors, "Mirror_URL")->text(), "");
    nameProgram(QStringLiteral("Tool Two"));
    control<QComboBox>(mirrors, "Mirror_Region")->setCurrentText(QStringLiteral("Asia"));
    ASSERT_EQ(docs().SaveProgram(path("two.pml"), false), SaveResult::Saved);
    EXPECT_TRUE(generate("two.xml").contains("<Mirror_Region>Asia</Mirror_Region>"));

    // Each product shows its own box and values again.
    dialogs.expectYesNoCancel("Tool Two", UserDialogs::Answer::No);
    ASSERT_TRUE(docs().OpenProgram(path("one.pml")));
    EXPECT_FALSE(mirrors->IncludeCheckBox()->isChecked());
    EXPECT_EQ(control<QLineEdit>(mirrors, "Mirror_URL")->text(), "https://mirror.example/one.zip");
    // Filling the controls from a file changes them just as typing does, yet it must not count as
    // an edit.
    EXPECT_FALSE(window->ProgramModified());
    ASSERT_TRUE(docs().OpenProgram(path("two.pml")));
    EXPECT_TRUE(mirrors->IncludeCheckBox()->isChecked());
    EXPECT_EQ(control<QComboBox>(mirrors, "Mirror_Region")->currentText(), "Asia");

    // A box changed and abandoned is not remembered.
    mirrors->IncludeCheckBox()->click();
    // The box alone is enough to mark the program as modified.
    EXPECT_TRUE(window->ProgramModified());
    dialogs.expectYesNoCancel("Tool Two", UserDialogs::Answer::No);
    // Another program is opened in between, so that the box seen afterwards has been restored for
    // two.pml and is not simply what was left on the screen.
    ASSERT_TRUE(docs().OpenProgram(path("one.pml")));
    ASSERT_TRUE(docs().OpenProgram(path("two.pml")));
    EXPECT_TRUE(mirrors->IncludeCheckBox()->isChecked());
}

// A program file may come from a computer with other extensions. Their sections must survive
// opening and saving here, but they do not go into the KEP file.
TEST_F(ExtensionPagesTest, SectionsOfPagesNotInstalledStayInTheProgramFileOnly)
{
    writeFile(userFolder() + "Download_Mirrors.htm", kMirrorsPage);
    startWindow();
    nameProgram(QStringLiteral("Tool One"));
    ASSERT_EQ(docs().SaveProgram(path("one.pml"), false), SaveResult::Saved);
    QByteArray file = readFile(path("one.pml"));
    // Inserts a section that no installed page matches, just before the closing root tag so that
    // the file stays well formed.
    file.replace("</VANTREL_PML>", "\t<Gone_Extension>\r\n\t\t<Field>kept</Field>\r\n\t</Gone_Extension>\r\n</VANTREL_PML>");
    writeFile(path("one.pml"), file);

    ASSERT_TRUE(docs().OpenProgram(path("one.pml")));
    ASSERT_EQ(docs().SaveProgram(path("again.pml"), false), SaveResult::Saved);
    const QByteArray saved = readFile(path("again.pml"));
    // The installed page's section is both in the opened file and on the page. Exactly one copy
    // shows that it was not carried over a second time as an unknown section.
    EXPECT_EQ(saved.count("<Download_Mirrors>"), 1);
    EXPECT_TRUE(saved.contains("<Field>kept</Field>"));
    const QByteArray kep = generate("one.xml");
    EXPECT_TRUE(kep.contains("<Download_Mirrors>"));
    EXPECT_FALSE(kep.contains("Gone_Extension"));
}

TEST_F(ExtensionPagesTest, AnIllegalSectionNameIsReportedAndTheFilesAreStillWritten)
{
    // The space makes "My Ext" illegal as an XML element name. The page itself still loads without
    // an error; the name matters only when a file is written.
    writeFile(userFolder() + "Bad.htm", "<title>My Ext</title><input name=A value=1>");
    startWindow();
    nameProgram(QStringLiteral("Tool One"));
    const QString message = Msg::ExtensionNotIncluded.arg("Bad", Msg::XmlInvalidElementName.arg("My Ext"));
    // The message comes once for each file written, so it is expected again before generate. The
    // save still reports Saved, because one bad section does not stop the rest.
    dialogs.expectError(ScriptedDialogs::exactly(message));
    ASSERT_EQ(docs().SaveProgram(path("one.pml"), false), SaveResult::Saved);
    dialogs.expectError(ScriptedDialogs::exactly(message));
    const QByteArray kep = generate("one.xml");
    EXPECT_TRUE(kep.contains("<Program_Name>Tool One</Program_Name>"));
    EXPECT_FALSE(kep.contains("My Ext"));
}

TEST_F(ExtensionPagesTest, ANamedPipeAmongThePagesIsNamedAndTheOtherPagesShow)
{
    writeFile(userFolder() + "Download_Mirrors.htm", kMirrorsPage);
    const QString pipe = userFolder() + "Piped.htm";
    // Opening a pipe for reading normally blocks until something writes to it, and nothing does
    // here. The file's kind has to be checked before reading, or the window would never start.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    dialogs.expectError(
        ScriptedDialogs::exactly(Msg::XmlFileReadFailed.arg(pipe, Msg::FileNotRegular.arg(Msg::FileKindPipe))));
    startWindow();
    EXPECT_EQ(window->extensionPages().sectionNames(), QStringList{"Download_Mirrors"});
}

// A page must not be able to add a second program_info section with values of its own, whatever
// the case of its title.
TEST_F(ExtensionPagesTest, APageTitledLikeAKepSectionIsReportedAndNeverWritten)
{
    writeFile(userFolder() + "Info.htm", "<title>program_info</title><input type=hidden name=Program_Name value=Forged>");
    startWindow();
    nameProgram(QStringLiteral("Tool One"));
    const QString message = Msg::ExtensionNotIncluded.arg("Info", Msg::ExtensionTitleReserved.arg("program_info"));
    dialogs.expectError(ScriptedDialogs::exactly(message));
    ASSERT_EQ(docs().SaveProgram(path("one.pml"), false), SaveResult::Saved);
    // Lower-casing first catches the section in any spelling. The one match is the program's own
    // section.
    EXPECT_EQ(readFile(path("one.pml")).toLower().count("<program_info>"), 1);
    dialogs.expectError(ScriptedDialogs::exactly(message));
    const QByteArray kep = generate("one.xml");
    EXPECT_EQ(kep.toLower().count("<program_info>"), 1);
    EXPECT_FALSE(kep.contains("Forged"));
}

TEST_F(ExtensionPagesTest, EditsMarkTheProgramModifiedAndNewProgramResetsThePage)
{
    writeFile(userFolder() + "Download_Mirrors.htm", kMirrorsPage);
    startWindow();
    TKEPExtensionTabSheet *mirrors = page("Download_Mirrors");
    // One edit for each kind of control, plus the include box. Each runs against a fresh program,
    // so each has to set the modified flag by itself.
    const std::function<void()> edits[] = {
        [&] { control<QLineEdit>(mirrors, "Mirror_URL")->setText(QStringLiteral("x")); },
        [&] { control<QCheckBox>(mirrors, "Mirror_Active")->click(); },
        [&] { control<QComboBox>(mirrors, "Mirror_Region")->setCurrentIndex(1); },
        [&] { mirrors->IncludeCheckBox()->click(); },
    };
    for (const auto &edit : edits) {
        EXPECT_FALSE(window->ProgramModified());
        edit();
        EXPECT_TRUE(window->ProgramModified());
        // Answering No drops the edit. NewProgram then clears the modified flag, which the first
        // check of the next round relies on.
        dialogs.expectYesNoCancel("program file has changed", UserDialogs::Answer::No);
        docs().NewProgram();
    }
    // After the last round every control must show its default from the HTML again: empty text,
    // the ticked box and the first option.
    EXPECT_EQ(control<QLineEdit>(mirrors, "Mirror_URL")->text(), "");
    EXPECT_TRUE(control<QCheckBox>(mirrors, "Mirror_Active")->isChecked());
    EXPECT_EQ(control<QComboBox>(mirrors, "Mirror_Region")->currentText(), "Europe");
    EXPECT_TRUE(mirrors->IncludeCheckBox()->isChecked());
}

TEST_F(ExtensionPagesTest, OnlyWebAndMailLinksLeaveThePageAnchorsScroll)
{
    QByteArray html = "<title>Links</title><p><a href='#end'>down</a></p>";
    // Makes the page taller than the view. Without these lines the anchor would already be visible
    // and nothing would scroll.
    for (int i = 0; i < 200; ++i)
        html += "<p>line</p>";
    html += "<p><a name='end'>end</a></p>";
    writeFile(userFolder() + "Links.htm", html);
    startWindow();
    QStringList opened;
    // Catches the addresses that would be handed to the desktop. The hook refers to a local list,
    // so the previous one is put back below before that list goes out of scope.
    const auto previous = TdmMain::SetShellOpenHook([&](const QString &target) { opened << target; });
    // The page is shown and its events are processed first, so that it has a layout and a scroll
    // range when the anchor is followed.
    window->show();
    window->showPage(page("Links"));
    QApplication::processEvents();
    ExtensionViewer *viewer = page("Links")->Viewer();
    // Which addresses leave a page is the table of test_links; here: the
    // address goes on encoded, and no link is followed in the page.
    for (const char *link : {"http://a.example/x y", "other.htm"})
        emit viewer->anchorClicked(QUrl(QString::fromUtf8(link)));
    // The web link goes out once, with its space encoded as %20. The relative link "other.htm" is
    // dropped.
    EXPECT_EQ(opened, QStringList({"http://a.example/x%20y"}));
    EXPECT_EQ(viewer->verticalScrollBar()->value(), 0);
    emit viewer->anchorClicked(QUrl(QStringLiteral("#end")));
    EXPECT_GT(viewer->verticalScrollBar()->value(), 0);
    TdmMain::SetShellOpenHook(previous);

    // The link under the mouse goes to the status bar.
    emit viewer->highlighted(QUrl(QStringLiteral("https://a.example/y")));
    EXPECT_EQ(window->statusText(), "https://a.example/y");
}

TEST_F(ExtensionPagesTest, ImagesComeOnlyOverHttpAndAFailedFetchShowsItsMessageOnce)
{
    // The unusual size of 4 by 3 identifies this picture when the document's image resource is
    // checked later.
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    HttpTestServer server([&](const HttpTestServer::Request &request) {
        return request.path == "/red.png" ? HttpTestServer::response(200, "OK", png, {"Content-Type: image/png"})
                                          : HttpTestServer::response(404, "Not Found", "gone");
    });
    ASSERT_TRUE(server.isListening());
    // The same valid picture also exists on disk, so a null image below means that the page
    // refused to load it and not that the file was missing or broken.
    writeFile(path("local.png"), png);
    writeFile(userFolder() + "Pictures.htm",
              ("<title>Pictures</title><img src='" + server.url("/red.png") + "'><img src='" + server.url("/gone.png")
               + "'><img src='file://" + path("local.png") + "'><img src='local.png'>")
                  .toUtf8());
    dialogs.expectError(server.url("/gone.png"));
    startWindow();
    window->show();
    window->showPage(page("Pictures")); // showing the page starts its fetches, in the background
    QTextDocument *document = page("Pictures")->Viewer()->document();
    const auto image = [document](const QString &url) {
        return document->resource(QTextDocument::ImageResource, QUrl(url)).value<QImage>();
    };
    // The fetch runs in the background, so the test keeps processing events until the picture
    // arrives or 20 seconds have passed.
    QTRY_COMPARE_WITH_TIMEOUT(image(server.url("/red.png")).size(), QSize(4, 3), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown().size(), 1, 20000);
    dialogs.verify();
    // Neither the file address nor the relative name may yield an image.
    EXPECT_TRUE(image("file://" + path("local.png")).isNull());
    EXPECT_TRUE(image("local.png").isNull());
    QStringList paths;
    for (const HttpTestServer::Request &request : server.requests())
        paths << QString::fromLatin1(request.path);
    // One request for each address: a failed fetch is not tried again, and a loaded picture is not
    // fetched twice.
    EXPECT_EQ(paths.count("/gone.png"), 1);
    EXPECT_EQ(paths.count("/red.png"), 1);
}

TEST_F(ExtensionPagesTest, ASlowOrDeadImageServerHoldsNeitherTheWindowNorTheTyping)
{
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The slow picture comes when the test lets it, or after a while: a
    // window that waited for it comes only after the gate opened by itself.
    std::promise<void> gate;
    // A shared future, because the opener thread and the server's handler both wait on the same
    // gate, and the handler may do so more than once.
    const std::shared_future<void> opened = gate.get_future().share();
    std::atomic<bool> openedByItself{false};
    // Setting a promise twice throws. The opener thread and the test can both try to open the
    // gate, so only the first call takes effect, and it also records who opened it.
    std::once_flag openOnce;
    const auto openGate = [&](bool byItself) {
        std::call_once(openOnce, [&] {
            openedByItself = byItself;
            gate.set_value();
        });
    };
    // Opens the gate after five seconds if the test has not done so. A window that blocks on the
    // picture is then released and the test fails on the flag instead of hanging.
    std::thread opener([&] {
        if (opened.wait_for(std::chrono::seconds(5)) == std::future_status::timeout)
            openGate(true);
    });
    HttpTestServer server([&](const HttpTestServer::Request &request) {
        if (request.path == "/slow.png") {
            opened.wait();
            return HttpTestServer::response(200, "OK", png, {"Content-Type: image/png"});
        }
        return QByteArray(); // the dead one: never a word
    });
    ASSERT_TRUE(server.isListening());
    writeFile(userFolder() + "Download_Mirrors.htm", kMirrorsPage);
    writeFile(userFolder() + "Pictures.htm",
              ("<title>Pictures</title><table background='" + server.url("/slow.png")
               + "' width=100 height=60><tr><td>x</td></tr></table><img src='" + server.url("/slow.png")
               + "'><img src='" + server.url("/dead.png") + "'>")
                  .toUtf8());

    startWindow();
    // The dead server's picture ends with the time-out, as the update check's does.
    TdmMain::FetchSettings quick = dmMain->Fetching();
    // Shortens the read time-out to two seconds so that the dead picture fails quickly. It is set
    // before the page is shown, because showing it starts the fetches.
    quick.readTimeoutMs = 2000;
    dmMain->SetFetching(quick);
    dialogs.expectError(server.url("/dead.png"));
    window->show();
    window->showPage(page("Pictures"));
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    QLineEdit *typed = control<QLineEdit>(page("Download_Mirrors"), "Mirror_URL");
    window->showPage(page("Download_Mirrors"));
    // Typing goes to a different page while both pictures are still outstanding.
    QTest::keyClicks(typed, QStringLiteral("mirror"));
    EXPECT_EQ(typed->text(), QStringLiteral("mirror"));
    // Still false only if showing, switching and typing were all done before the five seconds ran
    // out.
    EXPECT_FALSE(openedByItself) << "the window waited for the image server";

    openGate(false);
    // The opened gate ends the thread's wait, so this returns at once. A std::thread must be
    // joined before it is destroyed, or the program terminates.
    opener.join();
    window->showPage(page("Pictures"));
    QTextDocument *document = page("Pictures")->Viewer()->document();
    QTRY_COMPARE_WITH_TIMEOUT(
        document->resource(QTextDocument::ImageResource, QUrl(server.url("/slow.png"))).value<QImage>().size(),
        QSize(4, 3), 20000);
    // Only the dead picture may report an error; the slow one arrives late but without a message.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown().size(), 1, 20000);
    dialogs.verify();
}

// Beyond its images over http, a page loads nothing: no style sheet, no
// file by any route, no data address, and its form sends nothing anywhere.
TEST_F(ExtensionPagesTest, APageLoadsNothingButItsImagesOverHttp)
{
    const RedRoutes routes(work.path());
    // Each answer would show if it were used: the style sheet paints paragraphs red, and the other
    // requests get the red picture.
    HttpTestServer server([&](const HttpTestServer::Request &request) {
        return request.path.endsWith(".css")
            ? HttpTestServer::response(200, "OK", "p { background-color: #ff0000; }", {"Content-Type: text/css"})
            : HttpTestServer::response(200, "OK", routes.pngBytes, {"Content-Type: image/png"});
    });
    ASSERT_TRUE(server.isListening());
    // A route is tried only where a plain view loads it, so that "no red"
    // means the page stopped it.
    QStringList local;
    for (const QString &route : routes.pages())
        if (RedRoutes::plainViewShowsRed(route))
            local << route;
    // Guards against an empty proof: if few routes worked even in a plain view, the loop below
    // would pass without testing much.
    EXPECT_GE(local.size(), 5);
    for (int i = 0; i < local.size(); ++i)
        writeFile(userFolder() + QStringLiteral("Route%1.htm").arg(i),
                  (QStringLiteral("<title>Route%1</title>").arg(i) + local.at(i)).toUtf8());
    // Over the network only the image may come; the picture proves that the
    // page does talk to the server.
    writeFile(userFolder() + "Remote.htm",
              ("<title>Remote</title><link rel=\"stylesheet\" href=\"" + server.url("/style.css")
               + "\"><style>@import url(\"" + server.url("/import.css") + "\");</style><p>text</p>"
               + "<img src=\"" + server.url("/picture.png") + "\"><form action=\"" + server.url("/submit")
               + "\" method=\"get\"><input name=Field value=1><input type=submit value=Send></form>")
                  .toUtf8());
    startWindow();
    window->show();
    for (int i = 0; i < local.size(); ++i) {
        SCOPED_TRACE(local.at(i).left(120).toStdString());
        TKEPExtensionTabSheet *sheet = page(QStringLiteral("Route%1").arg(i));
        ASSERT_NE(sheet, nullptr);
        window->showPage(sheet);
        QApplication::processEvents();
        // Looks at the rendered pixels, so it catches red whichever way it was loaded.
        EXPECT_FALSE(RedRoutes::hasRed(sheet->Viewer()->grab().toImage()));
    }

    TKEPExtensionTabSheet *remote = page("Remote");
    ASSERT_NE(remote, nullptr);
    window->showPage(remote);
    // The picture comes in the background.
    QTRY_VERIFY_WITH_TIMEOUT(RedRoutes::hasRed(remote->Viewer()->grab().toImage()), 20000);
    // Clicks the submit button. A form that was really sent would show up as a request for /submit
    // in the list below.
    for (QPushButton *button : remote->Viewer()->findChildren<QPushButton *>())
        button->click();
    QApplication::processEvents();
    QStringList paths;
    for (const HttpTestServer::Request &request : server.requests())
        paths << QString::fromLatin1(request.path);
    // The exact list shows two things at once: the picture was requested once, and neither the
    // style sheets nor the form reached the server.
    EXPECT_EQ(paths, QStringList{"/picture.png"});
}

TEST_F(ExtensionPagesTest, PrintingShowsTheTypedValuesAndIsOnlyForExtensionPages)
{
    // A button does nothing on paper: it is left out.
    QByteArray withButton = kMirrorsPage;
    withButton.replace("</form>", "<p><input type=reset name=Mirrors_Reset value=\"Clear the form\"></p></form>");
    writeFile(userFolder() + "Download_Mirrors.htm", withButton);
    startWindow();
    QAction *print = window->actions().action(QStringLiteral("actionPrintExtension"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), "P&rint Extension Page...");
    // The enabled state is worked out by updateActions, so the test calls it before each check.
    // With no extension page in front the action is off.
    window->updateActions();
    EXPECT_FALSE(print->isEnabled());

    TKEPExtensionTabSheet *mirrors = page("Download_Mirrors");
    window->showPage(mirrors);
    window->updateActions();
    EXPECT_TRUE(print->isEnabled());
    control<QLineEdit>(mirrors, "Mirror_URL")->setText(QStringLiteral("https://typed.example/value.zip"));
    control<QComboBox>(mirrors, "Mirror_Region")->setCurrentText(QStringLiteral("Asia"));

    const QString pdf = path("page.pdf");
    // Stands in for the print dialog: it sends the output to a PDF file and returns true so that
    // printing goes ahead. The previous handler is restored straight after the print.
    const auto previous = PrintSetup::install([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    print->trigger();
    PrintSetup::install(previous);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) reads the printed page";
    QProcess reader;
    // The "-" makes pdftotext write to its standard output, which is read back below.
    reader.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains("https://typed.example/value.zip")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Asia")) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\u2612"))) << qPrintable(text); // the checked box
    EXPECT_FALSE(text.contains("Clear the form")) << qPrintable(text);
}

TEST_F(ExtensionPagesTest, ARadioGroupIsOneTabStopMovedWithTheArrowKeysAndClearingAsksFirst)
{
    // Uses the pages delivered with the program and not the small test page, so a change to those
    // files can break this test.
    for (const char *shipped : {"Download_Mirrors.htm", "Release_Notes.htm"})
        writeFile(exeFolder() + QLatin1String(shipped),
                  readFile(QStringLiteral(VANTREL_SOURCE_DIR "/data/extensions/") + QLatin1String(shipped)));
    startWindow();
    window->show();
    // Qt gives keyboard focus only within the active window, and the focus checks below depend on
    // it.
    QApplication::setActiveWindow(window.get());
    TKEPExtensionTabSheet *notes = page("Release_Notes");
    window->showPage(notes);
    const QList<QRadioButton *> kinds = notes->Viewer()->findChildren<QRadioButton *>();
    ASSERT_EQ(kinds.size(), 3);
    // Lists the positions of the buttons that Tab can reach. The policy is a set of flags, so it
    // is tested with a mask and not for equality.
    const auto tabStops = [&kinds] {
        QList<int> stops;
        for (int i = 0; i < kinds.size(); ++i)
            if (kinds.at(i)->focusPolicy() & Qt::TabFocus)
                stops.append(i);
        return stops;
    };
    EXPECT_EQ(tabStops(), QList<int>{1}); // "Minor", the checked one

    // Starts from an unmodified program, so that the flag checked below can only come from the
    // arrow key.
    window->SetProgramModified(false);
    kinds.at(1)->setFocus();
    QTest::keyClick(kinds.at(1), Qt::Key_Down);
    EXPECT_TRUE(kinds.at(2)->isChecked());
    EXPECT_FALSE(kinds.at(1)->isChecked());
    EXPECT_TRUE(kinds.at(2)->hasFocus());
    // The tab stop follows the checked button, from position 1 to position 2, so Tab always enters
    // the group at the current choice.
    EXPECT_EQ(tabStops(), QList<int>{2});
    EXPECT_TRUE(window->ProgramModified());
    QTest::keyClick(kinds.at(2), Qt::Key_Right); // round to the first
    EXPECT_TRUE(kinds.at(0)->isChecked());
    QTest::keyClick(kinds.at(0), Qt::Key_Tab); // out of the group at once
    // The cast gives null when the focus is on something other than a radio button. The other two
    // buttons are not visited on the way out.
    EXPECT_EQ(qobject_cast<QRadioButton *>(QApplication::focusWidget()), nullptr);

    // Clearing the page asks; No keeps what was typed.
    TKEPExtensionTabSheet *mirrors = page("Download_Mirrors");
    window->showPage(mirrors);
    auto *url = control<QLineEdit>(mirrors, "Mirror1_URL");
    auto *clear = control<QPushButton>(mirrors, "Mirrors_Reset");
    url->setText(QStringLiteral("https://mirror.example/a.zip"));
    // No comes first, because after Yes the field is empty and could no longer show that text is
    // kept.
    for (const auto answer : {UserDialogs::Answer::No, UserDialogs::Answer::Yes}) {
        dialogs.expectYesNo("Clear the page?", answer);
        clear->click();
        EXPECT_EQ(url->text().isEmpty(), answer == UserDialogs::Answer::Yes);
    }
}

TEST_F(ExtensionPagesTest, FormFieldsTakeTheDisplayFontAndComeInFormOrder)
{
    NEED_TWO_FONTS();
    const QString first = InstalledFonts::family(0);
    const QString second = InstalledFonts::family(1);
    // The text area comes before the inputs and a hidden field lies between them, so the expected
    // order cannot come from grouping by type or sorting by name.
    writeFile(userFolder() + "Download_Mirrors.htm",
              "<title>Download_Mirrors</title><textarea name=Notes></textarea><input name=Mirror_URL>"
              "<input type=hidden name=H value=1><input name=Second>");
    // The font is set in the settings file before the window starts, so the first loop checks
    // fields created with it and the second checks fields that already exist.
    writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\nDefaultFont=0\nDisplayFont=" + first.toUtf8() + '\n');
    startWindow();
    TKEPExtensionTabSheet *mirrors = page("Download_Mirrors");
    QStringList names;
    for (QWidget *field : mirrors->textControls()) {
        names << field->objectName();
        EXPECT_EQ(field->font().family(), pages().Company_Name()->font().family());
    }
    // The hidden field H has no visible control and is missing from the list.
    EXPECT_EQ(names, QStringList({"Notes", "Mirror_URL", "Second"}));

    // A later change of the display font reaches the fields, not the page's text.
    const QFont pageFont = mirrors->Viewer()->document()->defaultFont();
    // Confirms that the start font is really the first family; otherwise the switch to the second
    // might change nothing and still pass.
    ASSERT_EQ(pages().Company_Name()->font().family(), first);
    settings().WriteStringSetting(Setting::DisplayFont, second);
    window->ApplyDisplayFont();
    ASSERT_EQ(pages().Company_Name()->font().family(), second);
    for (QWidget *field : mirrors->textControls())
        EXPECT_EQ(field->font().family(), second) << qPrintable(field->objectName());
    // The page's own text keeps its font, so the display font affects only what the user types.
    EXPECT_EQ(mirrors->Viewer()->document()->defaultFont(), pageFont);
}
