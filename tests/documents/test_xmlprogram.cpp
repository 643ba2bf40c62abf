/*
 * Checks how a program document is created, loaded, tied to form controls, validated and saved, by
 * comparing field values, node order, error texts and file bytes. Numbered fields are reached by
 * an index from 1 to 47, while descriptions are reached by the name of their control, which is
 * turned into a path. Loading can change things before a field is read: it may rewrite the file on
 * disk after a question to the user, and it renames old description elements in memory. Fakes
 * stand in for the dialogs and the validator, so an expected dialog has to be announced before the
 * load that raises it.
 */
#include "documents/xmlprogram.h"

#include "documents/formcontrol.h"

#include "asnobody.h"
#include "fakevalidator.h"
#include "scripteddialogs.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = FieldControl::Kind;

// The tag decides how the document treats the control: 1 to 47 is a field index, and 888 marks a
// description bound by its name. The caller owns the result until it is moved into a page with
// add().
std::unique_ptr<FormControl> control(Kind kind, int tag, const QString &name, const QString &text = QString())
{
    auto made = std::make_unique<FormControl>(kind, name, tag);
    made->setText(text);
    return made;
}

std::string fixture(const char *name)
{
    return readFile(QStringLiteral(VANTREL_TEST_DATA_DIR "/") + QLatin1String(name)).toStdString();
}

// Both arguments are pasted in as raw bytes, so they must bring their own tabs and CR LF. The
// descriptions land inside Program_Descriptions; the second text follows that element, directly
// under the root. Tests that compare whole files depend on this layout.
QByteArray programWith(const QByteArray &descriptions, const QByteArray &more = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<VANTREL_PML>\r\n"
           "\t<AppVerInfo>Vantrel 3.1.1.50</AppVerInfo>\r\n\t<CompanyName />\r\n"
           "\t<Program_Info>\r\n\t\t<Program_Name>Tool</Program_Name>\r\n\t</Program_Info>\r\n"
           "\t<Program_Descriptions>\r\n" + descriptions + "\t</Program_Descriptions>\r\n"
           + more + "</VANTREL_PML>\r\n";
}

} // namespace

TEST(TXMLProgram, NewDocumentSavesAsTheFixture)
{
    QTemporaryDir dir;
    auto program = TXMLFile::Create<TXMLProgram>();
    const QString target = dir.filePath("new.pml");
    // A null encoding name and no byte order mark: the bytes must then equal the stored fixture
    // exactly.
    program->SaveToFile(target, QString(), false);
    EXPECT_EQ(readFile(target).toStdString(), fixture("new_program.pml"));
}

TEST(TXMLProgram, FieldTableNamesIndicesAndRanges)
{
    auto program = TXMLFile::Create<TXMLProgram>();
    // Field 1 is known as Company_Name but kept in the element CompanyName, so a name lookup and a
    // path lookup need different spellings.
    EXPECT_EQ(program->FieldIndex("Company_Name"), 1);
    EXPECT_EQ(program->FieldIndex("CompanyName"), -1); // the element name is not the field name
    EXPECT_EQ(program->FieldIndex("program_category_class"), 47);
    // Descriptions are no numbered fields, so their names have no index.
    EXPECT_EQ(program->FieldIndex("Keywords"), -1);

    program->SetFieldValue(1, "Acme");
    // 0 and 48 lie just outside the field range. Field 17 is inside it, but without an element in
    // the document there is nowhere to put the text.
    program->SetFieldValue(0, "dropped");
    program->SetFieldValue(48, "dropped");
    program->SetFieldValue(17, "no element in a new document: dropped");
    // Read after the dropped writes, so one of them falling through to field 1 would be noticed.
    EXPECT_EQ(program->GetFieldValue(1), "Acme");
    EXPECT_EQ(program->GetFieldValue(0), "");
    EXPECT_EQ(program->GetFieldValue(48), "");
    EXPECT_EQ(program->GetFieldValue(17), "");
    EXPECT_EQ(program->GetNodeText("CompanyName"), "Acme");
}

TEST(TXMLProgram, CompatibilityFieldsAreReadFromOlderFiles)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("old.pml");
    // Field 17 has no element in a new document; here the file brings one, and the field reads it.
    // The groups a file leaves out do not stop the load.
    writeFile(source, "<VANTREL_PML><CompanyName>Acme</CompanyName><Program_Info>"
                      "<Program_Categories>Tools</Program_Categories><Includes_DirectX>Y</Includes_DirectX>"
                      "<File_Info><Filename_Long>tool_setup.exe</Filename_Long></File_Info>"
                      "</Program_Info><Program_Descriptions/>"
                      "<Web_Info><Download_URLs><Primary_Download_URL>http://a.example/t.zip"
                      "</Primary_Download_URL></Download_URLs></Web_Info></VANTREL_PML>");
    auto program = TXMLFile::CreateFromFile<TXMLProgram>(source);
    EXPECT_EQ(program->GetFieldValue(1), "Acme");
    EXPECT_EQ(program->GetFieldValue(17), "Tools");
    EXPECT_EQ(program->GetFieldValue(21), "Y");
    EXPECT_EQ(program->GetFieldValue(25), "tool_setup.exe");
    EXPECT_EQ(program->GetFieldValue(41), "http://a.example/t.zip");
    // A missing group reads as empty text, just like a missing element.
    EXPECT_EQ(program->GetFieldValue(36), ""); // no Application_URLs group
}

TEST(TXMLProgram, FilesThatCannotBeBoundDoNotLoad)
{
    QTemporaryDir dir;
    struct Case
    {
        QByteArray content;
        QString message;
    };
    // Set before the table, because the first expected message contains this path.
    const QString source = dir.filePath("bad.pml");
    // The texts show where each failure arises. A missing Program_Info is reported with the load's
    // own prefix and the file path, while the two failures from handling the descriptions arrive
    // without them. In the last case the old-style element holds the text "a" followed by an
    // element, so it has no single text to carry over.
    const Case cases[] = {
        {"<VANTREL_PML><Program_Descriptions/></VANTREL_PML>",
         "TXMLFile.LoadFromFile: Parse error for file " + source
             + "\r\nError: TXMLProgram.AssignNodes: Program_Info node not found."},
        {"<VANTREL_PML><Program_Info/></VANTREL_PML>",
         "TXMLProgram.NormalizeDescriptionNames: Program_Descriptions node not found."},
        // An old-style description whose text is not a single text node.
        {"<VANTREL_PML><Program_Info/><Program_Descriptions><German>"
         "<German_Keywords>a<b/></German_Keywords></German></Program_Descriptions></VANTREL_PML>",
         "Element does not contain a single text node"},
    };
    for (const Case &c : cases) {
        writeFile(source, c.content);
        try {
            TXMLFile::CreateFromFile<TXMLProgram>(source);
            // Records the failure and goes on, so the remaining contents are still tried.
            ADD_FAILURE() << c.content.constData();
        } catch (const VantrelError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(TXMLProgram, DescriptionPaths)
{
    // An "x" separates the language from the element name, and a name without one belongs to
    // English. Luxembourgish has an x of its own: a split at the first x would turn
    // "LuxembourgishxKeywords" into "Lu" and "embourgishxKeywords", so the separator has to be
    // found in another way.
    const std::pair<QString, QString> cases[] = {
        {"Keywords", "Program_Descriptions/English/Keywords"},
        {"Char_Desc_2000", "Program_Descriptions/English/Char_Desc_2000"},
        {"FrenchxKeywords", "Program_Descriptions/French/Keywords"},
        {"GermanxChar_Desc_45", "Program_Descriptions/German/Char_Desc_45"},
        {"GermanxChar_Desc_450", "Program_Descriptions/German/Char_Desc_450"},
        {"LuxembourgishxKeywords", "Program_Descriptions/Luxembourgish/Keywords"},
        {"LuxembourgishxChar_Desc_80", "Program_Descriptions/Luxembourgish/Char_Desc_80"},
    };
    for (const auto &[name, path] : cases)
        EXPECT_EQ(TXMLProgram::DescriptionPath(name), path) << qPrintable(name);
}

TEST(TXMLProgram, DescriptionControlsBindByName)
{
    auto program = TXMLFile::Create<TXMLProgram>();
    // A plain container without a tag: ReadFromControls has to reach the controls inside it.
    FormControl page(Kind::Other, QString());
    page.add(control(Kind::Memo, 888, "Char_Desc_250", "two\r\nlines"));
    page.add(control(Kind::LineEdit, 888, "GermanxKeywords", "Werkzeug"));
    page.add(control(Kind::Memo, 888, "GermanxChar_Desc_2000", "lang"));
    // Right tag and a well-formed name, but a check box is no text control, so no Italian element
    // may come of it.
    page.add(control(Kind::CheckBox, 888, "ItalianxKeywords"));
    program->ReadFromControls(page);

    // Line breaks are held as a bare LF in the document and turned back into CR LF when a control
    // is filled, as the end of this test shows.
    EXPECT_EQ(program->NodeFromPath("Program_Descriptions/English/Char_Desc_250").text(), "two\nlines");
    // German is appended after English, its elements in the order of the controls.
    const XmlNode german_ = program->NodeFromPath("Program_Descriptions").lastChild();
    // The document had no German element before; the first German control creates it, and the
    // second adds to the same one.
    EXPECT_EQ(german_.name(), "German");
    EXPECT_EQ(german_.childCount(), 2);
    EXPECT_EQ(german_.child(0).name(), "Keywords");
    EXPECT_EQ(german_.child(1).name(), "Char_Desc_2000");
    EXPECT_FALSE(program->NodeFromPath("Program_Descriptions/Italian"));

    const auto shown = control(Kind::Memo, 888, "Char_Desc_250");
    // WriteControl goes from the document to the control, ReadControl and ReadFromControls from
    // the controls to the document.
    program->WriteControl(*shown);
    EXPECT_EQ(shown->text(), "two\r\nlines");
}

TEST(TXMLProgram, ShowingALanguageWithoutChildrenFails)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("p.pml");
    // The language element exists but is empty, which is a different case from a language that is
    // absent.
    writeFile(source, programWith("\t\t<English />\r\n\t\t<German></German>\r\n"));
    auto program = TXMLFile::CreateFromFile<TXMLProgram>(source);
    const auto edit = control(Kind::LineEdit, 888, "GermanxKeywords", "kept");
    try {
        program->WriteControl(*edit);
        FAIL() << "read through an element without children";
    } catch (const VantrelError &e) {
        // The name in the message is the path step being looked for, Keywords; the element without
        // children is its parent, German.
        EXPECT_EQ(e.message(), "TXMLFile.NodeFromPath: Node (Keywords) has no children in path "
                               "(Program_Descriptions/German/Keywords).");
    }
}

TEST(TXMLProgram, FileSizeDerivation)
{
    struct Case
    {
        const char *bytes;
        const char *kibibytes;
        const char *mebibytes;
    };
    // Kibibytes are cut off and mebibytes rounded to two places: 1,234,567 / 1024 is 1205.6,
    // giving 1205, and 1,234,567 / 1048576 is 1.177, giving 1.18. A positive size never shows as
    // nothing, so 1 byte gives 1 and 0.01. 3000000000 and 5368709120 do not fit a signed 32-bit
    // number. Zero, negative, unreadable and too large sizes leave both results empty.
    const Case cases[] = {
        {"1,234,567", "1205", "1.18"},
        {"1", "1", "0.01"},
        {"1048576", "1024", "1.00"},
        {"1.5", "1", "0.01"}, // the separators go, so this reads as 15
        {"3000000000", "2929687", "2861.02"},
        {"3.000.000.000", "2929687", "2861.02"},
        {"5368709120", "5242880", "5120.00"},
        {"0", "", ""},
        {"-5", "", ""},
        {"", "", ""},
        {"12 MB", "", ""},
        {"99999999999999999999", "", ""}, // beyond 64 bits
    };
    for (const Case &c : cases) {
        const auto [k, mb] = TXMLProgram::DerivedFileSizes(QString::fromLatin1(c.bytes));
        EXPECT_EQ(k, QLatin1String(c.kibibytes)) << c.bytes;
        EXPECT_EQ(mb, QLatin1String(c.mebibytes)) << c.bytes;
    }

    // Reading the size control fills the two derived fields, and clears them again.
    auto program = TXMLFile::Create<TXMLProgram>();
    const auto size = control(Kind::LineEdit, 26, "File_Size_Bytes", "1,234,567");
    // Field 26 keeps the text as typed, commas included; only the calculation drops the
    // separators.
    program->ReadControl(*size);
    EXPECT_EQ(program->GetFieldValue(26), "1,234,567");
    EXPECT_EQ(program->GetFieldValue(27), "1205");
    EXPECT_EQ(program->GetFieldValue(28), "1.18");
    // The fields hold values from the previous read, so an unreadable size must empty them, or
    // they would describe a size no longer there.
    size->setText("none");
    program->ReadControl(*size);
    EXPECT_EQ(program->GetFieldValue(27), "");
    EXPECT_EQ(program->GetFieldValue(28), "");
}

TEST(TXMLProgram, CategoryClassSetsTheSpecificCategory)
{
    auto program = TXMLFile::Create<TXMLProgram>();
    const auto combo = control(Kind::ComboBox, 47, "Program_Category_Class");
    combo->setItems({"Desktop::Icons", "Web Development::HTML Tools"});
    // The combo box gives the text of the selected item, and field 16 is derived from that text in
    // the same read.
    combo->setSelectedIndex(1);
    program->ReadControl(*combo);
    EXPECT_EQ(program->GetFieldValue(47), "Web Development::HTML Tools");
    EXPECT_EQ(program->GetFieldValue(16), "Development Tools");
    // With nothing selected the class is empty, and an empty class maps to an empty category
    // rather than to Miscellaneous.
    combo->setSelectedIndex(-1);
    program->ReadControl(*combo);
    EXPECT_EQ(program->GetFieldValue(47), "");
    EXPECT_EQ(program->GetFieldValue(16), "");

    // Tags above the field range (the build option edits) are left alone.
    const auto buildOption = control(Kind::LineEdit, 900, "editBuildPwd", "secret");
    // 900 is above 47 and is not the 888 of the descriptions, so neither direction finds anything
    // to do and neither fails.
    program->ReadControl(*buildOption);
    program->WriteControl(*buildOption);
    EXPECT_EQ(buildOption->text(), "secret");
}

TEST(TXMLProgram, OutdatedADDSIsRepairedAfterOk)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("adds.pml");
    // A dollar sign is not allowed in an XML element name, so the tag has to be replaced in the
    // file's text before an XML parser can take it.
    const QByteArray section = "\t<ADDS>\r\n\t\t<ADDS_BASIC_$FEE>5</ADDS_BASIC_$FEE>\r\n\t</ADDS>\r\n";
    writeFile(source, programWith("\t\t<English />\r\n", section));

    ScriptedDialogs dialogs;
    // Here the full wording of the question is fixed; the later tests name only the tag it
    // mentions.
    dialogs.expectOkCancel(ScriptedDialogs::exactly(
                               "The file contains the outdated ADDS extension, which causes a compatibility "
                               "problem with XML. The ADDS_BASIC_$FEE tag will be renamed to resolve this."),
                           UserDialogs::Answer::Ok);
    auto program = TXMLFile::CreateFromFile<TXMLProgram>(source);
    EXPECT_EQ(program->GetNodeText("ADDS/ADDS_BASIC_USDFEE"), "5");
    QByteArray repaired = programWith("\t\t<English />\r\n", section);
    // The pattern ends in ">" and so fits the opening and the closing tag alike. Those two names
    // are the only bytes of the file that may change.
    repaired.replace("ADDS_BASIC_$FEE>", "ADDS_BASIC_USDFEE>");
    EXPECT_EQ(readFile(source), repaired);
}

TEST(TXMLProgram, DecliningTheADDSRepairLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("adds.pml");
    const QByteArray content = programWith("", "\t<ADDS><ADDS_BASIC_$FEE>5</ADDS_BASIC_$FEE></ADDS>\r\n");
    writeFile(source, content);

    ScriptedDialogs dialogs;
    dialogs.expectOkCancel("ADDS_BASIC_$FEE", UserDialogs::Answer::Cancel);
    // Cancel raises a type of its own, so a caller can tell the user's refusal from a file that
    // failed to load.
    EXPECT_THROW(TXMLFile::CreateFromFile<TXMLProgram>(source), ProgramLoadDeclined);
    EXPECT_EQ(readFile(source), content);

    // Without the outdated tag, or without a readable file, nobody is asked
    // (the fake fails on any dialog it was not told of).
    writeFile(source, programWith("", "\t<ADDS><ADDS_BASIC_USDFEE>5</ADDS_BASIC_USDFEE></ADDS>\r\n"));
    // True means that loading may go on. A missing file also gives true: the repair has nothing to
    // do there and raises no error of its own.
    EXPECT_TRUE(TXMLProgram::FixOutdatedADDS(source));
    EXPECT_TRUE(TXMLProgram::FixOutdatedADDS(dir.filePath("missing.pml")));
}

TEST(TXMLProgram, ADDSRepairThatCannotBeWrittenFailsTheLoad)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("adds.pml");
    const QByteArray content = programWith("", "\t<ADDS><ADDS_BASIC_$FEE>5</ADDS_BASIC_$FEE></ADDS>\r\n");
    writeFile(source, content);
    // A folder that takes no new file, so the repaired copy cannot be
    // written beside the original. Giving up root keeps root's group, so
    // the group bits are the ones that bind.
    using P = QFileDevice;
    // The file itself stays writable for everybody, so the failure can only come from the folder.
    ASSERT_TRUE(QFile::setPermissions(source, P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup
                                                  | P::ReadOther | P::WriteOther));
    // Read and execute rights let the file be found and opened, but without the write right no new
    // entry can be made in the folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), P::ReadOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup
                                                      | P::ReadOther | P::ExeOther));
    ScriptedDialogs dialogs;
    dialogs.expectOkCancel("ADDS_BASIC_$FEE", UserDialogs::Answer::Ok);
    {
        // Root is not held back by permission bits, so the rights have to go for the repair to
        // fail at all. The inner block ends this object's life before the folder is opened up
        // again below.
        AsNobody nobody;
        ASSERT_TRUE(nobody.ok()) << "cannot give up root's rights";
        try {
            // Called directly instead of through a load, so the exception can come from nowhere
            // else.
            TXMLProgram::FixOutdatedADDS(source); // the load's first step
            ADD_FAILURE() << "the repair was not written, yet loading would go on";
        } catch (const VantrelError &e) {
            // Only the start is compared; whatever follows the file name is left open.
            EXPECT_TRUE(e.message().startsWith("TXMLProgram.FixOutdatedADDS: Cannot write the file " + source))
                << qPrintable(e.message());
        }
    }
    // Removing a file needs the write right on its folder, so without this QTemporaryDir could not
    // clean up.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), P::ReadOwner | P::WriteOwner | P::ExeOwner));
    EXPECT_EQ(readFile(source), content);
    // Hidden files are listed too, so a half-written copy left under a dotted name would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"adds.pml"});
}

TEST(TXMLProgram, OldDescriptionNamesAreRenamedInPlace)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("old.pml");
    // Only the prefix of the enclosing language is taken off, and only if a name remains. Inside
    // German, German_Keywords becomes Keywords, English_Keywords has a foreign prefix and stays,
    // and German_ stays because nothing would be left of it.
    writeFile(source, programWith("\t\t<English>\r\n\t\t\t<Keywords>tool</Keywords>\r\n\t\t</English>\r\n"
                                  "\t\t<German>\r\n"
                                  "\t\t\t<German_Keywords>werkzeug</German_Keywords>\r\n"
                                  "\t\t\t<Note>bleibt</Note>\r\n"
                                  "\t\t\t<German_Char_Desc_45>kurz</German_Char_Desc_45>\r\n"
                                  "\t\t\t<English_Keywords>other prefix</English_Keywords>\r\n"
                                  "\t\t\t<German_>no name left</German_>\r\n"
                                  "\t\t</German>\r\n"));
    auto program = TXMLFile::CreateFromFile<TXMLProgram>(source);
    const XmlNode german = program->NodeFromPath("Program_Descriptions/German");
    QStringList names;
    // Nodes other than elements, such as white space between the tags, are passed over. The order
    // of the names shows that a renamed element keeps its place among its neighbours.
    for (XmlNode c = german.firstChild(); c; c = c.nextSibling()) {
        if (c.isElement())
            names << c.name() + "=" + c.text();
    }
    EXPECT_EQ(names, QStringList({"Keywords=werkzeug", "Note=bleibt", "Char_Desc_45=kurz",
                                  "English_Keywords=other prefix", "German_=no name left"}));

    const QString target = dir.filePath("saved.pml");
    program->SaveToFile(target);
    const QByteArray bytes = readFile(target);
    // The rename reaches the disk only with this save; the indentation stays as it was.
    EXPECT_TRUE(bytes.contains("\t\t<German>\r\n\t\t\t<Keywords>werkzeug</Keywords>\r\n"));
    EXPECT_FALSE(bytes.contains("German_Keywords"));
}

TEST(TXMLProgram, ValidateWalksFieldsThenDescriptions)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("p.pml");
    writeFile(source, programWith("\t\t<English>\r\n\t\t\t<Keywords>bad</Keywords>\r\n\t\t</English>\r\n"
                                  "\t\t<French>\r\n\t\t\t<Keywords>bad</Keywords>\r\n"
                                  "\t\t\t<Char_Desc_45>ok</Char_Desc_45>\r\n\t\t</French>\r\n"));
    auto program = TXMLFile::CreateFromFile<TXMLProgram>(source);
    program->NodeFromPath("CompanyName").setText("bad"); // field 1 is never tested

    FakeValidator validator;
    // The list is out of field order and is joined by a failing value, so the errors below must
    // take their order from the walk.
    validator.failing = {"Program_Category_Class", "Program_Name", "Includes_DirectX"};
    validator.failingValues = {"bad"};
    ErrorList errors;
    program->Validate(validator, errors);

    // 46 calls for fields 2 to 47, then six for each of the two languages: the keywords and five
    // description lengths. A field n is therefore call n - 2, so field 21 is call 19.
    ASSERT_EQ(validator.calls.size(), 46 + 2 * 6);
    EXPECT_EQ(validator.calls.at(0), "Program_Info|Program_Name|Tool");
    EXPECT_EQ(validator.calls.at(19), "Program_Info|Includes_DirectX|"); // no element: empty text
    EXPECT_EQ(validator.calls.at(45), "Program_Info|Program_Category_Class|");
    // English starts at 46 and French six later at 52, which makes 53 the French Char_Desc_45. The
    // first part stays Program_Info although these elements lie under Program_Descriptions.
    EXPECT_EQ(validator.calls.at(46), "Program_Info|Keywords|bad");
    // English has no such element in the file, yet it is tested with empty text like an absent
    // field.
    EXPECT_EQ(validator.calls.at(47), "Program_Info|Char_Desc_45|");
    EXPECT_EQ(validator.calls.at(53), "Program_Info|Char_Desc_45|ok");
    // The language in front tells apart two descriptions that share an element name and a help
    // text. The bad company name adds no line.
    EXPECT_EQ(errors.lines, QStringList({"Program_Name: doc of Program_Name",
                                         "Includes_DirectX: doc of Includes_DirectX",
                                         "Program_Category_Class: doc of Program_Category_Class",
                                         "English/Keywords: doc of Keywords",
                                         "French/Keywords: doc of Keywords"}));
}
