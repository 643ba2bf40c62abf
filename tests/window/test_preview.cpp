// SPDX-License-Identifier: GPL-3.0-or-later
// The preview dock: the KEP text is the bytes Generate writes, the page is
// the filled template and follows no link, F12 and the View menu, and the
// dock's place is kept over a restart.
#include "windowfixture.h"

#include "httptestserver.h"
#include "redroutes.h"

#include "app/docks/previewdock.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/mainactions.h"
#include "app/widgets/widgetfieldcontrol.h"
#include "commands/kepcommands.h"
#include "commands/kepcomposer.h"
#include "kep/extensionform.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <functional>

namespace {

// Milliseconds, and an upper limit rather than a fixed delay: the waiting checks go on as soon as
// their condition holds.
constexpr int Settle = 5000;

// Makes a format comparable as text. The properties come in a QMap, which is ordered by key, so
// equal formats give equal strings.
QString described(const QTextFormat &format)
{
    // Which table a cell belongs to is told by its place, not by the
    // number the document gave the table.
    QMap<int, QVariant> properties = format.properties();
    properties.remove(QTextFormat::ObjectIndex);
    QString text;
    // The QDebug object is a temporary, so its output is complete in the string when this
    // statement ends.
    QDebug(&text) << properties;
    return text;
}

/// Everything of a document that decides what it shows: per block its
/// formats, where it stands in frames and tables, and its text in runs of
/// one format (however the document split them into fragments).
QString shownContent(const QTextDocument &document)
{
    // The title is no block of the document and has to be added by itself. The page's title holds
    // values too, so an outdated one must show as a difference.
    QString out = QStringLiteral("title ") + document.metaInformation(QTextDocument::DocumentTitle) + u'\n';
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out += QStringLiteral("block ") + described(block.blockFormat()) + described(block.charFormat());
        // Climbs from the innermost frame to the root frame, whose parent is null. A block in a
        // nested table thus lists each table around it with its cell.
        for (QTextFrame *frame = QTextCursor(block).currentFrame(); frame; frame = frame->parentFrame()) {
            out += QStringLiteral(" in ") + described(frame->frameFormat());
            if (auto *table = qobject_cast<QTextTable *>(frame)) {
                const QTextTableCell cell = table->cellAt(block.position());
                out += QStringLiteral(" cell %1,%2 ").arg(cell.row()).arg(cell.column()) + described(cell.format());
            }
        }
        out += u'\n';
        QString run;
        QTextCharFormat format;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A run is written out when the format changes. Fragments "Ti" and "de" of one format
            // come out as the single run "[Tide]", so a document edited in pieces equals one read
            // at once. The test for an empty run keeps the first fragment from writing a line
            // before it.
            if (it.fragment().charFormat() != format && !run.isEmpty()) {
                out += QStringLiteral("  [") + run + QStringLiteral("] ") + described(format) + u'\n';
                run.clear();
            }
            format = it.fragment().charFormat();
            run += it.fragment().text();
        }
        // Writes the run still open at the end of the block. A block without text also gets its
        // line, as an empty pair of brackets.
        out += QStringLiteral("  [") + run + QStringLiteral("] ") + described(format) + u'\n';
    }
    return out;
}

/// The document against one the HTML gives anew, with the first line that differs.
testing::AssertionResult showsWhatAFreshViewShows(const QTextDocument &shown, const QString &html)
{
    QTextDocument fresh;
    fresh.setHtml(html);
    const QStringList got = shownContent(shown).split(u'\n');
    const QStringList wanted = shownContent(fresh).split(u'\n');
    // Runs to the end of the longer list. value() gives an empty string beyond the end of the
    // shorter one, so a block missing on either side is reported as a difference instead of being
    // read out of range.
    for (qsizetype i = 0; i < std::max(got.size(), wanted.size()); ++i) {
        if (got.value(i) != wanted.value(i))
            return testing::AssertionFailure() << "line " << i << "\n shown: " << got.value(i).toStdString()
                                               << "\n  anew: " << wanted.value(i).toStdString();
    }
    return testing::AssertionSuccess();
}

// start() shows the window but leaves the dock as the settings have it, which is hidden by
// default. A test shows the dock itself and then either calls refill() at once or waits for the
// refill that follows a pause in typing.
class PreviewTest : public WindowTest
{
public:
    void start(const QByteArray &defaults = {})
    {
        // The extra lines land in the section Defaults because they follow its header directly.
        // Text that brings a header of its own ends that section, which is how the last test adds
        // PreviewWindow.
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
    // The template is written before the window starts. Its last line has no line break, while the
    // generated page is expected to end with one.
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
        // The KEP view is put in front before the dock is shown, so the first filling is of the
        // view that the test reads.
        dock().tabs()->setCurrentWidget(dock().kepView());
        dock().show();
        QTRY_VERIFY_WITH_TIMEOUT(dock().kepView()->toPlainText().contains(name), Settle);

        const QString target = path(QStringLiteral("out/generated.xml"));
        ASSERT_TRUE(KepCommands(*window).generateKepTo(target, true));
        // The dock was filled from the window before the file was generated, so equal bytes mean
        // that both ways compose the same, encoding and byte order mark included.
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
        // The first two bytes are the mark, and each UTF-16 unit after it takes two. A file of 8
        // bytes therefore holds (8 - 2) / 2 = 3 units. The page text has no final line break, so
        // CR LF is added for the comparison.
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(written.constData() + 2), (written.size() - 2) / 2),
                  dock().pageHtml() + QStringLiteral("\r\n"));
        EXPECT_TRUE(dock().pageHtml().contains(name.toHtmlEscaped()));
        // The window goes before the context it works on, and the next row starts both anew from
        // its own settings.
        window.reset();
        context.reset();
    }
}

// Refilling can edit the shown document where values changed or set the whole page again. The
// steps pin down which way is taken, and after either way the document must equal one made from
// the same HTML.
TEST_F(PreviewTest, APageChangedInPlaceIsThePageFilledAnew)
{
    // The shipped page and some odd places for values: white space kept,
    // a value hidden, one in an attribute, a table of its own.
    QString page = QString::fromUtf8(readFile(QStringLiteral(VANTREL_SOURCE_DIR "/data/vantrel.tml")));
    // Without this tag the replacement below would do nothing, and the odd places would go
    // untested unnoticed.
    ASSERT_TRUE(page.contains(QStringLiteral("</main>")));
    page.replace(QStringLiteral("</main>"),
                 QStringLiteral("<pre>[<!--Program_Info.Program_Name-->]  <!--Program_Info.Program_Version-->\n</pre>\n"
                                "<p style=\"display: none\"><!--Company_Info.Company_Name--></p>\n"
                                "<p title=\"<!--Company_Info.Company_Name-->\">&amp;<!--Program_Info.Program_Name-->&nbsp;x</p>\n"
                                "<table><tr><td><!--Program_Info.Program_Version--></td>"
                                "<td><!--Program_Info.Program_Name--><!--Program_Info.Program_Version--></td></tr></table>\n"
                                "</main>"));
    writeFile(exeFolder() + QStringLiteral("vantrel.tml"), page.toUtf8());
    start();
    pages().Program_Name()->setText(QStringLiteral("Tide"));
    pages().Program_Version()->setText(QStringLiteral("1.0"));
    // The dock is kept small so that the page is longer than the view and has a scroll position to
    // lose.
    dock().resize(520, 400);
    dock().show();
    dock().refill();
    PreviewPageView *view = dock().pageView();
    // The middle is chosen because a view set back to the top, or pushed to the end, then shows as
    // a changed value.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    const int scrolled = view->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    auto *lead = field<QLineEdit>(QStringLiteral("Char_Desc_80"));
    auto *long2000 = field<QPlainTextEdit>(QStringLiteral("Char_Desc_2000"));
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(long2000, nullptr);
    // Makes an edit to be run later: name("Tide") gives a function, and the second pair of
    // parentheses in name("Tide")() runs it at once. The text is captured by value, since the
    // parameter is gone by the time the step runs.
    const auto name = [&](const char *text) { return [&, text] { pages().Program_Name()->setText(QString::fromUtf8(text)); }; };
    // The steps build on each other, so their order is part of the test. "Tide Moon" is not
    // changed in place because it follows a name with a no-break space, while "Tide Moons" after
    // it is. A new step in the middle can alter what its successor should expect.
    const struct
    {
        const char *what;
        std::function<void()> edit;
        bool inPlace;
    } steps[] = {
        {"a name with markup characters", name("Tide & <Moon> \"x\" 'y'"), true},
        {"a longer version, in the title too", [&] { pages().Program_Version()->setText(QStringLiteral("2.0.1 beta")); }, true},
        {"name and version at once", [&] { name("Tid\xC3\xA9 \xE2\x82\xAC")(); pages().Program_Version()->setText(QStringLiteral("3")); }, true},
        {"an emptied name", name(""), false},
        {"a name again", name("Tide"), false},
        {"two spaces", name("Tide  Moon"), false},
        {"a space at the end", name("Tide "), false},
        {"a no-break space", name("Tide\xC2\xA0Moon"), false},
        {"a plain name after odd ones", name("Tide Moon"), false},
        {"one more letter", name("Tide Moons"), true},
        {"lines added", [&] { long2000->setPlainText(QStringLiteral("one\ntwo &\nthree")); }, false},
        {"a line removed", [&] { long2000->setPlainText(QStringLiteral("one\ntwo &")); }, true},
        {"an empty line between", [&] { long2000->setPlainText(QStringLiteral("one\n\ntwo <&>")); }, true},
        {"an empty last line", [&] { long2000->setPlainText(QStringLiteral("one\n\ntwo <&>\n")); }, false},
        {"a space before a break", [&] { long2000->setPlainText(QStringLiteral("one \ntwo")); }, false},
        {"lines again", [&] { long2000->setPlainText(QStringLiteral("one\ntwo")); }, false},
        {"one line", [&] { long2000->setPlainText(QStringLiteral("one line")); }, true},
        {"that line longer", [&] { long2000->setPlainText(QStringLiteral("one longer line")); }, true},
        {"a value only a meta tag holds and the page's own text", [&] { lead->setText(QStringLiteral("Notes, fast")); }, false},
        {"the same again", [&] { lead->setText(QStringLiteral("Notes, faster")); }, true},
        {"a value in an attribute", [&] { pages().Company_Name()->setText(QStringLiteral("Acme")); }, false},
        {"nothing changed", [] {}, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        dock().refill();
        // The flag is false both when the page was set anew and when nothing had changed, as the
        // last step shows.
        EXPECT_EQ(dock().pageChangedInPlace(), step.inPlace);
        EXPECT_TRUE(showsWhatAFreshViewShows(*view->document(), dock().pageHtml()));
        // The position must survive both ways, including the one that sets the whole page again.
        EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
    }

    // Changed while the KEP file was in front: shown when the page comes back.
    dock().tabs()->setCurrentWidget(dock().kepView());
    name("Tide Moon")();
    dock().refill();
    dock().tabs()->setCurrentWidget(view);
    // The flag is false after the last step above, so true here shows that the change was made in
    // place when the page came to the front.
    EXPECT_TRUE(dock().pageChangedInPlace());
    EXPECT_TRUE(showsWhatAFreshViewShows(*view->document(), dock().pageHtml()));

    // And it looks the same as the page shown anew in a view of its own.
    PreviewPageView other;
    other.resize(view->size());
    other.setHtml(dock().pageHtml());
    other.show();
    // The position is set last, since a scroll bar limits a value to its range, and the range
    // depends on the size and the page. Size and position must agree before the two pictures can
    // be compared.
    other.verticalScrollBar()->setValue(view->verticalScrollBar()->value());
    EXPECT_EQ(view->viewport()->grab().toImage(), other.viewport()->grab().toImage());
}

// A value used in a style rule or a link address affects more than the text where it stands, so
// replacing that text would not be enough.
TEST_F(PreviewTest, AValueInTheStyleSheetOrInALinkIsShownAnew)
{
    writeFile(exeFolder() + QStringLiteral("vantrel.tml"),
              "<html><head><style>p.x { color: <!--Program_Info.Program_Name--> }</style></head><body>\r\n"
              "<p class=\"x\"><!--Program_Info.Program_Version--></p>\r\n"
              "<p><a href=\"https://<!--Company_Info.Company_Name-->.example/\"><!--Company_Info.Company_Name--></a></p>\r\n"
              "</body></html>");
    start();
    dock().show();
    // The version is changed in place for "2" and "3", each replacing a version already shown. The
    // name stands in the style rule and the company in an address, so their changes set the page
    // anew.
    const struct
    {
        QLineEdit *field;
        const char *text;
        bool inPlace;
    } steps[] = {
        {pages().Program_Name(), "red", false},
        {pages().Program_Version(), "1", false},
        {pages().Program_Version(), "2", true},
        {pages().Program_Name(), "blue", false}, // the colour of the version
        {pages().Program_Version(), "3", true},
        {pages().Company_Name(), "acme", false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.text);
        step.field->setText(QString::fromUtf8(step.text));
        dock().refill();
        EXPECT_EQ(dock().pageChangedInPlace(), step.inPlace);
        // The comparison covers character formats too, so a version left in the old colour fails
        // even though its text is right.
        EXPECT_TRUE(showsWhatAFreshViewShows(*dock().pageView()->document(), dock().pageHtml()));
    }
}

namespace {

/// A change of the field's value as the user could make it: another text,
/// selection, check mark or date.
void changeValue(QWidget *widget, int round)
{
    // One interface stands for the different widget classes, so the switch below goes by the kind
    // of field and not by its class.
    const std::unique_ptr<FieldControl> field = WidgetBinding::fieldControl(widget);
    // The letter outside ASCII makes the encoding part of each comparison, and the number makes
    // the texts of different rounds differ.
    const QString text = QStringLiteral("v%1 \u00e9").arg(round);
    switch (field->kind()) {
    case FieldControl::Kind::LineEdit:
    case FieldControl::Kind::Memo:
        field->setText(round % 3 == 2 ? QString() : text + QStringLiteral("\r\nmore"));
        break;
    case FieldControl::Kind::ComboBox:
    case FieldControl::Kind::RadioGroup:
        // The check for items keeps the remainder from dividing by zero. With 4 items, index 1 and
        // round 2, the new index is (1 + 1 + 2) % 4 = 0.
        if (field->itemCount() > 0)
            field->setSelectedIndex((field->selectedIndex() + 1 + round) % field->itemCount());
        break;
    case FieldControl::Kind::CheckBox:
        field->setChecked(!field->isChecked());
        break;
    case FieldControl::Kind::CheckList:
        // The item is picked by round and turned over: with 5 items, round 7 changes item 2.
        if (field->itemCount() > 0)
            field->setItemChecked(round % field->itemCount(), !field->isItemChecked(round % field->itemCount()));
        break;
    case FieldControl::Kind::DatePicker:
        // The date moves 37 days with each round, which passes through different days and months:
        // round 2 gives 15 March 2020.
        field->setDate(QDate(2020, 1, 1).addDays(round * 37));
        // The check box is set after the date, so even rounds end with it checked and odd ones
        // unchecked.
        if (field->hasCheckBox())
            field->setChecked(round % 2 == 0);
        break;
    case FieldControl::Kind::Other:
        break;
    }
}

} // namespace

// The dock's bytes after a refill are compared with those composed afresh from the window. A
// change that the refill missed, or a value it kept too long, shows as a difference.
TEST_F(PreviewTest, TheRefillsComposeWhatAFullReadOfTheWindowComposes)
{
    // The languages and the extension page are put in place before start(), so that the window
    // finds them when it comes up.
    writeFile(exeFolder() + QStringLiteral("language.dsc"), "German\nFrench\n");
    home.set("XDG_DATA_HOME", path(QStringLiteral("share")));
    writeFile(path(QStringLiteral("share/Vantrel/extensions/Release_Notes.htm")),
              readFile(QStringLiteral(VANTREL_SOURCE_DIR "/data/extensions/Release_Notes.htm")));
    start();
    dock().tabs()->setCurrentWidget(dock().kepView());
    dock().show();
    // Calls refill() directly, so the comparison does not depend on the typing pause.
    const auto composesAsAFullRead = [&] {
        dock().refill();
        return dock().kepBytes() == ComposeForGeneration(*window).bytes();
    };
    // The two must agree before any change; otherwise the steps below would blame the first field.
    ASSERT_TRUE(composesAsAFullRead());

    // Every field the documents read, one after another, some twice.
    window->languages().EnableLanguage(QStringLiteral("German_Menu"), false);
    // Collected after German was enabled, so the fields of that language are among them. These
    // pointers are not for use after the language is removed further down.
    QList<QWidget *> fields;
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (WidgetBinding::tagOf(widget) > 0 && WidgetBinding::kindOf(widget) != FieldControl::Kind::Other)
            fields.append(widget);
    // Guards the search itself: if it found few fields or none, the loop would pass without
    // testing much.
    ASSERT_GT(fields.size(), 60);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(qPrintable(fields.at(i)->objectName()));
        changeValue(fields.at(i), int(i));
        // Every third round changes an earlier field as well, so one refill has two places to
        // catch up with. At 9 these are fields 9 and 4; at 0 the same field is changed twice.
        if (i % 3 == 0)
            changeValue(fields.at(i / 2), int(i) + 1);
        // Stops at the first field that differs, and the trace above names it.
        ASSERT_TRUE(composesAsAFullRead());
    }

    TKEPExtensionTabSheet *notes = window->extensionPages().page(QStringLiteral("Release_Notes"));
    ASSERT_NE(notes, nullptr);
    auto *keywords = field<QLineEdit>(QStringLiteral("Keywords"));
    // The steps run in order on one window. The German field is filled before its language is
    // removed, and French is added before anything is typed in it. Later steps type again after
    // each larger change, to see that refills still notice single fields.
    const struct
    {
        const char *what;
        std::function<void()> edit;
    } steps[] = {
        {"several pages at once",
         [&] {
             pages().Company_Name()->setText(QStringLiteral("Acme"));
             pages().Program_Name()->setText(QStringLiteral("Tide"));
             keywords->setText(QStringLiteral("tide, moon"));
             // A field of an added language is named by the language, an x and the name of the
             // main field.
             field<QLineEdit>(QStringLiteral("GermanxChar_Desc_45"))->setText(QStringLiteral("Gezeiten"));
         }},
        {"undone", [&] { pages().Program_Name()->undo(); }},
        {"an extension page",
         [&] {
             // The form sets a text by index, so the field's index is first looked up by its name.
             for (int i = 0; i < notes->form().count(); ++i)
                 if (notes->form().controls().at(i).name == QLatin1String("Previous_Version"))
                     notes->form().setText(i, QStringLiteral("0.9"));
         }},
        {"its include box", [&] { notes->setIncluded(false); }},
        {"a language added", [&] { window->languages().EnableLanguage(QStringLiteral("French_Menu"), false); }},
        {"typed in the new language", [&] { field<QLineEdit>(QStringLiteral("FrenchxKeywords"))->setText(QStringLiteral("mar\u00e9e")); }},
        {"a language removed", [&] { window->languages().DisableLanguage(QStringLiteral("German_Menu")); }},
        {"typed after the removal", [&] { keywords->setText(QStringLiteral("tide")); }},
        {"a program opened",
         [&] {
             window->SetProgramModified(false); // the changes are dropped
             ASSERT_TRUE(docs().OpenProgram(QStringLiteral(VANTREL_SOURCE_DIR "/data/examples/orbit-notes.pml")));
         }},
        {"typed in the opened program", [&] { pages().Program_Version()->setText(QStringLiteral("9.1")); }},
        {"the program cleared", [&] { window->ClearProgramFields(); }},
        {"typed in the new program", [&] { pages().Program_Version()->setText(QStringLiteral("1")); }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_TRUE(composesAsAFullRead());
    }
}

TEST_F(PreviewTest, RefillsAfterThePauseOnlyWhileShownAndWritesNothing)
{
    // The dock stays hidden at first, so the names typed next reach no view.
    start();
    fillNames(QStringLiteral("Tide"));
    ASSERT_TRUE(typingPauseRan());
    EXPECT_TRUE(dock().kepBytes().isEmpty()); // hidden: nothing composed

    // Taken before the dock is shown, so a setting written by showing or refilling it would be
    // noticed at the end.
    const QByteArray settingsBefore = readFile(iniFile);
    dock().tabs()->setCurrentWidget(dock().kepView());
    dock().show();
    // Checked without waiting: showing the dock has to fill the view at once, not after the next
    // pause.
    EXPECT_TRUE(dock().kepView()->toPlainText().contains(QStringLiteral("<Program_Name>Tide</Program_Name>")));
    // Changes at several places: the view shows exactly the file's lines.
    pages().Program_Name()->setText(QStringLiteral("Tide & Moon"));
    // Two fields change before the pause ends. No refill() is called from here on, so the text has
    // to come from the dock's own timing.
    pages().Program_Version()->setText(QStringLiteral("2"));
    QTRY_VERIFY_WITH_TIMEOUT(dock().kepView()->toPlainText().contains(QStringLiteral("Tide &amp; Moon")), Settle);
    pages().Program_Version()->clear();
    QTRY_VERIFY_WITH_TIMEOUT(dock().kepView()->toPlainText().contains(QStringLiteral("<Program_Version />")), Settle);
    // The view separates lines by LF and the file by CR LF, so the bytes are brought to LF before
    // the whole text is compared.
    EXPECT_EQ(dock().kepView()->toPlainText(),
              QString::fromUtf8(dock().kepBytes()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(readFile(iniFile), settingsBefore);
    // The data folder must hold no file, so a preview that stored its work there would fail here.
    const QStringList written = QDir(dataFolder()).entryList(QDir::Files);
    EXPECT_TRUE(written.isEmpty()) << qPrintable(written.join(u' '));
}

TEST_F(PreviewTest, ThePageIsTheFilledTemplateAndLoadsNothing)
{
    // A server of the test's own stands for the web: whatever the page
    // would fetch shows there as a connection.
    const RedRoutes routes(work.path());
    // Answers a path ending in .css with a red style rule and any other with the picture bytes.
    // Whatever gets fetched thus brings red to the page as well as adding to the connection count.
    HttpTestServer server([&](const HttpTestServer::Request &request) {
        return request.path.endsWith(".css")
            ? HttpTestServer::response(200, "OK", "p { background-color: #ff0000; }", {"Content-Type: text/css"})
            : HttpTestServer::response(200, "OK", routes.pngBytes, {"Content-Type: image/png"});
    });
    ASSERT_TRUE(server.isListening());
    QString page = QStringLiteral("<h1><!--Program_Info.Program_Name--></h1>\n");
    for (const QString &route : routes.pages())
        page += route + u'\n';
    // Three more references to the test's server: a style sheet, an image and a table background.
    // The server has to be running first, because its address becomes part of the page.
    page += "<link rel=\"stylesheet\" href=\"" + server.url("/style.css") + "\"><img src=\"" + server.url("/i.png")
        + "\"><table background=\"" + server.url("/b.png") + "\"><tr><td>cell</td></tr></table>\n";
    writeFile(exeFolder() + QStringLiteral("vantrel.tml"), page.toUtf8());
    start();
    // The name is itself markup, so the heading must show it escaped and not as bold text.
    fillNames(QStringLiteral("<b>Tide</b>"));
    dock().show();
    QTRY_VERIFY_WITH_TIMEOUT(dock().pageHtml().contains(QStringLiteral("<h1>&lt;b&gt;Tide&lt;/b&gt;</h1>")), Settle);

    // The same page in a plain view shows red: the template names what
    // loads, and the preview shows none of it.
    ASSERT_TRUE(RedRoutes::plainViewShowsRed(dock().pageHtml()));
    PreviewPageView *view = dock().pageView();
    // The view is made very tall so that the picture taken next covers a long stretch of the page,
    // not just its top.
    view->resize(400, 2000);
    EXPECT_FALSE(RedRoutes::hasRed(view->grab().toImage()));
    // Even a request whose answer was never drawn would be counted here.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(PreviewTest, F12AndTheViewMenuToggleItAndItsPlaceIsKept)
{
    start();
    QAction *command = window->actions().action(QStringLiteral("actionPreview"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::Key_F12));
    QMenu *view = nullptr;
    // The menu is found by its text, mnemonic mark included, and the check below allows it this
    // one command and no more.
    for (QAction *top : window->menuBar()->actions())
        if (top->text() == QStringLiteral("&View"))
            view = top->menu();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->actions(), QList<QAction *>({command}));

    EXPECT_FALSE(dock().isVisible());
    command->trigger();
    EXPECT_TRUE(dock().isVisible());
    // The check mark is brought up to date by updateActions, so it is read after that call.
    window->updateActions();
    EXPECT_TRUE(command->isChecked());

    // The left side is not where the dock goes by default, so finding it there after the restart
    // means that the place was stored.
    window->addDockWidget(Qt::LeftDockWidgetArea, &dock());
    ASSERT_TRUE(window->close());
    window.reset();
    context.reset();

    // startWindow() is called directly because start() would write the settings file again and
    // wipe out the place just stored.
    startWindow();
    window->show();
    EXPECT_TRUE(dock().isVisible());
    EXPECT_EQ(window->dockWidgetArea(&dock()), Qt::LeftDockWidgetArea);
    // The earlier action went with the first window, so it has to be fetched again.
    command = window->actions().action(QStringLiteral("actionPreview"));
    command->trigger();
    EXPECT_FALSE(dock().isVisible());
}

/// The lines of one section of a settings file, as written.
QByteArray sectionOf(const QByteArray &file, const QByteArray &name)
{
    const QByteArray header = '[' + name + ']';
    qsizetype start = file.indexOf(header);
    if (start < 0)
        return {};
    // The section ends before the next line that begins with a bracket, and its own last line
    // break is kept. In "[A]\nx=1\n[B]\n" the break is at 7, so 8 bytes are taken. For the last
    // section the length is -1, which takes the rest of the file.
    qsizetype end = file.indexOf("\n[", start);
    return file.mid(start, end < 0 ? -1 : end + 1 - start);
}

TEST_F(PreviewTest, ADockNeverShownWritesItsPlaceAsItKeepsIt)
{
    // Docked, a hidden dock keeps the width it opens at and has the size Qt
    // gives a widget never laid out (a height of 30); floating, it keeps
    // its place and height.
    const struct
    {
        // The third row shows the floating case: place and height come back as stored, while the
        // width of 480 is written as 0. In the last row the height of 250 becomes 30, as the dock
        // was never laid out.
        const char *stored; // the section as the last run left it
        const char *written;
    } cases[] = {
        {"", "Visible=0\nFloating=0\nArea=2\nLeft=0\nTop=0\nWidth=0\nHeight=30\n"},
        {"Visible=0\nFloating=0\nArea=2\nLeft=0\nTop=0\nWidth=500\nHeight=30\n",
         "Visible=0\nFloating=0\nArea=2\nLeft=0\nTop=0\nWidth=500\nHeight=30\n"},
        {"Visible=0\nFloating=1\nArea=2\nLeft=120\nTop=90\nWidth=480\nHeight=360\n",
         "Visible=0\nFloating=1\nArea=2\nLeft=120\nTop=90\nWidth=0\nHeight=360\n"},
        {"Visible=0\nFloating=0\nArea=8\nLeft=0\nTop=0\nWidth=0\nHeight=250\n",
         "Visible=0\nFloating=0\nArea=8\nLeft=0\nTop=0\nWidth=0\nHeight=30\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const QByteArray stored(c.stored);
        // The stored lines get their own section header, which also ends the section Defaults
        // written before them.
        start(stored.isEmpty() ? stored : "[PreviewWindow]\n" + stored);
        EXPECT_EQ(window->preview().findChild<QTabWidget *>(), nullptr); // its views are not made
        // Closing comes first, then window and context are released, and only then is the file
        // read, so that the place written on the way out is in it.
        ASSERT_TRUE(window->close());
        window.reset();
        context.reset();
        // Compared as exact text, so the order of the keys counts as well as their values.
        EXPECT_EQ(sectionOf(readFile(iniFile), "PreviewWindow"), "[PreviewWindow]\n" + QByteArray(c.written));
    }
}

} // namespace
