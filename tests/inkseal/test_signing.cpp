// SPDX-License-Identifier: GPL-3.0-or-later
// Signing: the signature written, its round trip, passwords, identity and output safety.
#include "inksealtesting.h"
#include "testpki.h"

#include "inkseal/include/inkseal.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace inksealtest;

namespace {

// Signs KEP files with the library and examines what was written: as XML, through the library's
// own verify function and, in some tests, with the peer tool. Tests that expect success sign to a
// new file or in place and then verify the result. Tests that expect a refusal compare the
// message, the bytes of the file and the listing of the folder, so a half-written target or a
// forgotten temporary file is noticed. The fixture's helpers look up keys and the CA in the shared
// test PKI, so a test names just the PFX file it needs.
class InksealSign : public InksealTest
{
protected:
    int sign(const std::string &in, const std::string &out, const std::string &pfx = "company.pfx",
             const char *password = TestPki::kPassword)
    {
        // pfx is a name inside the PKI folder, not a path. The password goes through as a pointer,
        // so that a test can pass null as well as an empty text.
        return inkseal_signfile_pfx(in.c_str(), out.c_str(), TestPki::instance().path(pfx).c_str(),
                                    password);
    }
    int verify(const std::string &path)
    {
        return inkseal_verifyfile(path.c_str(), TestPki::instance().path("ca.pem").c_str(), "");
    }
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Matches a Signature directly below the root, not one nested deeper.
const std::string kSigPath = "/XML_DIZ_INFO/ds:Signature";

/// The Base64 texts of the signature's X509Certificate elements, in document
/// order and without line breaks.
std::vector<std::string> writtenCertificates(const XmlQuery &q)
{
    const std::string element = kSigPath + "/ds:KeyInfo/ds:X509Data/ds:X509Certificate";
    std::vector<std::string> texts;
    // XPath positions start at 1 and count within the parent element. The loop therefore relies on
    // the certificates sitting in a single X509Data.
    for (int i = 1; i <= q.count(element); ++i) {
        std::string b64 = q.text(element + "[" + std::to_string(i) + "]");
        // Line breaks inside Base64 carry no meaning, so they are dropped before texts are
        // compared.
        b64.erase(std::remove_if(b64.begin(), b64.end(), ::isspace), b64.end());
        texts.push_back(b64);
    }
    return texts;
}

} // namespace

TEST_F(InksealSign, WritesTheFormatsSignatureAndItVerifies)
{
    const std::string in = writeKep("in.xml", sampleKep());
    const std::string out = file("out.xml");
    ASSERT_EQ(sign(in, out), 0) << lastError();
    // With a separate output path the input must stay as it was, byte for byte.
    EXPECT_EQ(readFile(in), sampleKep());

    XmlQuery q(readFile(out));
    ASSERT_TRUE(q.parsed());
    // The signature has to be the last child element of the root; the next line rules out another
    // one elsewhere.
    EXPECT_EQ(q.count("/XML_DIZ_INFO/*[last()][self::ds:Signature]"), 1);
    EXPECT_EQ(q.count("//ds:Signature"), 1);
    // The format's signature carries no Id or Type attribute on the element or anything below it.
    EXPECT_EQ(q.count("//ds:Signature//@Id | //ds:Signature//@Type"), 0);
    const std::string info = kSigPath + "/ds:SignedInfo";
    EXPECT_EQ(q.text(info + "/ds:CanonicalizationMethod/@Algorithm"),
              "http://www.w3.org/2001/10/xml-exc-c14n#");
    EXPECT_EQ(q.text(info + "/ds:SignatureMethod/@Algorithm"),
              "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    EXPECT_EQ(q.count(info + "/ds:Reference"), 1);
    // Needs the attribute to be present and empty: a Reference without URI does not match, because
    // a missing attribute equals no string in XPath.
    EXPECT_EQ(q.count(info + "/ds:Reference[@URI='']"), 1);
    EXPECT_EQ(q.count(info + "/ds:Reference/ds:Transforms/ds:Transform"), 1);
    EXPECT_EQ(q.text(info + "/ds:Reference/ds:Transforms/ds:Transform/@Algorithm"),
              "http://www.w3.org/2000/09/xmldsig#enveloped-signature");
    EXPECT_EQ(q.text(info + "/ds:Reference/ds:DigestMethod/@Algorithm"),
              "http://www.w3.org/2000/09/xmldsig#sha1");
    EXPECT_FALSE(q.text(info + "/ds:Reference/ds:DigestValue").empty());
    EXPECT_FALSE(q.text(kSigPath + "/ds:SignatureValue").empty());
    // KeyInfo holds one child, and the next check shows that its X509Data contains nothing but
    // certificates.
    EXPECT_EQ(q.count(kSigPath + "/ds:KeyInfo/*"), 1);
    EXPECT_EQ(q.count(kSigPath + "/ds:KeyInfo/ds:X509Data/*[not(self::ds:X509Certificate)]"), 0);
    const std::vector<std::string> certificates = writtenCertificates(q);
    const std::string leaf = certificateBase64(TestPki::instance().path("company.pem"));
    // The signer's certificate may stand at any position here; the order has a test of its own.
    EXPECT_NE(std::find(certificates.begin(), certificates.end(), leaf), certificates.end());

    EXPECT_EQ(verify(out), 0) << lastError();
}

TEST_F(InksealSign, EachCertificateOfTheKeyIsWrittenOnce)
{
    // In the key's order, which the PKCS#12 loader sets: the other
    // certificates of the file, then the signer's.
    struct Case { const char *pfx; std::vector<std::string> pems; };
    // The chained key gives three certificates with the signer's last, the company's two, and the
    // file without a CA certificate just one.
    const Case cases[] = {
        {"chained.pfx", {"intermediate.pem", "ca.pem", "chained.pem"}},
        {"company.pfx", {"ca.pem", "company.pem"}},
        {"company-alone.pfx", {"company.pem"}},
    };
    const TestPki &pki = TestPki::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pfx);
        const std::string in = writeKep("in.xml", sampleKep());
        const std::string out = file("out.xml");
        // The signer's certificate is found among the others for the identity check.
        ASSERT_EQ(sign(in, out, c.pfx), 0) << lastError();
        std::vector<std::string> expected;
        for (const std::string &pem : c.pems)
            expected.push_back(certificateBase64(pki.path(pem)));
        // Comparing whole lists checks order and number together, so a duplicate fails as surely
        // as a missing certificate.
        EXPECT_EQ(writtenCertificates(XmlQuery(readFile(out))), expected);
        EXPECT_EQ(verify(out), 0) << lastError();
        // The peer tool gets only the CA, so for the chained key it needs the intermediate
        // certificate written into the file.
        const RunResult peer = peerVerify(out, pki.path("ca.pem"));
        EXPECT_EQ(peer.status, 0) << peer.output;
    }
}

TEST_F(InksealSign, SignedFilesVerifyHereAndWithThePeerTool)
{
    std::string compact = sampleKep();
    // Each pattern runs from '>' to '<', so it removes line breaks with exactly that indentation
    // between tags and leaves text alone. replaced() fails the test if the sample lacks one of
    // these depths.
    for (const char *blank : {"\n\t\t\t", "\n\t\t", "\n\t", "\n"})
        compact = replaced(compact, std::string(">") + blank + "<", "><");
    // The byte E4 is an 'ä' in windows-1252 but not valid UTF-8 at this place, so the file parses
    // only if its declaration is followed.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                               "<XML_DIZ_INFO><Company_Info><Company_Name>Test Company Ltd"
                               "</Company_Name><City_Town>S\xe4terby</City_Town><Contact_Info>"
                               "<Author_First_Name>Jane</Author_First_Name><Author_Last_Name>Doe"
                               "</Author_Last_Name></Contact_Info></Company_Info></XML_DIZ_INFO>";
    struct Case { const char *name; std::string kep; std::string mustKeep; };
    // mustKeep is the text that has to survive in the output. The windows-1252 case expects the
    // single byte E4 again, so the file keeps its encoding; the entity case expects "&co; Ltd"
    // written out as "Test Company Ltd".
    const Case cases[] = {
        {"indented", sampleKep(), "Säterby"},
        {"no white space between elements", compact, "<Company_Info><Company_Name>"},
        {"windows-1252 declared", latin1, "S\xe4terby"},
        {"no declaration", replaced(sampleKep(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", ""),
         "Säterby"},
        {"internal entity", replaced(replaced(sampleKep(), "<XML_DIZ_INFO>",
                                              "<!DOCTYPE XML_DIZ_INFO [<!ENTITY co \"Test Company\">]>"
                                              "<XML_DIZ_INFO>"),
                                     "<Company_Name>Test Company Ltd", "<Company_Name>&co; Ltd"),
         "<Company_Name>Test Company Ltd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = writeKep("in.xml", c.kep);
        const std::string out = file("out.xml");
        ASSERT_EQ(sign(in, out), 0) << lastError();
        const std::string written = readFile(out);
        EXPECT_NE(written.find(c.mustKeep), std::string::npos) << written;
        EXPECT_EQ(verify(out), 0) << lastError();
        // A second implementation has to agree, since a mistake made alike in signing and
        // verifying would pass the library's own check.
        const RunResult peer = peerVerify(out, TestPki::instance().path("ca.pem"));
        EXPECT_EQ(peer.status, 0) << peer.output;
    }
}

TEST_F(InksealSign, CompactFileStaysUnformatted)
{
    std::string compact = sampleKep();
    // Removes the sample's line breaks between tags, so that a line break found later was added
    // while signing.
    for (const char *blank : {"\n\t\t\t", "\n\t\t", "\n\t", "\n"})
        compact = replaced(compact, std::string(">") + blank + "<", "><");
    const std::string in = writeKep("in.xml", compact);
    ASSERT_EQ(sign(in, in), 0) << lastError();
    const std::string written = readFile(in);
    // The search starts at the root element, because a line break after the XML declaration is
    // allowed.
    const size_t body = written.find("<XML_DIZ_INFO>");
    const size_t signature = written.find("<Signature");
    ASSERT_NE(body, std::string::npos);
    ASSERT_NE(signature, std::string::npos);
    // Covers the text from the root up to the signature, including the spot right before it; line
    // breaks inside the signature do not count.
    EXPECT_EQ(written.substr(body, signature - body).find('\n'), std::string::npos) << written;
}

TEST_F(InksealSign, ResigningReplacesTheFirstSignatureAndAppendsTheNewOne)
{
    const std::string kep = writeKep("kep.xml", sampleKep());
    ASSERT_EQ(sign(kep, kep), 0) << lastError();
    const std::string first = readFile(kep);
    // An element after the old signature shows where the new one goes: at the end of the root, not
    // in the old one's place. It also makes the old signature invalid, which must not stop the new
    // signing.
    writeFile(kep, beforeRootEnd(first, "<Later>added after signing</Later>"));
    // Permissions unlike the usual default, so that a replaced file that lost its mode is noticed.
    ASSERT_EQ(chmod(kep.c_str(), 0640), 0);

    ASSERT_EQ(sign(kep, kep, "company-nopass.pfx", ""), 0) << lastError();
    XmlQuery q(readFile(kep));
    EXPECT_EQ(q.count("//ds:Signature"), 1);
    EXPECT_EQ(q.count("/XML_DIZ_INFO/*[last()][self::ds:Signature]"), 1);
    // The added element now stands directly before the signature, so just the old signature was
    // taken out.
    EXPECT_EQ(q.count("/XML_DIZ_INFO/*[last()-1][self::Later]"), 1);
    EXPECT_EQ(verify(kep), 0) << lastError();

    struct stat info {};
    ASSERT_EQ(stat(kep.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Signing in place leaves no temporary or backup file beside the target.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"kep.xml"});
}

TEST_F(InksealSign, OnlyTheFirstOldSignatureIsRemoved)
{
    const std::string kep = writeKep("kep.xml", sampleKep());
    ASSERT_EQ(sign(kep, kep), 0) << lastError();
    const std::string once = readFile(kep);
    const size_t start = once.find("<Signature");
    // 12 is the length of "</Signature>", so the copy includes the closing tag.
    const std::string oldSignature = once.substr(start, once.find("</Signature>") + 12 - start);
    writeFile(kep, beforeRootEnd(once, oldSignature));

    // Starting from two signatures, one is removed and one is appended, so two remain. A loop that
    // removed each old one would leave a single signature.
    ASSERT_EQ(sign(kep, kep), 0) << lastError();
    XmlQuery q(readFile(kep));
    EXPECT_EQ(q.count("/XML_DIZ_INFO/ds:Signature"), 2);
    EXPECT_EQ(q.count("/XML_DIZ_INFO/*[last()][self::ds:Signature]"), 1);
}

TEST_F(InksealSign, RefusalsLeaveTheFileAsItWas)
{
    // The message quotes the file's spelling and the certificate's, which differ only in one
    // letter's case; the comparison is case-sensitive.
    const std::string kCaseOnly = "Error: Company name 'Test company Ltd' or personal name 'Jane Doe' "
                                  "in KEP file do not match org name 'Test Company Ltd' in certificate.";
    const std::string kNoEku = "Error: Cannot verify extended key usage.";
    const std::string kNoKey = "Error: Unable to load private key.";
    struct Case {
        const char *name;
        std::string kep;
        std::string pfx;
        const char *password;
        std::string message;
    };
    // Each case spoils one thing and keeps the rest valid, so that its message can be tied to one
    // cause. A wrong password, a missing PFX and a file of another kind share one message, so a
    // caller cannot tell them apart by the text.
    const Case cases[] = {
        {"company name differs in letter case", replaced(sampleKep(), "Test Company", "Test company"),
         "company.pfx", TestPki::kPassword, kCaseOnly},
        {"no extended key usage", sampleKep(), "noeku.pfx", TestPki::kPassword, kNoEku},
        {"another organisation",
         sampleKep(), "other.pfx", TestPki::kPassword,
         "Error: Company name 'Test Company Ltd' or personal name 'Jane Doe' in KEP file do not "
         "match org name 'Other Party Inc' in certificate."},
        {"wrong password", sampleKep(), "company.pfx", "wrong", kNoKey},
        {"empty password for a protected file", sampleKep(), "company.pfx", "", kNoKey},
        {"no such PFX", sampleKep(), "missing.pfx", "", kNoKey},
        {"PFX that is not one", sampleKep(), "ca.pem", "", kNoKey},
        {"wrong root", "<?xml version=\"1.0\"?>\n<xml_diz_info><Company_Info/></xml_diz_info>\n",
         "company.pfx", TestPki::kPassword, "Error: Unable to find XML_DIZ_INFO node in KEP file."},
        {"not well-formed", "<XML_DIZ_INFO><Company_Info></XML_DIZ_INFO>", "company.pfx",
         TestPki::kPassword, "Error: Unable to parse KEP file."},
        {"code page bytes without a declaration",
         replaced(replaced(sampleKep(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", ""),
                  "S\xc3\xa4terby", "S\xe4terby"),
         "company.pfx", TestPki::kPassword, "Error: Unable to parse KEP file."},
        {"no company name", replaced(sampleKep(), "<Company_Name>Test Company Ltd</Company_Name>", ""),
         "company.pfx", TestPki::kPassword, "Error: Unable to find company name in KEP file."},
        {"no first name", replaced(sampleKep(), "<Author_First_Name>Jane</Author_First_Name>", ""),
         "company.pfx", TestPki::kPassword, "Error: Unable to find first name in KEP file."},
        {"no last name", replaced(sampleKep(), "<Author_Last_Name>Doe</Author_Last_Name>", ""),
         "company.pfx", TestPki::kPassword, "Error: Unable to find last name in KEP file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kep = writeKep("kep.xml", c.kep);
        // Input and output are the same path, the arrangement in which a failure could cost the
        // user the original.
        EXPECT_EQ(sign(kep, kep, c.pfx, c.password), -1);
        EXPECT_EQ(lastError(), c.message);
        EXPECT_EQ(readFile(kep), c.kep);
        // Also shows that a refusal leaves no temporary file behind.
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"kep.xml"});
    }
}

TEST_F(InksealSign, PasswordForms)
{
    struct Case { const char *pfx; const char *password; };
    // Null and the empty text are tried on the same files and have to work alike.
    const Case cases[] = {
        {"company.pfx", TestPki::kPassword},
        {"company-nopass.pfx", ""},
        {"company-nopass.pfx", nullptr},
        {"company-empty.pfx", ""},
        {"company-empty.pfx", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pfx) + (c.password ? " with password" : " with null"));
        const std::string kep = writeKep("kep.xml", sampleKep());
        ASSERT_EQ(sign(kep, kep, c.pfx, c.password), 0) << lastError();
        EXPECT_EQ(verify(kep), 0) << lastError();
    }

    // With the older PKCS#12 key derivation (what many exporting tools
    // still write) the empty password and no password give different keys:
    // the certificate safe must be opened with the form that opened the key.
    const TestPki &pki = TestPki::instance();
    const std::string legacy = file("legacy-empty.pfx");
    // The file is made here with the older encryption for both the certificates and the key, and
    // with an empty password.
    const RunResult made = run("openssl pkcs12 -export -inkey " + quoted(pki.path("company-key.pem"))
                               + " -in " + quoted(pki.path("company.pem")) + " -certfile "
                               + quoted(pki.path("ca.pem"))
                               + " -certpbe PBE-SHA1-3DES -keypbe PBE-SHA1-3DES -macalg sha1"
                                 " -passout pass: -out " + quoted(legacy));
    ASSERT_EQ(made.status, 0) << made.output;
    // The cast gives both list entries the type const char *; a bare nullptr would keep the list's
    // type from being deduced.
    for (const char *password : {"", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(password ? "legacy, empty" : "legacy, null");
        const std::string kep = writeKep("kep.xml", sampleKep());
        ASSERT_EQ(inkseal_signfile_pfx(kep.c_str(), kep.c_str(), legacy.c_str(), password), 0)
            << lastError();
        EXPECT_EQ(verify(kep), 0) << lastError();
    }
}

TEST_F(InksealSign, PersonalNamesInBothOrders)
{
    struct Case { const char *name; const char *first; const char *last; const char *pfx; };
    // A personal name matches as "first last" or "last first". "Test Company" and "Ltd" give the
    // organisation forward, and swapped fields give it reversed. With an empty first name the
    // joining space stays, so the forms are " Solo" and "Solo ".
    const Case cases[] = {
        {"forward", "Test Company", "Ltd", "company.pfx"},
        {"reversed", "Ltd", "Test Company", "company.pfx"},
        {"forward with empty first name", "", "Solo", "leadspace.pfx"},
        {"reversed with empty first name", "", "Solo", "trailspace.pfx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A company name that matches none of these certificates, so that the personal name alone
        // decides.
        std::string kep = replaced(sampleKep(), "Test Company Ltd", "Someone Else");
        kep = replaced(kep, "<Author_First_Name>Jane<", std::string("<Author_First_Name>") + c.first + "<");
        kep = replaced(kep, "<Author_Last_Name>Doe<", std::string("<Author_Last_Name>") + c.last + "<");
        const std::string path = writeKep("kep.xml", kep);
        ASSERT_EQ(sign(path, path, c.pfx), 0) << lastError();
        EXPECT_EQ(verify(path), 0) << lastError();
    }

    // One space only: the forward form of an empty first name starts with it.
    std::string solo = replaced(sampleKep(), "Test Company Ltd", "Someone Else");
    // Empties the first name and keeps its element, since a missing element is a different error.
    solo = replaced(replaced(solo, ">Jane<", "><"), ">Doe<", ">Solo<");
    const std::string kep = writeKep("solo.xml", solo);
    EXPECT_EQ(sign(kep, kep, "company.pfx"), -1);
    // The quoted name ' Solo' has its leading space, which shows that names are joined without
    // trimming.
    EXPECT_EQ(lastError(), "Error: Company name 'Someone Else' or personal name ' Solo' in KEP "
                           "file do not match org name 'Test Company Ltd' in certificate.");
}

TEST_F(InksealSign, DecoyNamesOutsideCompanyInfoChangeNothing)
{
    const std::string decoy = "<Extension_Section><Company_Name>Other Party Inc</Company_Name>"
                              "<Author_First_Name>Other</Author_First_Name></Extension_Section>";
    // The decoys come before the real Company_Info, so a search for the first Company_Name in the
    // whole file would find them.
    const std::string text = replaced(sampleKep(), "\t<Company_Info>", decoy + "\n\t<Company_Info>");
    const std::string kep = writeKep("kep.xml", text);

    // This key's organisation equals the decoy company name, so signing would succeed if the decoy
    // were read.
    EXPECT_EQ(sign(kep, kep, "other.pfx"), -1);
    EXPECT_EQ(lastError(), "Error: Company name 'Test Company Ltd' or personal name 'Jane Doe' in KEP "
                           "file do not match org name 'Other Party Inc' in certificate.");
    EXPECT_EQ(readFile(kep), text);

    // The decoys do not get in the way of the rightful signer either.
    ASSERT_EQ(sign(kep, kep, "company.pfx"), 0) << lastError();
    EXPECT_EQ(verify(kep), 0) << lastError();
}

TEST_F(InksealSign, NameAtTheFileSystemsLimitIsSignedInPlace)
{
    // The temporary file beside it must not need a longer name than the target.
    const std::string name = std::string(251, 'n') + ".xml";
    // 251 characters and ".xml" make 255, the usual limit for one file name on Linux file systems.
    // A temporary name formed by adding to the target's would be too long to create.
    const std::string kep = writeKep(name, sampleKep());
    ASSERT_EQ(sign(kep, kep), 0) << lastError();
    EXPECT_EQ(verify(kep), 0) << lastError();
    EXPECT_EQ(folderEntries(), std::vector<std::string>{name});
}

TEST_F(InksealSign, WriteFailureLeavesNoTrace)
{
    const std::string in = writeKep("in.xml", sampleKep());
    // A directory stands where the output file should go, so a finished temporary file could not
    // be moved onto it.
    std::filesystem::create_directory(file("taken"));
    // The first target fails because its folder does not exist, the second because its name is
    // taken by the directory.
    for (const std::string &out : {file("missing-folder/out.xml"), file("taken")}) {
        SCOPED_TRACE(out);
        EXPECT_EQ(sign(in, out), -1);
        EXPECT_EQ(lastError(), "Error: Unable to write signed KEP file.");
        // The missing folder was not created, and nothing was left beside the directory.
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"in.xml", "taken"}));
        EXPECT_EQ(readFile(in), sampleKep());
    }
}
