// SPDX-License-Identifier: GPL-3.0-or-later
// The document base: new documents, loading with its repairs and messages,
// path access, and the serializer's exact bytes.
#include "core/codepage.h"

#include "asnobody.h"
#include "testdocument.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kDataDir = QStringLiteral(VANTREL_TEST_DATA_DIR);

// Gives every test a temporary folder of its own, which goes away with the fixture object, so file
// names can be reused between tests.
class XmlFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Returns the full path, so a test can write a file and pass it on to load() in one go.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString file = path(name);
        writeBytes(file, bytes);
        return file;
    }
    std::unique_ptr<TestDocument> load(const QString &file) const
    {
        return TXMLFile::CreateFromFile<TestDocument>(file);
    }

    QTemporaryDir dir;
};

} // namespace

// ---- Saving -------------------------------------------------------------------------

TEST_F(XmlFileTest, NewDocumentSavedAtOnceMatchesTheFixture)
{
    // The comparison is byte for byte, so line ends, tabs and the declaration of the stored file
    // all count.
    const QByteArray expected = readBytes(kDataDir + QStringLiteral("/new_document.xml"));
    auto doc = TXMLFile::Create<TestDocument>();
    doc->encoding = QStringLiteral("UTF-8");
    // A version belongs to a file that was read; a document made in memory has none.
    EXPECT_TRUE(doc->FileVersion().isEmpty());

    // The class's encoding wins over the argument.
    doc->SaveToFile(path(QStringLiteral("new.xml")), QStringLiteral("Windows-1252"), false);
    EXPECT_EQ(readBytes(path(QStringLiteral("new.xml"))), expected);

    // An empty argument changes nothing as long as the class names its encoding. Asking for the
    // mark only puts three bytes in front; the rest is the same.
    doc->SaveToFile(path(QStringLiteral("bom.xml")), QString(), true);
    EXPECT_EQ(readBytes(path(QStringLiteral("bom.xml"))), QByteArray("\xEF\xBB\xBF") + expected);
}

TEST_F(XmlFileTest, EncodingNameDecidesDeclarationMarkAndBytes)
{
    const QString title = QStringLiteral("\u00E9\u20AC\u0416"); // é € Ж (not in Windows-1252)
    // The class's encoding is used if it has one, otherwise the argument, and the declaration
    // repeats that name as spelled. Only the exact name "UTF-8" gives UTF-8 bytes and allows a
    // mark. The other names here, "utf-8" and the empty one included, are written as Windows-1252
    // without a mark, where the third letter becomes a question mark.
    const struct {
        const char *classEncoding;
        const char *argument;
        bool bom;
        QByteArray start;
        QByteArray titleBytes;
    } cases[] = {
        {"", "UTF-8", true, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "\xC3\xA9\xE2\x82\xAC\xD0\x96"},
        {"", "utf-8", true, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>", "\xE9\x80?"},
        {"", "Windows-1252", true, "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>", "\xE9\x80?"},
        {"", "", true, "<?xml version=\"1.0\" ?>", "\xE9\x80?"},
        {"UTF-8", "Windows-1252", false, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "\xC3\xA9\xE2\x82\xAC\xD0\x96"},
        {"Windows-1252", "UTF-8", true, "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>", "\xE9\x80?"},
    };
    for (const auto &c : cases) {
        auto doc = TXMLFile::Create<TestDocument>();
        doc->encoding = QString::fromLatin1(c.classEncoding);
        doc->SetFieldValue(1, title);
        const QString file = path(QStringLiteral("enc.xml"));
        doc->SaveToFile(file, QString::fromLatin1(c.argument), c.bom);
        const QByteArray bytes = readBytes(file);
        // The line after the declaration belongs to the check, so a declaration with anything
        // behind it would fail.
        EXPECT_TRUE(bytes.startsWith(c.start + "\r\n<TEST_DOC>\r\n")) << c.argument << " " << bytes.left(60).constData();
        EXPECT_TRUE(bytes.contains("\t\t<Title>" + c.titleBytes + "</Title>\r\n")) << c.argument;
    }
}

TEST_F(XmlFileTest, Windows1252FileLoadsBackWithQuestionMarks)
{
    auto doc = TXMLFile::Create<TestDocument>();
    // U+0081 is one of the five bytes Windows-1252 leaves unassigned.
    doc->SetFieldValue(1, QStringLiteral("caf\u00E9 \u20AC \u0416\u0081"));
    const QString file = path(QStringLiteral("w.xml"));
    doc->SaveToFile(file, QStringLiteral("Windows-1252"));
    // The euro sign survives because Windows-1252 has a byte for it. The Cyrillic letter and
    // U+0081 have none, and each is replaced by one question mark, so saving in this encoding can
    // lose text for good.
    EXPECT_EQ(load(file)->GetFieldValue(1), QStringLiteral("caf\u00E9 \u20AC ??"));
}

TEST(XmlFileEscape, EscapesForTheSerializer)
{
    // An ampersand is always escaped, so a typed "&lt;" stays literal text. A ">" is escaped only
    // after "]]". CR, LF and CR LF each become one CR LF. Characters XML forbids and lone
    // surrogates are dropped, and that happens before the "]]" test: "]]", U+0001, ">" must give
    // "]]&gt;". An empty encoding name is treated like Windows-1252.
    const struct { QString text; const char *encoding; QString escaped; } cases[] = {
        {QStringLiteral("a & b < c > d \"q\" 'a'"), "UTF-8", QStringLiteral("a &amp; b &lt; c > d \"q\" 'a'")},
        {QStringLiteral("&lt;"), "UTF-8", QStringLiteral("&amp;lt;")},
        {QStringLiteral("x]]>y ]]]> ]>"), "UTF-8", QStringLiteral("x]]&gt;y ]]]&gt; ]>")},
        {QStringLiteral("one\ntwo\n"), "UTF-8", QStringLiteral("one\r\ntwo\r\n")},
        {QStringLiteral("a\r\nb\rc\r"), "UTF-8", QStringLiteral("a\r\nb\r\nc\r\n")},
        {QStringLiteral("tab\there"), "UTF-8", QStringLiteral("tab\there")},
        {QStringLiteral("a\u0001b\u001Fc\uFFFEd\u0000e"), "UTF-8", QStringLiteral("abcde")},
        {QStringLiteral("]]\u0001>"), "UTF-8", QStringLiteral("]]&gt;")},
        {QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(" pair \U0001F600"), "UTF-8", QStringLiteral("lone  pair \U0001F600")},
        {QStringLiteral("\u00E9\u20AC\u0416"), "Windows-1252", QStringLiteral("\u00E9\u20AC?")},
        {QStringLiteral("\u00E9\u20AC\u0416"), "", QStringLiteral("\u00E9\u20AC?")},
        {QStringLiteral("plain caf\u00E9 \u0416"), "UTF-8", QStringLiteral("plain caf\u00E9 \u0416")},
        {QStringLiteral("plain caf\u00E9\u0081"), "Windows-1252", QStringLiteral("plain caf\u00E9?")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TXMLFile::EscapeText(c.text, QString::fromLatin1(c.encoding)), c.escaped) << qPrintable(c.text);
}

TEST_F(XmlFileTest, EveryTextReadsBackAfterSaving)
{
    auto doc = TXMLFile::Create<TestDocument>();
    // The bell character is not allowed in XML 1.0, so it is dropped on saving; the text reads
    // back without it but otherwise unchanged.
    doc->SetFieldValue(1, QStringLiteral("A & B <tag> ]]> \u0007bell"));
    const QString file = path(QStringLiteral("esc.xml"));
    doc->SaveToFile(file, QStringLiteral("UTF-8"));
    // The ">" that closes the tag-like text stays as it is, while the one after "]]" is escaped.
    EXPECT_TRUE(readBytes(file).contains("\t\t<Title>A &amp; B &lt;tag> ]]&gt; bell</Title>\r\n"));
    EXPECT_EQ(load(file)->GetFieldValue(1), QStringLiteral("A & B <tag> ]]> bell"));
}

// Found by fuzzing: a U+FEFF opening a text or an element name was taken
// for a byte-order mark and dropped, so "<\uFEFF/>" saved as "< />".
TEST_F(XmlFileTest, AZeroWidthNoBreakSpaceOpeningATextOrANameStays)
{
    const QString file = path(QStringLiteral("zwnbsp.xml"));
    // The literals are split after the three bytes because "E" is a hexadecimal digit: written in
    // one piece, "\xBFE" would be read as a single longer escape.
    writeBytes(file, "<TEST_DOC><AppVerInfo>x</AppVerInfo><Header><Title>\xEF\xBB\xBFTitle</Title></Header>"
                    "<Body><\xEF\xBB\xBF" "Extra>x</\xEF\xBB\xBF" "Extra></Body></TEST_DOC>");
    const auto loaded = load(file);
    EXPECT_EQ(loaded->GetFieldValue(1), QStringLiteral("\ufeffTitle"));
    // The character is part of the name, so a path has to contain it to find the element.
    EXPECT_EQ(loaded->GetNodeText(QStringLiteral("Body/\ufeffExtra")), QStringLiteral("x"));
    loaded->SaveToFile(file, QStringLiteral("UTF-8"));
    EXPECT_TRUE(readBytes(file).contains("\t\t<\xEF\xBB\xBF" "Extra>x</\xEF\xBB\xBF" "Extra>\r\n")) << readBytes(file).constData();
    // A second load covers the saving side too: the character must have been written and then read
    // as text again.
    EXPECT_EQ(load(file)->GetFieldValue(1), QStringLiteral("\ufeffTitle"));
}

TEST_F(XmlFileTest, LineBreaksRoundTripWithoutGrowing)
{
    // Line breaks have three forms: CR LF for callers of the field methods, a single line feed in
    // the tree, and CR LF in the file. Each crossing has to convert exactly once.
    const QString typed = QStringLiteral("one\r\ntwo\r\n\r\nfour");
    auto doc = TXMLFile::Create<TestDocument>();
    doc->SetFieldValue(3, typed);
    // The tree is looked at directly, since GetFieldValue() would already have turned the breaks
    // back into CR LF.
    EXPECT_EQ(doc->NodeFromPath(QStringLiteral("Body/Text")).text(), QStringLiteral("one\ntwo\n\nfour"));

    const QString file = path(QStringLiteral("lines.xml"));
    doc->SaveToFile(file, QStringLiteral("UTF-8"));
    const QByteArray first = readBytes(file);
    EXPECT_TRUE(first.contains("\t\t<Text>one\r\ntwo\r\n\r\nfour</Text>\r\n"));
    // Every round is compared with the first saved bytes, so a break that was doubled or lost in
    // any load or save shows up.
    for (int round = 0; round < 3; ++round) {
        auto again = load(file);
        EXPECT_EQ(again->NodeFromPath(QStringLiteral("Body/Text")).text(), QStringLiteral("one\ntwo\n\nfour"));
        EXPECT_EQ(again->GetFieldValue(3), typed);
        again->SaveToFile(file, QStringLiteral("UTF-8"));
        EXPECT_EQ(readBytes(file), first);
    }

    // A CR held in the DOM (from character references) adds no break either.
    const QString refs = write(QStringLiteral("refs.xml"),
                               "<TEST_DOC><Header/><Body><Text>one&#13;&#10;two&#13;three</Text></Body></TEST_DOC>");
    // A parser normalizes raw line ends but keeps a CR given as a character reference, so this
    // tree really holds "one", CR LF, "two", CR, "three". The serializer must count the pair as
    // one break and the lone CR as another, which makes two breaks in all.
    load(refs)->SaveToFile(file, QStringLiteral("UTF-8"));
    EXPECT_EQ(load(file)->NodeFromPath(QStringLiteral("Body/Text")).text(), QStringLiteral("one\ntwo\nthree"));
}

TEST_F(XmlFileTest, SerializerWritesElementsOnly)
{
    // Attributes, comments, processing instructions, CDATA and text beside
    // child elements are not written; layout whitespace is not content.
    auto doc = TXMLFile::Create<TestDocument>();
    // Holds one of each thing the serializer leaves out: an attribute, a comment, "stray" beside
    // an element, a processing instruction and a CDATA section.
    doc->LoadFromString(QStringLiteral(
        "<TEST_DOC><AppVerInfo a=\"1\">v</AppVerInfo><!-- note --><Header>stray<Title>t</Title>"
        "<?pi x?><Note><![CDATA[c]]></Note></Header>\n  <Body>  </Body></TEST_DOC>"));
    const QString file = path(QStringLiteral("only.xml"));
    doc->SaveToFile(file, QStringLiteral("UTF-8"));
    // Note still has a child in the tree, but a CDATA one, so it is written as an opening and a
    // closing line with nothing between. Body has the two blanks as its only text, so they are
    // content and stay on one line.
    EXPECT_EQ(readBytes(file),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<TEST_DOC>\r\n\t<AppVerInfo>v</AppVerInfo>\r\n"
                         "\t<Header>\r\n\t\t<Title>t</Title>\r\n\t\t<Note>\r\n\t\t</Note>\r\n\t</Header>\r\n"
                         "\t<Body>  </Body>\r\n</TEST_DOC>\r\n"));
}

TEST_F(XmlFileTest, SaveCreatesMissingFoldersAndLeavesNoTemporaryFile)
{
    auto doc = TXMLFile::Create<TestDocument>();
    // Three folder levels are missing, so creating only the last one would not be enough.
    const QString file = path(QStringLiteral("a/b/c/doc.xml"));
    doc->SaveToFile(file, QStringLiteral("UTF-8"));
    EXPECT_TRUE(QFileInfo(file).isFile());
    // The second save replaces an existing file, which is a different case from creating it.
    doc->SaveToFile(file, QStringLiteral("UTF-8"));
    // Hidden files are listed as well, since a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(path(QStringLiteral("a/b/c"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("doc.xml")});
}

TEST_F(XmlFileTest, SaveErrors)
{
    TestDocument bare; // constructed without a document
    // Saving needs a document; an object constructed directly, without Create(), has none and
    // reports that instead of writing an empty file.
    EXPECT_EQ(errorOf([&] { bare.SaveToFile(path(QStringLiteral("x.xml"))); }), Msg::XmlFileSaveNoDocument);
    auto doc = TXMLFile::Create<TestDocument>();
    EXPECT_EQ(errorOf([&] { doc->SaveToFile(QString()); }), Msg::XmlFileSaveBlankName);

    // A target that is a folder, and a folder path through a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Only the beginning is compared, because the rest of the message may differ with the system.
    EXPECT_TRUE(errorOf([&] { doc->SaveToFile(path(QStringLiteral("folder"))); })
                    .startsWith(QStringLiteral("TXMLFile.SaveToFile: Cannot write the file")));
    const QString plain = write(QStringLiteral("plain"), "keep");
    // "plain" is a file, so no folder of that name can be made. The message names the folder that
    // failed, not the document.
    EXPECT_EQ(errorOf([&] { doc->SaveToFile(path(QStringLiteral("plain/doc.xml"))); }),
              Msg::XmlFileSaveFolderFailed.arg(plain));
    // The file standing in the way must not have been removed or emptied to make room.
    EXPECT_EQ(readBytes(plain), QByteArray("keep"));
}

TEST_F(XmlFileTest, FailedSaveLeavesTheOldFileIntact)
{
    auto doc = TXMLFile::Create<TestDocument>();
    const QString target = write(QStringLiteral("old.xml"), "old content");
    const auto setMode = [](const QString &name, QFileDevice::Permissions mode) {
        ASSERT_TRUE(QFile::setPermissions(name, mode)) << qPrintable(name);
    };
    // Rights are given to others as well as to the owner, because the saves below run as an
    // account that does not own these files.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

    // A read-only file in a folder that takes new files, then a folder that
    // takes none.
    setMode(target, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    // Putting a new file in place of an old one needs rights on the folder only, and here those
    // are granted. The save must still be refused because the target itself is read-only.
    setMode(dir.path(), all);
    {
        // Permission bits do not hold back root, so a test run as root would see the save succeed.
        // The object lives only for this block, and the rights are needed again after it.
        AsNobody nobody;
        ASSERT_TRUE(nobody.ok()) << "cannot give up root's rights";
        const QString error = errorOf([&] { doc->SaveToFile(target); });
        // With an empty second argument the message ends where the system's reason would begin, so
        // it serves as a prefix.
        EXPECT_TRUE(error.startsWith(Msg::XmlFileSaveFailed.arg(target, QString()))) << qPrintable(error);
    }
    EXPECT_EQ(readBytes(target), QByteArray("old content"));

    // Now the other way round: the file may be written but the folder takes no new entries, so no
    // temporary file can be made beside it.
    setMode(target, all);
    setMode(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                            | QFileDevice::ExeOther);
    {
        AsNobody nobody;
        // errorOf() gives "<no error>" when nothing was thrown, so any message at all passes here.
        EXPECT_NE(errorOf([&] { doc->SaveToFile(target); }), QStringLiteral("<no error>"));
    }
    // The owner gets write access back, without which the temporary folder could not be emptied
    // afterwards.
    setMode(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readBytes(target), QByteArray("old content"));
    // Neither failed save may leave a partly written file next to the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.xml")});
}

// ---- Loading --------------------------------------------------------------------------

TEST_F(XmlFileTest, LoadedDocumentRecordsItsFileVersion)
{
    auto doc = load(kDataDir + QStringLiteral("/new_document.xml"));
    // The version is what the file held when it was loaded.
    EXPECT_EQ(doc->FileVersion(), QStringLiteral("Vantrel 3.1.1.50"));
    EXPECT_EQ(doc->GetFieldValue(1), QString());
}

TEST_F(XmlFileTest, FragmentWithTwoTopLevelElementsIsWrappedInTheRoot)
{
    const QString fragment = kDataDir + QStringLiteral("/two_top_level.xml");
    try {
        // Shows first that the stored file really fails as extra content; if it parsed, the load
        // below would not test the wrapping.
        XmlDocument::parseFile(fragment);
        FAIL() << "the fragment parsed";
    } catch (const XmlParseError &error) {
        EXPECT_TRUE(error.isExtraContentAtEnd()) << qPrintable(error.message());
    }
    auto doc = load(fragment);
    EXPECT_EQ(doc->XMLDocument().documentElement().name(), QStringLiteral("TEST_DOC"));
    // The wrapped tree starts with AppVerInfo, yet no file version is recorded for such a
    // fragment.
    EXPECT_EQ(doc->XMLDocument().documentElement().firstChild().name(), QStringLiteral("AppVerInfo"));
    EXPECT_EQ(doc->GetFieldValue(1), QStringLiteral("Fragment & co"));
    EXPECT_TRUE(doc->FileVersion().isEmpty());
}

TEST_F(XmlFileTest, TextAfterTheLastElementIsReportedWhereItStands)
{
    // Read again wrapped in the root, the declaration would be the error,
    // on a line of the wrapped text; the file's own place is line 4.
    const QString file = write(QStringLiteral("trailing.xml"),
                               "<?xml version=\"1.0\"?>\r\n<TEST_DOC>\r\n</TEST_DOC>\r\nstray text\r\n");
    const QString parserMessage = errorOf([&] { XmlDocument::parseFile(file); });
    EXPECT_TRUE(parserMessage.contains(QStringLiteral("(line 4, column 1)"))) << qPrintable(parserMessage);
    EXPECT_EQ(errorOf([&] { load(file); }), parserMessage);
}

TEST_F(XmlFileTest, ForeignRootIsEnclosedInTheExpectedRoot)
{
    // This file is well formed, so no parse error leads to the wrapping; it is the root's name
    // that differs from the expected one. Without an encoding in the declaration the bytes are
    // read as UTF-8.
    const QString file = write(QStringLiteral("foreign.xml"),
                               "<?xml version=\"1.0\"?>\r\n<Header>\r\n\t<Title>Caf\xC3\xA9</Title>\r\n</Header>\r\n");
    auto doc = load(file);
    const XmlNode root = doc->XMLDocument().documentElement();
    EXPECT_EQ(root.name(), QStringLiteral("TEST_DOC"));
    // The old root becomes the only child; no AppVerInfo is added to make up for the missing one.
    EXPECT_EQ(root.childCount(), 1);
    EXPECT_EQ(doc->GetFieldValue(1), QStringLiteral("Caf\u00E9"));
    EXPECT_TRUE(doc->FileVersion().isEmpty());
}

TEST_F(XmlFileTest, LoadErrorsCarryTheirMessages)
{
    // Other parse errors reach the caller as the parser gave them.
    const QByteArray broken[] = {
        "<TEST_DOC><Header></TEST_DOC>",
        "<TEST_DOC><Header><Title>abc",
        "",
        "<TEST_DOC>\x01</TEST_DOC>",
    };
    for (const QByteArray &bytes : broken) {
        const QString file = write(QStringLiteral("broken.xml"), bytes);
        // Parsing the same file directly yields the expected wording, so the test does not depend
        // on the exact text of the parser's messages.
        const QString parserMessage = errorOf([&] { XmlDocument::parseFile(file); });
        EXPECT_FALSE(parserMessage.startsWith(QStringLiteral("TXMLFile")));
        EXPECT_EQ(errorOf([&] { load(file); }), parserMessage) << bytes.constData();
    }

    // A failure after parsing names the file.
    const QString noHeader = write(QStringLiteral("noheader.xml"), "<TEST_DOC><Body/></TEST_DOC>");
    // Here the XML is fine and it is the assignment of the nodes that fails, so the caller gets
    // the file name in front of the inner message.
    EXPECT_EQ(errorOf([&] { load(noHeader); }),
              QStringLiteral("TXMLFile.LoadFromFile: Parse error for file %1\r\nError: "
                             "TTestDocument.AssignNodes: Header node not found.").arg(noHeader));
    // A file that cannot be read, too.
    const QString folder = path(QStringLiteral("sub"));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    TestDocument doc;
    // Reading a folder as a file fails with a reason that comes from the system, so only the part
    // in front of it is compared.
    EXPECT_TRUE(errorOf([&] { doc.LoadFromFile(folder); })
                    .startsWith(QStringLiteral("TXMLFile.LoadFromFile: Parse error for file %1\r\nError: ").arg(folder)));

    const QString missing = path(QStringLiteral("missing.xml"));
    // A missing file is reported by CreateFromFile() with its own prefix, not with the parse error
    // of LoadFromFile().
    EXPECT_EQ(errorOf([&] { load(missing); }), QStringLiteral("TXMLFile.Create: File not found: ") + missing);
}

TEST_F(XmlFileTest, LoadFromStringErrorsArePrefixed)
{
    auto doc = TXMLFile::Create<TestDocument>();
    const QString parserMessage = errorOf([] { XmlDocument::parseText(QStringLiteral("<a>")); });
    // Unlike loading from a file, loading from a string puts its prefix in front of the parser's
    // own errors too.
    EXPECT_EQ(errorOf([&] { doc->LoadFromString(QStringLiteral("<a>")); }),
              QStringLiteral("TXMLFile.LoadFromString: Parse error\r\nError: ") + parserMessage);
    // Well-formed text without a Header fails later, when the nodes are assigned, and gets the
    // same prefix.
    EXPECT_EQ(errorOf([&] { doc->LoadFromString(QStringLiteral("<TEST_DOC/>")); }),
              QStringLiteral("TXMLFile.LoadFromString: Parse error\r\nError: "
                             "TTestDocument.AssignNodes: Header node not found."));
    // A failed parse keeps the document it had.
    EXPECT_EQ(doc->XMLDocument().documentElement().name(), QStringLiteral("TEST_DOC"));
}

TEST_F(XmlFileTest, ExternalEntitiesAreNeverLoaded)
{
    const QString secret = write(QStringLiteral("secret.txt"), "TOP-SECRET");
    // The entity points to a real, readable file with a text that is easy to search for, so a
    // parser that resolved it would show that text in the title.
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE TEST_DOC [<!ENTITY x SYSTEM \"file://"
        + secret.toUtf8() + "\">]>\n<TEST_DOC><Header><Title>&x;</Title></Header></TEST_DOC>";
    const QString file = write(QStringLiteral("xxe.xml"), xml);
    std::unique_ptr<TestDocument> doc;
    // Refusing the file and loading it without the entity's content are both accepted. In either
    // case the text may appear neither in the message nor in the tree nor in a saved copy.
    const QString error = errorOf([&] { doc = load(file); });
    EXPECT_FALSE(error.contains(QStringLiteral("TOP-SECRET")));
    if (doc) {
        EXPECT_FALSE(doc->XMLDocument().toText().contains(QStringLiteral("TOP-SECRET")));
        doc->SaveToFile(path(QStringLiteral("out.xml")), QStringLiteral("UTF-8"));
        EXPECT_FALSE(readBytes(path(QStringLiteral("out.xml"))).contains("TOP-SECRET"));
    }
}

TEST_F(XmlFileTest, LoadWrappedReadsTextFilesByTheirMark)
{
    // Without a mark the bytes are tried as UTF-8. A lone E9 before "<" is not valid UTF-8, so the
    // second file is read in a single-byte encoding and gives the same letter. The third is
    // recognized by its mark.
    const struct { QByteArray bytes; QString title; } cases[] = {
        {"<Header><Title>caf\xC3\xA9</Title></Header>\n", QStringLiteral("caf\u00E9")},
        {"<Header><Title>caf\xE9</Title></Header>", QStringLiteral("caf\u00E9")},
        {utf16le(QStringLiteral("<Header><Title>\u20AC</Title></Header>")), QStringLiteral("\u20AC")},
    };
    for (const auto &c : cases) {
        const QString file = write(QStringLiteral("wrapped.txt"), c.bytes);
        auto doc = TXMLFile::Create<TestDocument>();
        // LoadWrapped() only returns the text inside the root element; it becomes the document
        // when LoadFromString() parses it.
        doc->LoadFromString(doc->LoadWrapped(file));
        EXPECT_EQ(doc->GetFieldValue(1), c.title);
    }
    const QString file = write(QStringLiteral("lines.txt"), "a\r\nb\nc\r");
    // All three kinds of line end become CR LF. The CR at the end closes the third line and does
    // not add an empty fourth.
    EXPECT_EQ(TXMLFile::Create<TestDocument>()->LoadWrapped(file),
              QStringLiteral("<TEST_DOC>\r\na\r\nb\r\nc\r\n</TEST_DOC>"));
}

// ---- Paths and the single-text-node rule ----------------------------------------------

TEST_F(XmlFileTest, PathReadsAndTheirErrors)
{
    auto doc = TXMLFile::Create<TestDocument>();
    doc->SetFieldValue(1, QStringLiteral("T"));
    const QString notSingle = QStringLiteral("Element does not contain a single text node");
    // A path that leads to no element reads as empty, wherever it stops matching. Stepping below
    // an element that exists but has no children is an error, as Note shows. An empty path means
    // the root, which has child elements and so no single text.
    const struct { const char *path; QString result; } cases[] = {
        {"Header/Title", QStringLiteral("T")},
        {"Header/Missing", QString()},
        {"Body/Nothing/Deeper", QString()},
        {"Header/Note/Deeper", QStringLiteral("TXMLFile.NodeFromPath: Node (Deeper) has no children in path (Header/Note/Deeper).")},
        {"Header", notSingle},
        {"", notSingle},
    };
    for (const auto &c : cases) {
        // Takes either the text or the error's message, so one table can hold both outcomes.
        QString result;
        try {
            result = doc->GetNodeText(QString::fromLatin1(c.path));
        } catch (const VantrelError &error) {
            result = error.message();
        }
        EXPECT_EQ(result, c.result) << c.path;
    }
    EXPECT_EQ(doc->NodeFromPath(QString()), doc->XMLDocument().documentElement());
    // Writing follows the same rule as reading, which keeps a wrong path from replacing a whole
    // branch with text.
    EXPECT_EQ(errorOf([&] { doc->SetNodeText(QStringLiteral("Header"), QStringLiteral("x")); }), notSingle);
}

TEST_F(XmlFileTest, SetNodeTextCreatesMissingElementsAtTheEnd)
{
    auto doc = TXMLFile::Create<TestDocument>();
    // Two levels are missing here, German and Keywords; both are made on the way, each behind the
    // children already there.
    doc->SetNodeText(QStringLiteral("Body/Descriptions/German/Keywords"), QStringLiteral("a\r\nb"));
    const XmlNode descriptions = doc->NodeFromPath(QStringLiteral("Body/Descriptions"));
    // The accesses to child 1 below rely on this count: one child from the new document plus the
    // added one.
    ASSERT_EQ(descriptions.childCount(), 2);
    EXPECT_EQ(descriptions.child(1).name(), QStringLiteral("German"));
    EXPECT_EQ(descriptions.child(1).childCount(), 1);
    EXPECT_EQ(descriptions.child(1).firstChild().name(), QStringLiteral("Keywords"));
    // The tree holds a plain line feed, while GetNodeText() gives the caller CR LF again.
    EXPECT_EQ(descriptions.child(1).firstChild().text(), QStringLiteral("a\nb"));
    EXPECT_EQ(doc->GetNodeText(QStringLiteral("Body/Descriptions/German/Keywords")), QStringLiteral("a\r\nb"));

    // An element without children gets its first text child, even an empty one.
    doc->SetNodeText(QStringLiteral("Header/Note"), QString());
    // After this the element counts as having a child, so an empty text is not the same as never
    // having set one.
    EXPECT_EQ(doc->NodeFromPath(QStringLiteral("Header/Note")).childCount(), 1);
}

TEST_F(XmlFileTest, TextOfACDataChildReads)
{
    auto doc = TXMLFile::Create<TestDocument>();
    doc->LoadFromString(QStringLiteral("<TEST_DOC><Header><Title><![CDATA[a<b\n&c]]></Title></Header></TEST_DOC>"));
    // CDATA is read like text, including the change of the line feed to CR LF.
    EXPECT_EQ(doc->GetFieldValue(1), QStringLiteral("a<b\r\n&c"));
    doc->SetFieldValue(1, QStringLiteral("plain"));
    // Writing replaces the CDATA section with a text node, which matters because the serializer
    // does not write CDATA.
    EXPECT_EQ(doc->NodeFromPath(QStringLiteral("Header/Title")).firstChild().type(), XmlNode::Type::Text);
}

TEST_F(XmlFileTest, HasNonASCIIText)
{
    // Only text nodes that are the content of an element count. The tilde is the last printable
    // ASCII character and must not trigger the check, while the character beyond the BMP must be
    // noticed although it is stored as two units.
    const struct { const char *xml; bool nonAscii; } cases[] = {
        {"<TEST_DOC><Header><Title>plain ~</Title></Header></TEST_DOC>", false},
        {"<TEST_DOC><Header><Title>plain</Title><Note>caf\u00E9</Note></Header></TEST_DOC>", true},
        {"<TEST_DOC><Header><Title>\u20AC</Title></Header></TEST_DOC>", true},
        {"<TEST_DOC><Header><Title>~ \U0001F600</Title></Header></TEST_DOC>", true}, // beyond the BMP
        {"<TEST_DOC>\u00E9<Header><Title/></Header></TEST_DOC>", false},              // beside elements
        {"<TEST_DOC><Header><Title><![CDATA[\u00E9]]></Title></Header></TEST_DOC>", false}, // not a text node
    };
    for (const auto &c : cases) {
        auto doc = TXMLFile::Create<TestDocument>();
        doc->LoadFromString(QString::fromUtf8(c.xml));
        EXPECT_EQ(doc->HasNonASCIIText(), c.nonAscii) << c.xml;
    }
}
