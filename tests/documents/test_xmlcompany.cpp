// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/xmlcompany.h"

#include "fakevalidator.h"

#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three oddities in one file: a field name in the wrong case, an element that is no field, and no
// Contact_Info group.
const QByteArray kSmallCompany =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<VANTREL_CML><AppVerInfo>Vantrel 3.0</AppVerInfo>\n"
    "<Company_Info><COMPANY_NAME>Upper</COMPANY_NAME><City_Town>Lyon</City_Town>"
    "<Extra>kept out</Extra></Company_Info></VANTREL_CML>\n";

} // namespace

TEST(TXMLCompany, NewDocumentSavesAsTheFixture)
{
    QTemporaryDir dir;
    auto company = TXMLFile::Create<TXMLCompany>();
    const QString target = dir.filePath("new.cml");
    // The window saves with no encoding and no mark; company files are UTF-8
    // whatever encoding is asked for.
    company->SaveToFile(target, QStringLiteral("Windows-1252"), false);
    // The comparison is byte for byte, so the line ends, tabs and declaration of the template
    // count as much as its elements.
    EXPECT_EQ(readFile(target).toStdString(), readFile(VANTREL_TEST_DATA_DIR "/new_company.cml").toStdString());
}

TEST(TXMLCompany, FieldsRoundTripThroughAFile)
{
    QTemporaryDir dir;
    auto company = TXMLFile::Create<TXMLCompany>();
    // Each value carries its own index, so two fields bound to the same element would show up, and
    // an accented letter, so the encoding is exercised too.
    for (int i = 1; i <= TXMLCompany::FieldCount; ++i)
        company->SetFieldValue(i, QStringLiteral("v%1 \u00E9").arg(i));
    company->SetFieldValue(2, QStringLiteral("line 1\r\nline 2 & <3>"));
    const QString target = dir.filePath("c.cml");
    company->SaveToFile(target);

    const QByteArray bytes = readFile(target);
    // Only the ampersand and the opening bracket are escaped; the closing bracket is written as it
    // is, and the line break inside the value stays CR LF.
    EXPECT_TRUE(bytes.contains("\t\t<Address_1>line 1\r\nline 2 &amp; &lt;3></Address_1>\r\n"));
    // Field 8 directly follows field 4 in the file: the elements stand in the template's order,
    // not in the order of the field indices.
    EXPECT_TRUE(bytes.contains("\t\t<City_Town>v4 \xC3\xA9</City_Town>\r\n\t\t<State_Province>v8"));
    EXPECT_TRUE(bytes.contains("\t\t\t<Fax_Phone>v21 \xC3\xA9</Fax_Phone>\r\n\t\t</Support_Info>"));

    auto loaded = TXMLFile::CreateFromFile<TXMLCompany>(target);
    EXPECT_EQ(loaded->FileVersion(), "Vantrel 3.1.1.50");
    EXPECT_EQ(loaded->GetFieldValue(2), "line 1\r\nline 2 & <3>");
    for (int i = 3; i <= TXMLCompany::FieldCount; ++i)
        EXPECT_EQ(loaded->GetFieldValue(i), QStringLiteral("v%1 \u00E9").arg(i)) << i;
}

TEST(TXMLCompany, FieldTableNamesAndIndices)
{
    auto company = TXMLFile::Create<TXMLCompany>();
    // The lookup by name ignores case, unlike the matching of element names when a file is loaded.
    EXPECT_EQ(company->FieldIndex("company_name"), 1);
    EXPECT_EQ(company->FieldIndex("State_Province"), 8);
    EXPECT_EQ(company->FieldIndex("Fax_Phone"), 21);
    EXPECT_EQ(company->FieldIndex("Program_Name"), -1);
    // Contact_Info is an element of the document, but it groups fields and is none itself, so it
    // has no index.
    EXPECT_EQ(company->FieldIndex("Contact_Info"), -1);
    EXPECT_EQ(company->GetRootName(), "VANTREL_CML");

    // Outside 1..21 nothing is read and nothing is written.
    const QString before = company->XMLDocument().toText();
    for (int index : {0, 22, -1}) {
        EXPECT_EQ(company->GetFieldValue(index), "") << index;
        company->SetFieldValue(index, "dropped");
        EXPECT_EQ(company->GetFieldValue(index), "") << index;
    }
    // Comparing the whole document also catches a write that lands on some other node, which
    // reading back the same index would miss.
    EXPECT_EQ(company->XMLDocument().toText(), before);
}

TEST(TXMLCompany, LoadsPartialFilesAndIgnoresWhatIsNotAField)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("small.cml");
    writeFile(source, kSmallCompany);
    auto company = TXMLFile::CreateFromFile<TXMLCompany>(source);

    EXPECT_EQ(company->FileVersion(), "Vantrel 3.0");
    EXPECT_EQ(company->GetFieldValue(1), ""); // names match with case
    EXPECT_EQ(company->GetFieldValue(4), "Lyon");
    company->SetFieldValue(9, "no Contact_Info group: dropped");
    // A field whose group is absent from the loaded file has no element to hold the text, and
    // setting it does not create one.
    EXPECT_EQ(company->GetFieldValue(9), "");

    // Saving starts from the template, so only template elements are written.
    auto saved = TXMLFile::Create<TXMLCompany>();
    // Fields absent from the loaded file read as empty text, so copying all 21 needs no test for
    // presence.
    for (int i = 1; i <= TXMLCompany::FieldCount; ++i)
        saved->SetFieldValue(i, company->GetFieldValue(i));
    const QString target = dir.filePath("saved.cml");
    saved->SaveToFile(target);
    const QByteArray bytes = readFile(target);
    EXPECT_FALSE(bytes.contains("Extra"));
    EXPECT_FALSE(bytes.contains("COMPANY_NAME"));
    EXPECT_TRUE(bytes.contains("<City_Town>Lyon</City_Town>"));
}

TEST(TXMLCompany, LoadsFilesThatNeedTheRootRepairs)
{
    QTemporaryDir dir;
    // Neither text has the VANTREL_CML root that the fields are looked up under, and the second is
    // not well-formed XML, which allows one top-level element only. Both must still give field 1.
    const QByteArray cases[] = {
        // a bare company section as the root
        "<Company_Info><Company_Name>Bare</Company_Name></Company_Info>",
        // two top-level elements and no declaration
        "<AppVerInfo>Vantrel 2.0</AppVerInfo>\r\n<Company_Info><Company_Name>Bare</Company_Name></Company_Info>\r\n",
    };
    for (const QByteArray &content : cases) {
        const QString source = dir.filePath("bare.cml");
        writeFile(source, content);
        auto company = TXMLFile::CreateFromFile<TXMLCompany>(source);
        EXPECT_EQ(company->GetFieldValue(1), "Bare") << content.constData();
    }
}

TEST(TXMLCompany, FileWithoutCompanyInfoDoesNotLoad)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("bad.cml");
    writeFile(source, "<VANTREL_CML><AppVerInfo>x</AppVerInfo><Contact_Info/></VANTREL_CML>");
    try {
        TXMLFile::CreateFromFile<TXMLCompany>(source);
        FAIL() << "loaded a company file without Company_Info";
    } catch (const VantrelError &e) {
        // The whole text is compared: the message from AssignNodes is kept, and the load puts its
        // own name and the file's path in front.
        EXPECT_EQ(e.message(), "TXMLFile.LoadFromFile: Parse error for file " + source
                                   + "\r\nError: TXMLCompany.AssignNodes: Company_Info node not found.");
    }
}

TEST(TXMLCompany, ValidateWalksTheFieldsInIndexOrder)
{
    auto company = TXMLFile::Create<TXMLCompany>();
    company->SetFieldValue(1, "Acme\r\nTwo");
    company->SetFieldValue(8, "Ohio");

    FakeValidator validator;
    ErrorList errors;
    company->Validate(validator, errors);
    EXPECT_TRUE(errors.lines.isEmpty());
    // One call for each of the 21 fields, empty ones included, so field n is call n - 1:
    // State_Province, field 8, is call 7.
    ASSERT_EQ(validator.calls.size(), 21);
    // The setter was given CR LF, but the document holds a bare LF and the validator sees that
    // form. The first part is Company_Info for nested fields too, such as Fax_Phone.
    EXPECT_EQ(validator.calls.at(0), "Company_Info|Company_Name|Acme\nTwo"); // the text as held
    EXPECT_EQ(validator.calls.at(6), "Company_Info|Company_WebSite_URL|");
    EXPECT_EQ(validator.calls.at(7), "Company_Info|State_Province|Ohio");
    EXPECT_EQ(validator.calls.at(20), "Company_Info|Fax_Phone|");

    // Named against the field order on purpose: the errors must come out in the order of the walk,
    // not of this list.
    validator.failing = {"State_Province", "Company_Name"};
    company->Validate(validator, errors);
    EXPECT_EQ(errors.lines, QStringList({"Company_Name: doc of Company_Name",
                                         "State_Province: doc of State_Province"}));
}
