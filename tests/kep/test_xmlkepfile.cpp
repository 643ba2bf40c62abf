// SPDX-License-Identifier: GPL-3.0-or-later
#include "kep/xmlkepfile.h"

#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "tests/documents/refill.h"

#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The macro has to be a string literal, since the slash is joined to it at compile time.
const QString kData = QStringLiteral(VANTREL_TEST_DATA_DIR "/");

// Lists the elements directly below the root in file order and keeps repeated names, so a section
// that was copied twice shows up in the comparison.
QStringList topLevelNames(const TXMLFile &file)
{
    QStringList names;
    for (XmlNode n = file.XMLDocument().documentElement().firstChild(); n; n = n.nextSibling()) {
        if (n.isElement())
            names << n.name();
    }
    return names;
}

} // namespace

TEST(TXMLKEPFile, NewDocumentHoldsTheHeader)
{
    auto kep = TXMLFile::Create<TXMLKEPFile>();
    // Compared as one exact text, so the CR LF line ends and the editor line with its program
    // version count too. A change to either has to be made here as well.
    EXPECT_EQ(kep->GetTemplate(),
              "<XML_DIZ_INFO>\r\n<MASTER_KEP_VERSION_INFO>\r\n"
              "<MASTER_KEP_VERSION>3.11</MASTER_KEP_VERSION>\r\n"
              "<MASTER_KEP_EDITOR>Vantrel 3.1.1.50 https://vantrel.example.org/</MASTER_KEP_EDITOR>\r\n"
              "<MASTER_KEP_INFO>Keyed Entry Profile, or KEP for short, is a data set that is used by "
              "shareware authors to disseminate information to anyone interested in their software "
              "products. To find out more go to https://kep.example.org/</MASTER_KEP_INFO>\r\n"
              "</MASTER_KEP_VERSION_INFO>\r\n</XML_DIZ_INFO>");
    // The version is the text of MASTER_KEP_VERSION in the template above.
    EXPECT_EQ(kep->GetFileVersion(), "3.11");
    EXPECT_EQ(kep->GetEncoding(), "");
}

TEST(TXMLKEPFile, ComposesTheFileLayoutAndExtractsItBack)
{
    QTemporaryDir dir;
    auto company = TXMLFile::CreateFromFile<TXMLCompany>(kData + "company.cml");
    auto program = TXMLFile::CreateFromFile<TXMLProgram>(kData + "program.pml");
    auto kep = TXMLFile::Create<TXMLKEPFile>();
    kep->Compose(*company, *program);
    const QString kepFile = dir.filePath("kep.xml");
    kep->SaveToFile(kepFile, "UTF-8", false);
    // Compares the complete file contents, so layout, order and line ends must agree and not just
    // the fields.
    EXPECT_EQ(readFile(kepFile).toStdString(), readFile(kData + "composed.xml").toStdString());

    // Goes on with the file read back from disk, so the extraction below works on what was saved
    // and not on the composed document in memory.
    auto imported = TXMLFile::CreateFromFile<TXMLKEPFile>(kepFile);
    EXPECT_EQ(imported->FileVersion(), "3.11");
    EXPECT_EQ(imported->GetProgramVersion(), "2.4.1");
    EXPECT_EQ(imported->GetPrimaryDownloadURL(), "https://quillfeather.example.com/tide/tide-2.4.1.zip");

    auto companyOut = TXMLFile::Create<TXMLCompany>();
    auto programOut = TXMLFile::Create<TXMLProgram>();
    imported->Extract(*companyOut, *programOut);
    // The company document takes Company_Info alone. The other sections go to the program,
    // including Tide_Extension, and the header goes to neither.
    EXPECT_EQ(topLevelNames(*companyOut), QStringList{"Company_Info"});
    EXPECT_EQ(topLevelNames(*programOut),
              QStringList({"Program_Info", "Program_Descriptions", "Web_Info", "Permissions",
                           "Tide_Extension"}));

    refilled(*companyOut)->SaveToFile(dir.filePath("c.cml"));
    refilled(*programOut)->SaveToFile(dir.filePath("p.pml"));
    // With the saved files equal to the two sources Compose started from, the way through the KEP
    // file and back has lost nothing of them.
    EXPECT_EQ(readFile(dir.filePath("c.cml")).toStdString(), readFile(kData + "company.cml").toStdString());
    EXPECT_EQ(readFile(dir.filePath("p.pml")).toStdString(), readFile(kData + "program.pml").toStdString());
}

TEST(TXMLKEPFile, FirstSectionOfANameWins)
{
    QTemporaryDir dir;
    auto company = TXMLFile::Create<TXMLCompany>();
    // Field 1 is the company name, as the check of Company_Info/Company_Name below shows.
    company->SetFieldValue(1, "Real Company");
    const QString source = dir.filePath("p.pml");
    // This program file brings a company section, a header and a second Program_Info of its own,
    // all of which have to lose against the section already present. AppVerInfo and companyname
    // must not be copied at all.
    writeFile(source, "<VANTREL_PML><AppVerInfo>v</AppVerInfo><companyname>x</companyname>"
                      "<Program_Info><Program_Name>First</Program_Name></Program_Info>"
                      "<Company_Info><Company_Name>Intruder</Company_Name></Company_Info>"
                      "<MASTER_KEP_VERSION_INFO><MASTER_KEP_VERSION>0</MASTER_KEP_VERSION></MASTER_KEP_VERSION_INFO>"
                      "<Program_Descriptions/>"
                      "<Program_Info><Program_Name>Second</Program_Name></Program_Info>"
                      "</VANTREL_PML>");
    auto program = TXMLFile::CreateFromFile<TXMLProgram>(source);

    auto kep = TXMLFile::Create<TXMLKEPFile>();
    kep->Compose(*company, *program);
    // The order shows why the first one wins: the header is there from the template, the company
    // is added next and the program's sections last. So version 0, "Intruder" and "Second" each
    // find their name taken.
    EXPECT_EQ(topLevelNames(*kep), QStringList({"MASTER_KEP_VERSION_INFO", "Company_Info", "Program_Info",
                                                "Program_Descriptions"}));
    EXPECT_EQ(kep->GetNodeText("Company_Info/Company_Name"), "Real Company");
    EXPECT_EQ(kep->GetNodeText("MASTER_KEP_VERSION_INFO/MASTER_KEP_VERSION"), "3.11");
    EXPECT_EQ(kep->GetNodeText("Program_Info/Program_Name"), "First");

    // Composing again adds nothing: every name is present already.
    kep->Compose(*company, *program);
    EXPECT_EQ(topLevelNames(*kep).size(), 4);
}

TEST(TXMLKEPFile, ExtractKeepsTheCompanyWhenTheFileHasNoExactCompanySection)
{
    QTemporaryDir dir;
    const QByteArray program = "<Program_Info><Program_Version>1.0</Program_Version></Program_Info>"
                               "<Program_Descriptions/>";
    struct Case
    {
        const char *what;
        QByteArray content;
    };
    // Section names are matched with their exact case, so company_info counts as no company
    // section, just as if it were missing.
    const Case cases[] = {
        {"lower case", "<XML_DIZ_INFO><company_info><Company_Name>Lower</Company_Name></company_info>"
                       + program + "</XML_DIZ_INFO>"},
        {"missing", "<XML_DIZ_INFO>" + program + "</XML_DIZ_INFO>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = dir.filePath("k.xml");
        writeFile(source, c.content);
        auto kep = TXMLFile::CreateFromFile<TXMLKEPFile>(source);
        auto company = TXMLFile::Create<TXMLCompany>();
        // Set before the extraction, so the check below can tell a company that was left alone
        // from one that was emptied or overwritten.
        company->SetFieldValue(1, "Kept");
        auto programOut = TXMLFile::Create<TXMLProgram>();
        kep->Extract(*company, *programOut);
        EXPECT_EQ(company->GetFieldValue(1), "Kept");
        EXPECT_EQ(company->FileVersion(), "");
        // The lower-case section is not passed on to the program as an unknown section either; it
        // is dropped.
        EXPECT_EQ(topLevelNames(*programOut), QStringList({"Program_Info", "Program_Descriptions"}));
        // Field 3 is the program version, which shows that the program is extracted in full
        // although the company part is absent.
        EXPECT_EQ(programOut->GetFieldValue(3), "1.0");
    }
}

TEST(TXMLKEPFile, BrokenFilesFailWithAMessage)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("k.xml");

    // Reading the file version walks through the empty header element.
    writeFile(source, "<XML_DIZ_INFO><MASTER_KEP_VERSION_INFO/></XML_DIZ_INFO>");
    // The exception comes from loading itself, as the file version is read at that point.
    // ADD_FAILURE marks the test as failed if the load gets through.
    try {
        TXMLFile::CreateFromFile<TXMLKEPFile>(source);
        ADD_FAILURE() << "loaded a file with an empty header";
    } catch (const VantrelError &e) {
        EXPECT_TRUE(e.message().contains("TXMLFile.NodeFromPath: Node (MASTER_KEP_VERSION) has no children"))
            << qPrintable(e.message());
    }

    // Without Program_Info the program document cannot bind its fields.
    writeFile(source, "<XML_DIZ_INFO><Company_Info/><Web_Info/></XML_DIZ_INFO>");
    // This file has no header at all and still loads; only a header that is there but empty stops
    // the load above. The error has to come from Extract.
    auto kep = TXMLFile::CreateFromFile<TXMLKEPFile>(source);
    auto company = TXMLFile::Create<TXMLCompany>();
    auto program = TXMLFile::Create<TXMLProgram>();
    try {
        kep->Extract(*company, *program);
        ADD_FAILURE() << "extracted a file without Program_Info";
    } catch (const VantrelError &e) {
        EXPECT_EQ(e.message(), "TXMLProgram.AssignNodes: Program_Info node not found.");
    }
    // Asking for the version of a file without Program_Info gives an empty text and does not
    // throw, unlike the extraction.
    EXPECT_EQ(kep->GetProgramVersion(), "");
}

TEST(TXMLKEPFile, AdjustOSList)
{
    struct Case
    {
        QString value;
        bool changed;
        QString result;
    };
    // Names are looked up without case, and items that become equal are kept once, so Win95 and
    // WinME together leave one WinOther. A list with a change is written anew without the blanks
    // around its items, while one without a change keeps its spacing exactly. An empty item in the
    // middle stays, but one after the last comma goes. Line breaks part items like commas do, and
    // quotes hold an item with a comma together.
    const Case cases[] = {
        {"Win95,Windows XP,WinME", true, "WinOther,Windows XP"},
        {"Win95, Windows XP, WinME", true, "WinOther,Windows XP"},
        {"Linux, WinXP,  Mac OS X", false, "Linux, WinXP,  Mac OS X"},
        {"", false, ""},
        {"win95,WinOther", true, "WinOther"},
        {"Win95,,Linux", true, "WinOther,,Linux"},
        {"Win95,", true, "WinOther"},
        {"Windows Vista Home Basic x64,Windows Vista Home Basic", true, "WinVista x64,WinVista"},
        {"\"OS/2 Warp 4\",\"Say \"\"hi\"\"\"", true, "Other,Say \"hi\""},
        {"\r\nRIM\r\nBEOS,Palm OS 6.0", true, "BlackBerry,Other,Palm"},
        {"Mac OS X 10.5,Mac Other,mac other", true, "Mac Other"},
        {"Windows2000,Windows2003,Windows CE,AS/400", true, "Win2000,WinServer,WinMobile,Other"},
        {"Win2000", false, "Win2000"}, // a replacement is not looked up again
        // Found by fuzzing: an item that only a quoted string can hold stays
        // quoted, so a second adjustment finds nothing to do.
        {"\"Win95,Win98\",Windows2000", true, "\"Win95,Win98\",Win2000"},
        {"\"a\x01Win95\",WinME", true, "\"a\x01Win95\",WinOther"},
        {"\"\"\"q\",Win95", true, "\"\"\"q\",WinOther"},
    };
    for (const Case &c : cases) {
        // Works on a copy, because the list is changed in place and the case's own value is needed
        // for the messages.
        QString value = c.value;
        EXPECT_EQ(TXMLKEPFile::AdjustOSList(value), c.changed) << qPrintable(c.value);
        EXPECT_EQ(value, c.result) << qPrintable(c.value);
        const QString adjusted = value;
        // A second pass over the result must report no change and leave the text as it is, so
        // adjusting a file again and again does not alter it further.
        EXPECT_FALSE(TXMLKEPFile::AdjustOSList(value)) << qPrintable(c.value);
        EXPECT_EQ(value, adjusted);
    }
}
