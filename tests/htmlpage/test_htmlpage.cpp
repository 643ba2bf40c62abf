// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripteddialogs.h"

#include "core/messages.h"
#include "core/vantrelerror.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "kep/htmlpage.h"
#include "kep/htmlpagetemplate.h"
#include "kep/xmlkepfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Readable failure output for Qt strings (found by argument-dependent lookup).
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Checks how a KEP document fills an HTML template, and how such pages are read and written. The
// tests go from one line through a whole template and its encodings to the bytes of a written
// page, and end with the template in the source tree. Markers name a node by a path with dots,
// which becomes a path with slashes. HtmlPageTemplate is compared with FillTemplateLines, so a
// change to the filling rules has to reach both. Temporary folders take the place of the
// application directory.
const QString kSourceDir = QStringLiteral(VANTREL_SOURCE_DIR);

// A small KEP document with the shapes the filler meets: plain values,
// markup characters, a line break, a section, an element without children
// and one with an empty text.
std::unique_ptr<TXMLKEPFile> fixture()
{
    auto kep = std::make_unique<TXMLKEPFile>();
    // The entities are decoded on loading, so the node texts hold real ampersands and angle
    // brackets that the filler has to escape again.
    kep->LoadFromString(QStringLiteral(
        "<XML_DIZ_INFO>"
        "<MASTER_KEP_VERSION_INFO><MASTER_KEP_VERSION>3.11</MASTER_KEP_VERSION></MASTER_KEP_VERSION_INFO>"
        "<Company_Info><Company_Name>Larks &amp; Co</Company_Name><Address_1/><Country></Country></Company_Info>"
        "<Program_Info><Program_Name>Tool \"X\" &lt;b&gt;</Program_Name><Program_Version>2.1</Program_Version></Program_Info>"
        "<Program_Descriptions><English><Char_Desc_250>line one\nline two &amp; &lt;i&gt;more&lt;/i&gt;</Char_Desc_250></English></Program_Descriptions>"
        "</XML_DIZ_INFO>"));
    // This gives Country a row in the summary table, while Address_1, which has no text node, gets
    // none. Filling a marker gives an empty text for both.
    kep->SetNodeText(QStringLiteral("Company_Info/Country"), QString()); // an empty text node
    return kep;
}

// The assertion leaves only this helper when the file cannot be opened; the calling test goes on.
// WriteOnly cuts an existing file to nothing first, and the destructor closes it.
void writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty file, so use it where
// content is expected.
QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns a thrown VantrelError into text for a plain comparison. When nothing is thrown the result
// matches none of the expected messages, so the test fails and shows why. Other exceptions pass
// through to GoogleTest, which reports them as failures.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const VantrelError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// ---- Filling ---------------------------------------------------------------

TEST(FillTemplateLine, ReplacesEveryMarkerLeftToRightWithTheEscapedValue)
{
    const auto kep = fixture();
    // A path that leads nowhere fills in nothing and raises no error, and names are
    // case-sensitive: company_name does not find Company_Name. A marker without its closing sign
    // stays in the line as it is. The line feed in Char_Desc_250 comes out as a br tag here,
    // although EscapeValue alone leaves a lone line feed untouched, so both results have to be
    // kept.
    const struct
    {
        const char *line;
        const char *filled;
    } cases[] = {
        {"<p><!--Program_Info.Program_Name--> v<!--Program_Info.Program_Version--></p>",
         "<p>Tool &quot;X&quot; &lt;b&gt; v2.1</p>"},
        {"<b><!--Company_Info.Company_Name--></b>", "<b>Larks &amp; Co</b>"},
        {"<!--Program_Descriptions.English.Char_Desc_250-->", "line one<br>line two &amp; &lt;i&gt;more&lt;/i&gt;"},
        {"[<!--MASTER_KEP_VERSION_INFO.MASTER_KEP_VERSION-->]", "[3.11]"},
        {"missing: [<!--Web_Info.Download_URLs.Primary_Download_URL-->][<!--Company_Info.company_name-->]",
         "missing: [][]"},
        {"empty: [<!--Company_Info.Address_1-->][<!--Company_Info.Country-->]", "empty: [][]"},
        {"no marker <b>here</b> -->", "no marker <b>here</b> -->"},
        {"<!--Program_Info.Program_Version--> and <!-- never closed <!--Program_Info.Program_Version",
         "2.1 and <!-- never closed <!--Program_Info.Program_Version"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kep->FillTemplateLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.filled)) << c.line;
}

TEST(EscapeValue, EscapesMarkupOnceAndTurnsEachLineBreakIntoBr)
{
    // The value is taken as text and not as markup, so an ampersand that already begins an entity
    // is escaped again. Escaping one value twice would therefore show the entity's letters on the
    // page. A line break at the very end counts too: two CR LF pairs give two br tags.
    const struct
    {
        const char *value;
        const char *escaped;
    } cases[] = {
        {"plain text", "plain text"},
        {"&amp; <a href=\"x\">", "&amp;amp; &lt;a href=&quot;x&quot;&gt;"},
        {"one\r\ntwo\r\n", "one<br>two<br>"},
        // Only CR LF is a break: a lone CR or LF stays, CR CR LF keeps its first CR.
        {"a\rb\nc\r\r\nd\r", "a\rb\nc\r<br>d\r"},
        {"\u00E9 & \u20AC", "\u00E9 &amp; \u20AC"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlPage::EscapeValue(QString::fromUtf8(c.value)), QString::fromUtf8(c.escaped)) << c.value;
}

// Marks the border between an empty result and an error. Company_Info has children but none called
// company_name, which fills in nothing. Address_1 has no children at all, so a path that goes on
// below it is an error, and so is a path that ends at a section instead of a text.
TEST(FillTemplateLine, PathsThatCannotGiveOneTextStopTheFilling)
{
    const auto kep = fixture();
    EXPECT_EQ(errorOf([&] { kep->FillTemplateLine(QStringLiteral("<!--Company_Info-->")); }), Msg::XmlNotSingleTextNode);
    EXPECT_EQ(errorOf([&] { kep->FillTemplateLine(QStringLiteral("x <!--Company_Info.Address_1.Street--> y")); }),
              QStringLiteral("TXMLFile.NodeFromPath: Node (Street) has no children in path (Company_Info/Address_1/Street)."));
}

TEST(FillTemplateLines, FillsOnlyLinesWithAMarker)
{
    const auto kep = fixture();
    // The second line holds an ampersand and tags that would change if the template's own text
    // were escaped. Only the inserted values may be, and the list is changed in place with its
    // empty line kept.
    QStringList lines{QStringLiteral("<h1><!--Program_Info.Program_Name--></h1>"), QStringLiteral("plain & <b>raw</b>"),
                      QString(), QStringLiteral("<!--Program_Info.Program_Version-->")};
    kep->FillTemplateLines(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("<h1>Tool &quot;X&quot; &lt;b&gt;</h1>"), QStringLiteral("plain & <b>raw</b>"),
                                  QString(), QStringLiteral("2.1")}));
}

TEST(HtmlPageTemplate, FillsTheLinesAsFillTemplateLinesJoinedByCrLf)
{
    const auto kep = fixture();
    // No lines and one empty line both have to give an empty page. In the fifth template the
    // marker left open must not be closed by the closing sign in the next line, which would happen
    // if the page were searched as one joined text. The last one has an opening sign inside a
    // marker.
    const QStringList templates[] = {
        {},
        {QString()},
        {QStringLiteral("no marker at all"), QString(), QStringLiteral("-->")},
        {QStringLiteral("<h1><!--Program_Info.Program_Name--><!--Program_Info.Program_Version--></h1>"),
         QStringLiteral("<p><!--Program_Descriptions.English.Char_Desc_250--></p>")},
        {QStringLiteral("<!--Program_Info.Program_Version--> and <!-- never closed <!--Program_Info.Program_Version"),
         QStringLiteral("next line <!--Company_Info.Company_Name-->-->")},
        {QStringLiteral("<!--a<!--Program_Info.Program_Version--><!-->"), QStringLiteral("<!--Company_Info.Address_1-->")},
    };
    for (const QStringList &lines : templates) {
        // FillTemplateLines changes its argument, so it works on a copy and the template below
        // still sees the markers.
        QStringList filled = lines;
        kep->FillTemplateLines(filled);
        const HtmlPageTemplate page(lines);
        // The values are taken from the document first and put between the fixed parts afterwards.
        // CR LF stands between lines only, with none after the last.
        EXPECT_EQ(page.filled(page.values(*kep)), filled.join(QStringLiteral("\r\n"))) << lines.join(u'|').toStdString();
    }
    // A path to a section has to be refused with the same message as in FillTemplateLine.
    EXPECT_EQ(errorOf([&] { HtmlPageTemplate({QStringLiteral("<!--Company_Info-->")}).values(*kep); }), Msg::XmlNotSingleTextNode);
}

// Text is a marker outside a tag, InertMeta the single marker of a closed meta tag, and Tag the
// others inside a tag. In the third line the first marker sits in href and gives Tag, the second
// follows the closing bracket and gives Text, and the third sits in a single-quoted alt and gives
// Tag again. A tag still open at the end of the line counts as Tag, even for meta. Qt's HTML
// reader gives the name qrichtext a meaning of its own, so a value there is not inert.
TEST(HtmlPageTemplate, TellsMarkersBetweenTagsFromThoseInATag)
{
    using Place = HtmlPageTemplate::Place;
    const struct
    {
        const char *line;
        std::vector<Place> places;
    } cases[] = {
        {"<p class=\"x\"><!--A--> and <b><!--B--></b></p>", {Place::Text, Place::Text}},
        {"<title><!--A--></title><meta name=\"description\" content=\"<!--B-->\">", {Place::Text, Place::InertMeta}},
        {"<a href=\"<!--A-->\"><!--B--></a><img alt='<!--C-->'>", {Place::Tag, Place::Text, Place::Tag}},
        // A > inside quotes does not end the tag.
        {"<a title=\"a > b\" href=\"<!--A-->\">", {Place::Tag}},
        // A meta tag is inert only with one marker and not naming the rich text.
        {"<meta name=\"<!--A-->\" content=\"<!--B-->\">", {Place::Tag, Place::Tag}},
        {"<META NAME=\"qrichtext\" content=\"<!--A-->\">", {Place::Tag}},
        {"<meta content=\"<!--A-->", {Place::Tag}},
    };
    for (const auto &c : cases) {
        const HtmlPageTemplate page({QString::fromUtf8(c.line)});
        // Has to stop the test on a difference, because the loop below uses the marker number as
        // an index into the expected places.
        ASSERT_EQ(page.markerCount(), qsizetype(c.places.size())) << c.line;
        for (qsizetype i = 0; i < page.markerCount(); ++i)
            EXPECT_EQ(page.place(i), c.places[i]) << c.line << " marker " << i;
    }
}

// ---- Loading the template ----------------------------------------------------

TEST(LoadAndFillTemplate, ReadsTheTemplateInItsEncoding)
{
    const QString text = QStringLiteral("<p>Gr\u00FC\u00DFe \u2013 <!--Program_Info.Program_Version--></p>");
    // Put together by hand, low byte first, so the input does not depend on an encoder of the
    // toolkit. U+2013 becomes 13 20 here and 20 13 in the big-endian text. This one ends its line
    // with CR LF and the other with a lone LF, so both are read in UTF-16.
    const QByteArray utf16le = [&] {
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar c : text + QStringLiteral("\r\nend"))
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return bytes;
    }();
    const QByteArray utf16be = [&] {
        QByteArray bytes("\xFE\xFF", 2);
        for (QChar c : text + QStringLiteral("\nend"))
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return bytes;
    }();
    const struct
    {
        const char *what;
        QByteArray bytes;
        // CR LF, a lone CR and a lone LF each end a line, and one at the end of the file adds no
        // empty line, while empty lines in between stay. Without a mark the bytes are read as
        // Windows-1252, where 80 is the euro sign.
        QStringList lines;
    } cases[] = {
        {"UTF-8 with mark, mixed line ends", "\xEF\xBB\xBF" + text.toUtf8() + "\r\nsecond\rthird\nend\r\n",
         {"<p>Gr\u00FC\u00DFe \u2013 2.1</p>", "second", "third", "end"}},
        {"UTF-16 LE with mark", utf16le, {"<p>Gr\u00FC\u00DFe \u2013 2.1</p>", "end"}},
        {"UTF-16 BE with mark", utf16be, {"<p>Gr\u00FC\u00DFe \u2013 2.1</p>", "end"}},
        {"no mark, Windows-1252 bytes", QByteArray("caf\xE9 \x80 <!--Program_Info.Program_Version-->\n\nlast"),
         {"caf\u00E9 \u20AC 2.1", "", "last"}},
    };
    const auto kep = fixture();
    for (const auto &c : cases) {
        QTemporaryDir folder;
        writeBytes(QDir(folder.path()).filePath(QStringLiteral("vantrel.tml")), c.bytes);
        // Content from before the call has to be gone afterwards: the template replaces the lines
        // and is not appended to them.
        QStringList lines{QStringLiteral("replaced")};
        ScriptedDialogs dialogs;
        EXPECT_TRUE(kep->LoadAndFillTemplate(lines, folder.path())) << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// There are three ways to fail. A missing template is reported in a dialog and gives false, while
// a marker that cannot be filled and a template that cannot be read throw.
TEST(LoadAndFillTemplate, MissingOrBrokenTemplateLeavesTheLinesAlone)
{
    const auto kep = fixture();
    QTemporaryDir folder;
    QStringList lines{QStringLiteral("kept")};
    {
        // The inner block ends the scripted dialog before the next steps, so its one expected
        // message belongs to this call alone.
        ScriptedDialogs dialogs;
        dialogs.expectError(ScriptedDialogs::exactly(QStringLiteral("KEP template file vantrel.tml is missing from application directory.")));
        EXPECT_FALSE(kep->LoadAndFillTemplate(lines, folder.path()));
    }
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});

    writeBytes(QDir(folder.path()).filePath(QStringLiteral("vantrel.tml")), "<p><!--Company_Info--></p>\n");
    EXPECT_EQ(errorOf([&] { kep->LoadAndFillTemplate(lines, folder.path()); }), Msg::XmlNotSingleTextNode);
    // The exception comes out of the filling, so the caller's list may be changed only once all
    // lines are done.
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});

    // A template that exists but cannot be read.
    QTemporaryDir other;
    // A folder of that name exists but cannot be read as a file. Taking away the read permission
    // would not do, since root can read such a file anyway.
    ASSERT_TRUE(QDir(other.path()).mkdir(QStringLiteral("vantrel.tml")));
    EXPECT_TRUE(errorOf([&] { kep->LoadAndFillTemplate(lines, other.path()); }).startsWith(QStringLiteral("Cannot read")));
}

// ---- Writing the page --------------------------------------------------------

TEST(WriteHtmlPage, WritesUtf16LittleEndianWithMarkAndCrLf)
{
    QTemporaryDir folder;
    const QString page = QDir(folder.path()).filePath(QStringLiteral("page.htm"));
    // Longer than the 20 bytes written next, so a page written over it without cutting it off
    // would keep a tail.
    writeBytes(page, "an older, longer page that must go entirely");

    HtmlPage::WriteHtmlPage(page, {QStringLiteral("a"), QString(), QStringLiteral("\u00E9\u20AC")});
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // It adds up as 2 for the mark, 6 for the a and its CR LF, 4 for the empty line and 8 for the
    // two characters and their CR LF. U+20AC is stored as AC 20.
    EXPECT_EQ(readBytes(page), QByteArray("\xFF\xFE"
                                          "a\0\r\0\n\0"
                                          "\r\0\n\0"
                                          "\xE9\0\xAC\x20\r\0\n\0",
                                          2 + 6 + 4 + 8));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.htm")}) << "no temporary file left";
    // Each line is written with its own CR LF, yet reading gives three lines and not four, so the
    // two functions undo each other.
    EXPECT_EQ(HtmlPage::LoadTextLines(page), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("\u00E9\u20AC")}));

    const QString nowhere = QDir(folder.path()).filePath(QStringLiteral("missing/page.htm"));
    EXPECT_TRUE(errorOf([&] { HtmlPage::WriteHtmlPage(nowhere, {QStringLiteral("x")}); })
                    .startsWith(QStringLiteral("Cannot write the HTML page ") + nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// ---- Summary table -----------------------------------------------------------

TEST(BuildSummaryTable, OneRowPerTextElementInDocumentOrder)
{
    const auto kep = fixture();
    // Has to stay in front of the table, since the rows are appended to the list.
    QStringList lines{QStringLiteral("before")};
    kep->BuildSummaryTable(lines, QStringLiteral("<b>EMPTY</b>"));
    const QString row = QStringLiteral("<tr><td valign=\"top\"><b>%1</b></td><td>%2</td></tr>");
    // Unlike the filled template, the table takes values as they are: the ampersand and the tags
    // stay unescaped, and only the line break becomes a br tag. Rows carry the element's own name
    // without its path, and sections get none. The text passed in for empty values also goes in as
    // markup.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("before"),
                         QStringLiteral("<table>"),
                         row.arg(QStringLiteral("MASTER_KEP_VERSION"), QStringLiteral("3.11")),
                         row.arg(QStringLiteral("Company_Name"), QStringLiteral("Larks & Co")),
                         row.arg(QStringLiteral("Country"), QStringLiteral("<b>EMPTY</b>")),
                         row.arg(QStringLiteral("Program_Name"), QStringLiteral("Tool \"X\" <b>")),
                         row.arg(QStringLiteral("Program_Version"), QStringLiteral("2.1")),
                         QStringLiteral("<tr><td valign=\"top\"><b>Char_Desc_250</b></td><td>line one<br>line two & <i>more</i></td></tr>"),
                         QStringLiteral("</table>"),
                     }));
}

// ---- The shipped template ------------------------------------------------------

TEST(ShippedTemplate, EveryMarkerNamesAFieldOfAComposedFile)
{
    auto company = TXMLFile::Create<TXMLCompany>();
    auto program = TXMLFile::Create<TXMLProgram>();
    // Contains an ampersand and angle brackets, so the page check further down also proves the
    // escaping.
    program->SetFieldValue(program->FieldIndex(QStringLiteral("Program_Name")), QStringLiteral("Orbit & <Notes>"));
    auto kep = TXMLFile::Create<TXMLKEPFile>();
    kep->Compose(*company, *program);

    const QStringList lines = HtmlPage::LoadTextLines(kSourceDir + QStringLiteral("/data/vantrel.tml"));
    // The shortest match is taken, so two markers in one line are found as two and not as one long
    // one.
    const QRegularExpression marker(QStringLiteral("<!--(.*?)-->"));
    int markers = 0;
    for (const QString &line : lines) {
        for (auto it = marker.globalMatch(line); it.hasNext(); ++markers) {
            const QString path = it.next().captured(1).replace(QLatin1Char('.'), QLatin1Char('/'));
            // Asks the document itself, because filling a marker with an unknown path just leaves
            // nothing: a misspelt name would not show in the finished page.
            EXPECT_TRUE(kep->NodeFromPath(path)) << path.toStdString();
        }
    }
    // Without this the loop would also pass for a template in which no marker is found.
    EXPECT_GT(markers, 0);

    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(kSourceDir + QStringLiteral("/data/vantrel.tml"), QDir(folder.path()).filePath(QStringLiteral("vantrel.tml"))));
    QStringList filled;
    ASSERT_TRUE(kep->LoadAndFillTemplate(filled, folder.path()));
    const QString page = filled.join(QLatin1Char('\n'));
    EXPECT_FALSE(page.contains(QLatin1String("<!--")));
    EXPECT_TRUE(page.contains(QLatin1String("Orbit &amp; &lt;Notes&gt;")));
    // Matches src and href values that begin with http, https or just two slashes, which take the
    // scheme of the page.
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("(src|href)=\"(https?:)?//")))) << "no external resources";
    EXPECT_FALSE(page.contains(QLatin1String("<script")));
}

} // namespace
