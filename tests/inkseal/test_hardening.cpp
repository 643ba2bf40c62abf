// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and forged files: planted certificates, bare keys, partial references,
// decoy names and external entities.
#include "inksealtesting.h"
#include "testpki.h"

#include "inkseal/include/inkseal.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <functional>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace inksealtest;

namespace {

// Gives the library forged signatures, documents that point to outside resources and named pipes,
// and checks the result together with the error text. The forgery tests have the peer tool sign a
// template, change the outcome as a tree or as text, and verify it against the test CA. The entity
// tests watch files and a loopback port during the calls, and check that libxml2's process-wide
// loader and error handlers are afterwards as the host left them. The pipe calls run in child
// processes, so that one that blocks cannot hang the run.
const std::string kDsig = "http://www.w3.org/2000/09/xmldsig#";
// This text means the signature itself held and the signer's name did not match. The tests use it
// to tell a valid signature by the wrong party from a broken one, which gives "Signature does not
// verify."
const std::string kOtherSignedCompany =
    "Error: Company name 'Test Company Ltd' or personal name 'Jane Doe' in KEP file do not match "
    "org name 'Other Party Inc' in certificate.";

// Gives the forgery tests a two-step path: peerSigned() turns a KEP text and a signature template
// into a signed text, and verify() writes a text to disk and hands it to the library. Between the
// two a test can change the signed text freely, since both steps work on strings.
class InksealForgery : public InksealTest
{
protected:
    static const TestPki &pki() { return TestPki::instance(); }

    // The sample (or kep) with signature appended, signed by the peer tool.
    std::string peerSigned(const std::string &keyOptions, const std::string &signature,
                           const std::string &kep = sampleKep())
    {
        // The template goes in as the last child of the root; the peer tool then fills in its
        // empty digest, signature value and key information.
        const std::string in = writeKep("template.xml", beforeRootEnd(kep, signature));
        const std::string out = file("peer-signed.xml");
        const RunResult peer = peerSign(in, out, keyOptions);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. After a failure here the test goes on with whatever the output file
        // holds.
        EXPECT_EQ(peer.status, 0) << peer.output;
        return readFile(out);
    }
    std::string pfxOptions(const std::string &pfx) const
    {
        // Path and password are quoted because the options become part of a shell command.
        return "--pkcs12 " + quoted(pki().path(pfx)) + " --pwd " + quoted(TestPki::kPassword);
    }
    int verify(const std::string &text)
    {
        // A file of its own, overwritten by each call, so the template and the peer's output stay
        // as they were.
        const std::string path = writeKep("verify.xml", text);
        return inkseal_verifyfile(path.c_str(), pki().path("ca.pem").c_str(), "");
    }
    std::string companyCertificateElement() const
    {
        // The element declares the signature namespace itself, because XmlQuery::append() parses a
        // fragment on its own, without the declarations of the place it goes to.
        return "<X509Certificate xmlns=\"" + kDsig + "\">"
               + certificateBase64(pki().path("company.pem")) + "</X509Certificate>";
    }
};

} // namespace

TEST_F(InksealForgery, CompanyCertificatePlantedOutsideTheSignatureDoesNotCount)
{
    // Another party signs a file naming the company and carries the
    // company's public certificate in an extension section before its own.
    const std::string planted = "<Extension_Section><X509Data xmlns=\"" + kDsig + "\">"
                                + companyCertificateElement() + "</X509Data></Extension_Section>";
    // The planted section is in the file before signing, so the other party's signature covers it
    // and holds. The refusal therefore has to come from comparing names with the signer's own
    // certificate, although the company's comes first in document order.
    const std::string signedText =
        peerSigned(pfxOptions("other.pfx"), signatureTemplate(), beforeRootEnd(sampleKep(), planted));
    EXPECT_EQ(verify(signedText), -1);
    EXPECT_EQ(lastError(), kOtherSignedCompany);
}

TEST_F(InksealForgery, CompanyCertificateAddedToTheSignatureAfterSigningDoesNotCount)
{
    const std::string signedText = peerSigned(pfxOptions("other.pfx"), signatureTemplate());
    struct Case { const char *name; const char *xpath; std::string fragment; bool prepend; };
    // KeyInfo lies inside Signature, which the enveloped-signature transform leaves out of the
    // digest. Certificates can therefore be added after signing without changing the digest, and
    // the three cases vary where the new one stands relative to the signer's.
    const Case cases[] = {
        {"added first", "//ds:KeyInfo/ds:X509Data", companyCertificateElement(), true},
        {"added last", "//ds:KeyInfo/ds:X509Data", companyCertificateElement(), false},
        {"in an X509Data of its own ahead of the signer's", "//ds:KeyInfo",
         "<X509Data xmlns=\"" + kDsig + "\">" + companyCertificateElement() + "</X509Data>", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XmlQuery q(signedText);
        q.append(c.xpath, c.fragment, c.prepend);
        // The peer tool wrote two certificates, so the added one makes three. This proves the
        // fragment landed before the refusal is given any meaning.
        ASSERT_EQ(q.count("//ds:X509Data/ds:X509Certificate"), 3);
        EXPECT_EQ(verify(q.serialized()), -1);
        const std::string message = lastError();
        // Which message appears depends on the certificate whose key is tried. The signer's key
        // fits the signature and the names then differ; the company's key does not fit the
        // signature at all. Both are refusals.
        EXPECT_TRUE(message == kOtherSignedCompany || message == "Error: Signature does not verify.")
            << message;
    }
}

TEST_F(InksealForgery, DecoyNamesInAnUnsignedObjectDoNotCount)
{
    // The signature moved to the front carries an Object (not covered by the
    // signature) with names matching the other party's certificate.
    XmlQuery q(peerSigned(pfxOptions("other.pfx"), signatureTemplate()));
    // Moving the signature does not change what it covers, since the transform removes it wherever
    // it stands. At the front, its content comes before the real Company_Info in document order,
    // so a search through the whole tree would meet the decoy first.
    q.moveToFront("/XML_DIZ_INFO/ds:Signature");
    // The empty xmlns takes the decoy out of the signature namespace, so its elements have the
    // same qualified names as the real ones. Its company name equals the organisation in the
    // signer's certificate and would pass if it were the one read.
    q.append("/XML_DIZ_INFO/ds:Signature",
             "<Object xmlns=\"" + kDsig + "\"><Company_Info xmlns=\"\"><Company_Name>Other Party Inc"
             "</Company_Name></Company_Info></Object>");
    // Makes sure that the signature is now the first element and carries the Object; otherwise the
    // refusal below would prove nothing about decoys.
    ASSERT_EQ(q.count("/XML_DIZ_INFO/*[1][self::ds:Signature]/ds:Object"), 1);
    EXPECT_EQ(verify(q.serialized()), -1);
    EXPECT_EQ(lastError(), kOtherSignedCompany);
}

TEST_F(InksealForgery, ASecondSignatureUnderTheRootDoesNotCount)
{
    // Cuts the text from the first "<Signature" through the first closing tag. SignatureMethod and
    // SignatureValue begin with the same letters, but they come later, inside the element, so the
    // first match is the element itself.
    const auto signatureOf = [](const std::string &kep) {
        const size_t start = kep.find("<Signature");
        const size_t end = kep.find("</Signature>");
        EXPECT_NE(end, std::string::npos);
        return kep.substr(start, end + std::string("</Signature>").size() - start);
    };
    // The company's signature of the sample, as anyone can copy it.
    const std::string companySigned = peerSigned(pfxOptions("company.pfx"), signatureTemplate());
    // The control: alone, the company's signature verifies, so the refusals below are due to the
    // second signature.
    ASSERT_EQ(verify(companySigned), 0) << lastError();
    const std::string companySignature = signatureOf(companySigned);

    struct Case { const char *name; std::string kep; std::string message; };
    // In the first case the copied company signature is ordinary content to the other party's
    // signature, which covers it and holds, so the names decide. In the second the addition
    // changes what the company signed, so its digest no longer fits. Neither order may end with
    // the company taken as the signer.
    const Case cases[] = {
        // Another party signs a file that carries the company's signature
        // after its own template.
        {"another party's signature ahead of the company's",
         peerSigned(pfxOptions("other.pfx"), signatureTemplate() + companySignature), kOtherSignedCompany},
        // The company's signature covers everything but itself.
        {"another party's signature after the company's",
         beforeRootEnd(companySigned, signatureOf(peerSigned(pfxOptions("other.pfx"), signatureTemplate()))),
         "Error: Signature does not verify."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both signatures must be direct children of the root, the place where a verifier would
        // look for one.
        ASSERT_EQ(XmlQuery(c.kep).count("/XML_DIZ_INFO/ds:Signature"), 2);
        EXPECT_EQ(verify(c.kep), -1);
        EXPECT_EQ(lastError(), c.message);
    }
}

TEST_F(InksealForgery, BareKeyValueIsRefused)
{
    // Another party's key, vouched for by no certificate, on a file naming the company.
    const std::string signedText =
        peerSigned("--privkey-pem " + quoted(pki().path("other-key.pem")),
                   signatureTemplate("URI=\"\"", kEnvelopedTransform, "<KeyValue/>"));
    // The peer tool must have filled in the empty KeyValue. Without a key in the file the refusal
    // would only show that a key was missing.
    ASSERT_NE(signedText.find("<RSAKeyValue>"), std::string::npos) << signedText;
    EXPECT_EQ(verify(signedText), -1);
    EXPECT_EQ(lastError(), "Error: Signature verify.");

    // Nor does the bare key pass beside the company's certificate.
    XmlQuery q(signedText);
    // With the company's certificate present there is a certificate to check against, but the
    // signature was made with the other party's key. The message changes from the general refusal
    // to a failed verification.
    q.append("//ds:KeyInfo", "<X509Data xmlns=\"" + kDsig + "\">" + companyCertificateElement()
                                 + "</X509Data>");
    EXPECT_EQ(verify(q.serialized()), -1);
    EXPECT_EQ(lastError(), "Error: Signature does not verify.");
}

TEST_F(InksealForgery, OnlyAReferenceToTheWholeDocumentIsAccepted)
{
    // This filter keeps the nodes in and below Program_Info, so a digest made through it would
    // leave the names in Company_Info unprotected.
    const std::string xpath =
        "<Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xpath-19991116\">"
        "<XPath>ancestor-or-self::Program_Info</XPath></Transform>";
    const std::string c14n = "<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>";
    // A second reference of the accepted form with an empty digest for the peer tool to fill in.
    // It is well made in itself, so the case tests the number of references and not their content.
    const std::string reference =
        "<Reference URI=\"\"><Transforms>" + kEnvelopedTransform + "</Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue/></Reference>";
    // The internal subset makes Id an ID attribute, which the parser honours.
    const std::string kep = replaced(replaced(sampleKep(), "<Program_Info>", "<Program_Info Id=\"prog\">"),
                                     "<XML_DIZ_INFO>",
                                     "<!DOCTYPE XML_DIZ_INFO [<!ATTLIST Program_Info Id ID #IMPLIED>]>"
                                     "\n<XML_DIZ_INFO>");
    // The target of the file reference. Its signature would be valid over this file while saying
    // nothing about the KEP document that carries it.
    const std::string outside = file("outside.xml");
    writeFile(outside, "<Outside>signed instead of the body</Outside>");
    // The text runs on through the closing quote and bracket, so it matches the plain algorithm
    // name and not one that continues, such as the variant with comments.
    const std::string excC14n = "http://www.w3.org/2001/10/xml-exc-c14n#\"/>";
    const std::string notAccepted = "Error: Signature algorithm not accepted: ";
    // The default message serves the cases refused for their references; the canonicalization
    // cases give their own, which names the algorithm.
    struct Case { const char *name; std::string signature; std::string message = "Error: Signature verify."; };
    // Each case departs from the accepted form in one point. The fragment case needs the internal
    // subset in kep, without which "#prog" would not resolve to an element when the peer signs.
    const Case cases[] = {
        {"fragment URI", signatureTemplate("URI=\"#prog\"")},
        {"another file", signatureTemplate("URI=\"file://" + outside + "\"", "")},
        {"no URI", signatureTemplate("")},
        {"XPath filter", signatureTemplate("URI=\"\"", kEnvelopedTransform + xpath)},
        {"two references", replaced(signatureTemplate(), "</Reference>", "</Reference>" + reference)},
        // SignedInfo is canonicalized the format's one way, even when the
        // company's own key signed it another.
        {"inclusive canonicalization",
         replaced(signatureTemplate(), excC14n, "http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"),
         notAccepted + "http://www.w3.org/TR/2001/REC-xml-c14n-20010315."},
        {"exclusive canonicalization with comments",
         replaced(signatureTemplate(), excC14n, "http://www.w3.org/2001/10/xml-exc-c14n#WithComments\"/>"),
         notAccepted + "http://www.w3.org/2001/10/xml-exc-c14n#WithComments."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The peer signs whatever it is told to; verification must not follow.
        const std::string signedText = peerSigned(
            pfxOptions("company.pfx") + " --enabled-reference-uris empty,same-doc,local", c.signature, kep);
        // The company's own key made these signatures and the file names the company, so the form
        // of the signature is the reason left for a refusal.
        EXPECT_EQ(verify(signedText), -1);
        EXPECT_EQ(lastError(), c.message);
    }

    // Exclusive canonicalization as an explicit transform is part of the format.
    const std::string signedText = peerSigned(pfxOptions("company.pfx"),
                                              signatureTemplate("URI=\"\"", kEnvelopedTransform + c14n));
    // The control for the loop: an extra transform is not refused as such, only one that narrows
    // or changes what is signed.
    EXPECT_EQ(verify(signedText), 0) << lastError();
}

namespace {

// Reports whether a file was opened while it was watched.
class OpenWatch
{
public:
    // Non-blocking, so that touched() can ask for events at once instead of waiting for one that
    // may never come.
    explicit OpenWatch(const std::string &path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The file must exist before the watch is added, and the watch must be added before the
        // call under test, because earlier events are not reported.
        EXPECT_GE(inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_ACCESS), 0) << path;
    }
    ~OpenWatch() { close(m_fd); }
    bool touched() const
    {
        char events[4096];
        // With nothing queued, read returns -1 and the file counts as untouched. Events that are
        // read leave the queue, so a second call reports only what happened since the first.
        return read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd;
};

// A local TCP port that records whether anyone connected.
class Listener
{
public:
    // Non-blocking, so that connected() returns at once when nobody has called.
    Listener() : m_fd(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, which makes the system choose a free one;
        // getsockname below reads back which.
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        // The kernel completes connections into this queue by itself. A client can therefore
        // connect while the test is busy inside the library, and connected() finds it afterwards.
        EXPECT_EQ(listen(m_fd, 4), 0);
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~Listener() { close(m_fd); }
    int port() const { return m_port; }
    bool connected() const
    {
        // Takes one waiting connection off the queue; -1 means that none was waiting.
        const int client = accept(m_fd, nullptr, nullptr);
        if (client >= 0)
            close(client);
        return client >= 0;
    }

private:
    int m_fd;
    int m_port = 0;
};

const char kSecret[] = "TOP-SECRET-CONTENT";

} // namespace

class InksealEntities : public InksealTest {};

TEST_F(InksealEntities, NothingOutsideTheFileIsRead)
{
    const TestPki &pki = TestPki::instance();
    const std::string secret = file("secret.txt");
    const std::string dtd = file("evil.dtd");
    writeFile(secret, kSecret);
    // Leaves two traces for a parser that loads this DTD: an entity that pulls in the secret file,
    // and a default attribute holding the secret text. The attribute covers the cases in which the
    // document refers to no entity.
    writeFile(dtd, "<!ENTITY leak SYSTEM \"file://" + secret + "\">\n"
                   "<!ATTLIST Program_Name planted CDATA \"" + std::string(kSecret) + "\">\n");
    Listener listener;
    const std::string http = "http://127.0.0.1:" + std::to_string(listener.port()) + "/evil.dtd";

    // Puts the declaration directly before the root element, where XML requires it, and optionally
    // swaps the program's name for an entity reference. An empty reference leaves the name as it
    // is.
    auto withDoctype = [](const std::string &doctype, const std::string &reference) {
        std::string kep = replaced(sampleKep(), "<XML_DIZ_INFO>", doctype + "\n<XML_DIZ_INFO>");
        return reference.empty() ? kep : replaced(kep, "Sample Tool", reference);
    };
    struct Case { const char *name; std::string kep; };
    // Entity, parameter entity and DTD are separate ways for a parser to load something, so each
    // has its own case. The network cases point to the local listener and need no outside host.
    const Case cases[] = {
        {"external entity by file URL",
         withDoctype("<!DOCTYPE XML_DIZ_INFO [<!ENTITY leak SYSTEM \"file://" + secret + "\">]>", "&leak;")},
        {"external entity by plain path",
         withDoctype("<!DOCTYPE XML_DIZ_INFO [<!ENTITY leak SYSTEM \"" + secret + "\">]>", "&leak;")},
        {"external entity by network",
         withDoctype("<!DOCTYPE XML_DIZ_INFO [<!ENTITY leak SYSTEM \"" + http + "\">]>", "&leak;")},
        {"external parameter entity",
         withDoctype("<!DOCTYPE XML_DIZ_INFO [<!ENTITY % ext SYSTEM \"" + dtd + "\"> %ext;]>", "&leak;")},
        {"external DTD", withDoctype("<!DOCTYPE XML_DIZ_INFO SYSTEM \"" + dtd + "\">", "")},
        {"external DTD and its entity", withDoctype("<!DOCTYPE XML_DIZ_INFO SYSTEM \"" + dtd + "\">", "&leak;")},
        {"external DTD by network", withDoctype("<!DOCTYPE XML_DIZ_INFO SYSTEM \"" + http + "\">", "")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = writeKep("in.xml", c.kep);
        const std::string out = file("out.xml");
        // Removes the previous case's output, so that fileExists() below speaks about this case.
        std::remove(out.c_str());
        // New watches for each case, set after both files were written: neither that writing nor
        // an earlier case can count as a touch.
        OpenWatch secretWatch(secret), dtdWatch(dtd);

        const int signedResult = inkseal_signfile_pfx(in.c_str(), out.c_str(),
                                                      pki.path("company.pfx").c_str(), TestPki::kPassword);
        // Kept now, because the verify call below fails and replaces the text.
        const std::string signMessage = lastError();
        const int verifyResult = inkseal_verifyfile(in.c_str(), pki.path("ca.pem").c_str(), "");
        // The input carries no signature, so -1 is expected in any case. The call is here to send
        // the hostile input through the verifying path while the watches are active.
        EXPECT_EQ(verifyResult, -1);

        // Signing may either succeed without the outside content or refuse the file. Success must
        // leave the secret out and give a file that verifies; refusal must be a parse error that
        // leaves no output.
        if (signedResult == 0) {
            EXPECT_EQ(readFile(out).find(kSecret), std::string::npos);
            EXPECT_EQ(inkseal_verifyfile(out.c_str(), pki.path("ca.pem").c_str(), ""), 0) << lastError();
        } else {
            EXPECT_EQ(signMessage, "Error: Unable to parse KEP file.");
            EXPECT_FALSE(fileExists(out));
        }
        // Checked in both outcomes: a file could be opened and its content then dropped, which the
        // output alone would not show.
        EXPECT_FALSE(secretWatch.touched());
        EXPECT_FALSE(dtdWatch.touched());
        EXPECT_FALSE(listener.connected());
    }
}

TEST_F(InksealEntities, HostParsingIsLeftAsItWas)
{
    const TestPki &pki = TestPki::instance();
    const std::string secret = file("secret.txt");
    writeFile(secret, kSecret);
    const std::string kep = writeKep("kep.xml", sampleKep());

    // The loader is one function pointer for the whole process, so a library that replaced it and
    // did not put it back would change how the host program parses.
    const xmlExternalEntityLoader loader = xmlGetExternalEntityLoader();
    ASSERT_EQ(inkseal_signfile_pfx(kep.c_str(), kep.c_str(), pki.path("company.pfx").c_str(),
                                   TestPki::kPassword), 0) << lastError();
    ASSERT_EQ(inkseal_verifyfile(kep.c_str(), pki.path("ca.pem").c_str(), ""), 0) << lastError();
    EXPECT_EQ(xmlGetExternalEntityLoader(), loader);

    // The editor's own parse (options as documents/ uses them) still leaves
    // external entities alone; so does libxml2's option-less legacy API.
    const std::string hostile = "<!DOCTYPE r [<!ENTITY leak SYSTEM \"file://" + secret + "\">]><r>&leak;</r>";
    // Set after the secret was written, and active for both parses below.
    OpenWatch watch(secret);
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    // Without XML_PARSE_NOENT the reference stays a node in the tree and is not replaced by the
    // entity's content.
    xmlDocPtr doc = xmlCtxtReadMemory(parser, hostile.data(), int(hostile.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr);
    // xmlNodeGetContent returns a new string that the caller frees with xmlFree, separately from
    // the document.
    xmlChar *text = xmlNodeGetContent(xmlDocGetRootElement(doc));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(text)).find(kSecret), std::string::npos);
    xmlFree(text);
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(parser);

    xmlDocPtr legacy = xmlParseMemory(hostile.data(), int(hostile.size()));
    ASSERT_NE(legacy, nullptr);
    text = xmlNodeGetContent(xmlDocGetRootElement(legacy));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(text)).find(kSecret), std::string::npos);
    xmlFree(text);
    xmlFreeDoc(legacy);
    EXPECT_FALSE(watch.touched());
}

namespace {

// Collects what libxml2 reports to the handlers a host program installs.
std::string g_hostGeneric;
int g_hostStructured = 0;

// Keeps the format string without expanding its arguments. That is enough here, since the test
// asks only whether something arrived.
void collectGeneric(void *, const char *message, ...)
{
    g_hostGeneric += message;
}

void countStructured(void *, xmlErrorPtr)
{
    ++g_hostStructured;
}

} // namespace

TEST_F(InksealEntities, ErrorsStayOutOfTheHostsHandlers)
{
    // A relative namespace URI makes canonicalization fail inside libxml2,
    // which reports it through the process-wide error handlers.
    const TestPki &pki = TestPki::instance();
    const std::string kep = writeKep("relative.xml",
                                     replaced(sampleKep(), "<Program_Info>",
                                              "<Program_Info xmlns:r=\"relative/ns\">"));
    // The mismatched end tag makes libxml2 report an error, which shows whether the host's handler
    // is in effect.
    const std::string broken = "<r><unclosed></r>";
    // Its address serves as the handlers' context, so the test can check that the context pointer
    // was restored along with the function.
    int cookie = 0;

    xmlSetGenericErrorFunc(&cookie, collectGeneric);
    EXPECT_EQ(inkseal_signfile_pfx(kep.c_str(), file("out.xml").c_str(),
                                   pki.path("company.pfx").c_str(), TestPki::kPassword), -1);
    EXPECT_EQ(lastError(), "Error: Unable to sign the template.");
    // Still empty although canonicalization failed inside the call, so the report did not reach
    // the host.
    EXPECT_EQ(g_hostGeneric, "");
    EXPECT_EQ(xmlGenericError, &collectGeneric);
    EXPECT_EQ(xmlGenericErrorContext, &cookie);
    // Options 0 leave error reporting on. The parse yields no document, and xmlFreeDoc accepts
    // null.
    xmlFreeDoc(xmlReadMemory(broken.data(), int(broken.size()), nullptr, nullptr, 0));
    EXPECT_NE(g_hostGeneric, "") << "the host's own handler is back in place";

    const std::string good = writeKep("good.xml", sampleKep());
    ASSERT_EQ(inkseal_signfile_pfx(good.c_str(), good.c_str(), pki.path("company.pfx").c_str(),
                                   TestPki::kPassword), 0) << lastError();
    // The namespace is added after signing. An unsigned file would be refused before
    // canonicalization, and the error this test needs would not occur.
    const std::string bad = writeKep("bad.xml", replaced(readFile(good), "<Program_Info>",
                                                         "<Program_Info xmlns:r=\"relative/ns\">"));
    // libxml2 prefers a structured handler to the generic one when both are set, so this one
    // receives the reports from here on.
    xmlSetStructuredErrorFunc(&cookie, countStructured);
    EXPECT_EQ(inkseal_verifyfile(bad.c_str(), pki.path("ca.pem").c_str(), ""), -1);
    EXPECT_EQ(lastError(), "Error: Signature verify.");
    EXPECT_EQ(g_hostStructured, 0);
    EXPECT_EQ(xmlStructuredError, &countStructured);
    EXPECT_EQ(xmlStructuredErrorContext, &cookie);
    xmlFreeDoc(xmlReadMemory(broken.data(), int(broken.size()), nullptr, nullptr, 0));
    EXPECT_GT(g_hostStructured, 0);

    // Both handlers hold the address of the local cookie, so they are reset before it goes out of
    // scope and before other tests parse in this process.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlSetGenericErrorFunc(nullptr, nullptr);
}

namespace {

// Runs in a child process: a call that waited on a named pipe for ever ends
// with the alarm, so the test fails instead of hanging.
[[noreturn]] void callAndReport(const std::function<int()> &call)
{
    ::alarm(20);
    // 3 stands for a refusal and 1 for another result; a call stopped by the alarm dies from the
    // signal and has no exit code at all. _Exit leaves without running exit handlers or static
    // destructors, which the child inherited from the test process.
    std::_Exit(call() == -1 ? 3 : 1);
}

} // namespace

TEST_F(InksealTest, NamedPipesAreRefusedWithoutWaiting)
{
    const TestPki &pki = TestPki::instance();
    const std::string pipe = file("pipe");
    // Nothing opens the other end, so a plain blocking open for reading would wait for a writer
    // that never comes.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string kep = writeKep("kep.xml", sampleKep());
    const std::string pfx = pki.path("company.pfx");
    const std::string ca = pki.path("ca.pem");
    const std::string out = file("out.xml");
    // Signed, so that verifying goes on to the certificates and the list.
    ASSERT_EQ(inkseal_signfile_pfx(kep.c_str(), kep.c_str(), pfx.c_str(), TestPki::kPassword), 0) << lastError();
    // One case for each path the two calls read from, with valid files for the others, so the pipe
    // is the sole reason to refuse. The lambdas capture by reference and run while these locals
    // are alive.
    const struct
    {
        const char *what;
        std::function<int()> call;
    } cases[] = {
        {"the KEP file to sign", [&] { return inkseal_signfile_pfx(pipe.c_str(), out.c_str(), pfx.c_str(), TestPki::kPassword); }},
        {"the PFX file", [&] { return inkseal_signfile_pfx(kep.c_str(), out.c_str(), pipe.c_str(), TestPki::kPassword); }},
        {"the KEP file to verify", [&] { return inkseal_verifyfile(pipe.c_str(), ca.c_str(), ""); }},
        {"the trusted certificates", [&] { return inkseal_verifyfile(kep.c_str(), pipe.c_str(), ""); }},
        {"the revocation list", [&] { return inkseal_verifyfile(kep.c_str(), ca.c_str(), pipe.c_str()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the call in a child process and passes only on exit code 3. The empty pattern
        // accepts whatever the child prints.
        EXPECT_EXIT(callAndReport(c.call), ::testing::ExitedWithCode(3), "");
    }
    // Neither signing case may have left an output file; the children share the test's folder, so
    // one would be visible here.
    EXPECT_FALSE(fileExists(out));
}
