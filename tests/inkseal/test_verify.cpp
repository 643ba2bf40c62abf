// Verification: tampering, trust, revocation, the trusted-certificate file and the peer tool.
#include "inksealtesting.h"
#include "testpki.h"

#include "inkseal/include/inkseal.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace inksealtest;

namespace {

// The first message is expected when signed content was changed. The second is expected when the
// signature cannot be tied to a trusted, unrevoked certificate.
const std::string kDoesNotVerify = "Error: Signature does not verify.";
const std::string kVerifyFailed = "Error: Signature verify.";

// The helpers pass signed files around as text, so a test can alter a document before verify
// writes it to disk again. Their file names are fixed and overwritten by the next call; keep the
// returned text, not the path.
class InksealVerify : public InksealTest
{
protected:
    // The sample file signed by inkseal with the given PFX.
    std::string signedKep(const std::string &pfx = "company.pfx", const std::string &kep = sampleKep())
    {
        // Input and output are the same path, so this also signs a file in place. A function that
        // returns a value cannot use ASSERT_EQ, so after a failed signing the test goes on with
        // whatever the file holds.
        const std::string path = writeKep("signed.xml", kep);
        EXPECT_EQ(inkseal_signfile_pfx(path.c_str(), path.c_str(), pki().path(pfx).c_str(),
                                       TestPki::kPassword), 0) << lastError();
        return readFile(path);
    }
    // The sample file signed by the peer tool, template appended, with the given PFX.
    std::string peerSignedKep(const std::string &pfx, const std::string &kep = sampleKep(),
                              const std::string &signature = signatureTemplate(),
                              const std::string &extraOptions = "")
    {
        // The template names the algorithms and stands just before the root's end tag; the peer
        // tool fills in its values. To test another algorithm, a caller passes a changed template.
        const std::string in = writeKep("template.xml", beforeRootEnd(kep, signature));
        const std::string out = file("peer-signed.xml");
        // The path and the password are quoted as they become part of one option string.
        // extraOptions is added unquoted, so it can hold several options.
        const RunResult peer = peerSign(in, out, "--pkcs12 " + quoted(pki().path(pfx)) + " --pwd "
                                                 + quoted(TestPki::kPassword) + " " + extraOptions);
        EXPECT_EQ(peer.status, 0) << peer.output;
        return readFile(out);
    }
    // Returns the library's result: 0 when the file verifies, -1 otherwise, with the reason in
    // lastError(). An empty crl is passed on as an empty string and must not go through pkiFile,
    // which would make it a name in the PKI.
    int verify(const std::string &text, const std::string &ca = "ca.pem", const std::string &crl = "")
    {
        const std::string path = writeKep("verify.xml", text);
        return inkseal_verifyfile(path.c_str(), pkiFile(ca).c_str(),
                                  crl.empty() ? "" : pkiFile(crl).c_str());
    }
    static const TestPki &pki() { return TestPki::instance(); }
    // A bare name is a file of the test PKI, a path is used as it is.
    static std::string pkiFile(const std::string &name)
    {
        // So "crl.pem" is looked up in the PKI, while the result of file("empty-crl.pem"), which
        // has slashes, is left as it is.
        return name.find('/') == std::string::npos ? pki().path(name) : name;
    }
};

} // namespace

TEST_F(InksealVerify, AnyChangedTextBreaksTheSignature)
{
    const std::string good = signedKep();
    struct Case { const char *from; const char *to; };
    // Each change leaves the XML well formed, so the file still parses and its signature is found;
    // the failure comes from the signed content. One altered letter or one added full stop is
    // enough.
    const Case cases[] = {
        {"<Program_Name>Sample Tool<", "<Program_Name>Sample Tooi<"},
        {"<Company_Name>Test Company Ltd<", "<Company_Name>Test Company Ltd.<"},
        {"<Author_First_Name>Jane<", "<Author_First_Name>Joan<"},
        {"share it.", "share it!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(verify(replaced(good, c.from, c.to)), -1);
        EXPECT_EQ(lastError(), kDoesNotVerify);
    }
}

TEST_F(InksealVerify, FailuresBeforeTheSignatureIsChecked)
{
    const std::string good = signedKep();
    // Cuts out the whole X509Data element. The 11 is the length of its end tag: with the start tag
    // at 100 and the end tag at 500, the cut is 500 + 11 - 100 = 411 characters long.
    const std::string noX509 = replaced(good, good.substr(good.find("<X509Data>"),
                                                          good.find("</X509Data>") + 11
                                                              - good.find("<X509Data>")), "");
    struct Case { const char *name; std::string kep; const char *crl; std::string message; };
    // Each row stops at a different stage: parsing, the root's name, the search for the signature,
    // then the certificates. The last two rows use the same document; a revocation list makes the
    // missing X509Data an error of its own, and without one the general message is given.
    const Case cases[] = {
        {"wrong root", "<?xml version=\"1.0\"?>\n<Other/>\n", "",
         "Error: unable to find XML_DIZ_INFO node in KEP file."},
        {"root differs in case", "<?xml version=\"1.0\"?>\n<XML_Diz_Info/>\n", "",
         "Error: unable to find XML_DIZ_INFO node in KEP file."},
        {"not XML", "just text", "", "Error: unable to parse KEP file."},
        {"unsigned", sampleKep(), "", "Error: unable to find signature."},
        {"signature not a child of the root",
         replaced(replaced(good, "<Signature xmlns", "<Wrapper><Signature xmlns"), "</Signature>",
                  "</Signature></Wrapper>"), "", "Error: unable to find signature."},
        {"revocation lists but no X509Data", noX509, "crl.pem", "Error: unable to find x509 data."},
        {"no X509Data and no revocation lists", noX509, "", kVerifyFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verify(c.kep, "ca.pem", c.crl), -1);
        EXPECT_EQ(lastError(), c.message);
    }
}

TEST_F(InksealVerify, TrustAndRevocation)
{
    // All three are signed before the table is built. signedKep writes to the same file each time,
    // but these strings keep the separate results.
    const std::string company = signedKep();
    const std::string stranger = signedKep("stranger.pfx");
    const std::string revoked = signedKep("revoked.pfx");
    writeFile(file("empty-crl.pem"), "no lists here\n");
    // kep is a reference, so the strings above have to outlive the table.
    struct Case { const char *name; const std::string &kep; std::string ca; std::string crl; int result; };
    // The revoked certificate fails only when the list is given: the library is not expected to
    // fetch or demand one by itself. The good certificate is tried with the same list, to show
    // that a list does not turn down everybody.
    const Case cases[] = {
        {"trusted CA", company, "ca.pem", "", 0},
        {"CA nobody trusts", stranger, "ca.pem", "", -1},
        {"trusting the other CA only", company, "other-ca.pem", "", -1},
        {"revoked leaf with the list", revoked, "ca.pem", "crl.pem", -1},
        {"revoked leaf without the list", revoked, "ca.pem", "", 0},
        {"good leaf with the list", company, "ca.pem", "crl.pem", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verify(c.kep, c.ca, c.crl), c.result) << lastError();
        if (c.result != 0)
            EXPECT_EQ(lastError(), kVerifyFailed);
    }

    // A revocation-list file without any list is no list at all; a missing one fails.
    EXPECT_EQ(verify(company, "ca.pem", file("empty-crl.pem")), 0) << lastError();
    // Even the revoked signer passes here, as a file without a list says nothing about anyone. A
    // caller gets no error to tell that the check had no effect.
    EXPECT_EQ(verify(revoked, "ca.pem", file("empty-crl.pem")), 0) << lastError();
    EXPECT_EQ(verify(company, "ca.pem", file("missing-crl.pem")), -1);
    EXPECT_EQ(lastError(), "Error: Unable to load revocation list.");
}

TEST_F(InksealVerify, RevocationListsAmongOtherText)
{
    const std::string revoked = signedKep("revoked.pfx");
    const std::string crl = readFile(pki().path("crl.pem"));
    // The broken list comes first on purpose. A reader that gave up there would miss the real list
    // behind it, and the revoked signer would verify with 0 instead of -1.
    writeFile(file("crls.pem"), "leading words\n-----BEGIN X509 CRL-----\nbroken\n-----END X509 CRL-----\n"
                                + crl + "trailing words\n");
    EXPECT_EQ(verify(revoked, "ca.pem", file("crls.pem")), -1);
    EXPECT_EQ(lastError(), kVerifyFailed);
}

// A certificate file is good if at least one usable block can be found in it; where none can,
// loading fails before any question of trust.
TEST_F(InksealVerify, TrustedCertificateFile)
{
    const std::string good = signedKep();
    const std::string ca = readFile(pki().path("ca.pem"));
    const std::string other = readFile(pki().path("other-ca.pem"));
    struct Case { const char *name; std::string content; int result; };
    // In the second row the last character of the other CA's file is dropped, so its end marker
    // and the next begin marker share a line. In the "swallows" row the CA's own begin line is cut
    // off, which leaves a single block running from the first marker to the CA's end marker, with
    // "abc" in front of its data.
    const Case cases[] = {
        {"text between blocks", "Bundle of CAs\r\n" + other + "\x01\x02 binary junk \n" + ca + "end\n", 0},
        {"markers glued to text", "x" + other.substr(0, other.size() - 1) + ca + "y", 0},
        {"a broken block before a good one",
         "-----BEGIN CERTIFICATE-----\nnot base64 at all\n-----END CERTIFICATE-----\n" + ca, 0},
        {"no end marker", ca.substr(0, ca.find("-----END")), -1},
        {"an unterminated block swallows the next one",
         "-----BEGIN CERTIFICATE-----\nabc\n" + ca.substr(ca.find('\n') + 1), -1},
        {"only text", "no certificates here\n", -1},
        {"empty", "", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is rewritten for each row, so its content is the one thing that differs.
        writeFile(file("trusted.pem"), c.content);
        EXPECT_EQ(verify(good, file("trusted.pem")), c.result) << lastError();
        if (c.result != 0)
            EXPECT_EQ(lastError(), "Error: Unable to load trusted certificates.");
    }
    // A file that does not exist gives the same message as one without certificates.
    EXPECT_EQ(verify(good, file("missing.pem")), -1);
    EXPECT_EQ(lastError(), "Error: Unable to load trusted certificates.");
}

TEST_F(InksealVerify, TheSystemTrustStoreDoesNotCount)
{
    // Point OpenSSL's default trust file at the signer's CA: only the file
    // given may decide, so trusting the other CA alone must still fail.
    const std::string good = signedKep();
    // OpenSSL reads these two variables when it loads its default trust locations. If the library
    // loaded them as well, the signer's CA would be found and the result would be 0.
    ASSERT_EQ(setenv("SSL_CERT_FILE", pki().path("ca.pem").c_str(), 1), 0);
    ASSERT_EQ(setenv("SSL_CERT_DIR", pki().dir().c_str(), 1), 0);
    // The result is kept and the variables are cleared before it is checked, so the changed
    // environment does not reach later tests.
    const int result = verify(good, "other-ca.pem");
    unsetenv("SSL_CERT_FILE");
    unsetenv("SSL_CERT_DIR");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(lastError(), kVerifyFailed);
}

// The key function refuses to sign with the first two certificates, as test_token.cpp shows, so
// the peer tool makes these files. Verification has to apply the same rules by itself, although
// the signatures are sound and come from a trusted CA.
TEST_F(InksealVerify, IdentityOfFilesSignedElsewhere)
{
    struct Case { const char *name; std::string pfx; std::string kep; std::string message; };
    const Case cases[] = {
        {"no extended key usage", "noeku.pfx", sampleKep(), "Error: Cannot verify extended key usage."},
        {"another organisation", "other.pfx", sampleKep(),
         "Error: Company name 'Test Company Ltd' or personal name 'Jane Doe' in KEP file do not match "
         "org name 'Other Party Inc' in certificate."},
        {"the company", "company.pfx", sampleKep(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty message marks a row that is expected to verify.
        const int expected = c.message.empty() ? 0 : -1;
        EXPECT_EQ(verify(peerSignedKep(c.pfx, c.kep)), expected) << lastError();
        if (expected != 0)
            EXPECT_EQ(lastError(), c.message);
    }
}

TEST_F(InksealVerify, PeerToolInBothDirections)
{
    // The peer lists the CA before the signer in X509Data; the signer's
    // certificate, second, is the one checked.
    const std::string peer = peerSignedKep("company.pfx");
    XmlQuery q(peer);
    // Fatal, because the query for the second certificate means nothing unless there are two.
    ASSERT_EQ(q.count("//ds:X509Data/ds:X509Certificate"), 2);
    std::string second = q.text("//ds:X509Data/ds:X509Certificate[2]");
    second.erase(std::remove_if(second.begin(), second.end(), ::isspace), second.end());
    EXPECT_EQ(second, certificateBase64(pki().path("company.pem")));
    EXPECT_EQ(verify(peer), 0) << lastError();
    // With a list the signer must again be told from the CA that stands before it, now for the
    // revocation check.
    EXPECT_EQ(verify(peer, "ca.pem", "crl.pem"), 0) << lastError();

    // The other direction: the peer tool accepts a file that inkseal signed.
    const std::string ours = writeKep("ours.xml", signedKep());
    const RunResult check = peerVerify(ours, pki().path("ca.pem"));
    EXPECT_EQ(check.status, 0) << check.output;
}

// Uses a revoked signer, so the file is shown to stay the same even when verification fails.
TEST_F(InksealVerify, VerificationChangesNoFile)
{
    const std::string revoked = signedKep("revoked.pfx");
    // Calls the library directly, since the verify helper would write a copy and check that one
    // instead of this file.
    const std::string path = writeKep("keep.xml", revoked);
    EXPECT_EQ(inkseal_verifyfile(path.c_str(), pki().path("ca.pem").c_str(),
                                 pki().path("crl.pem").c_str()), -1);
    EXPECT_EQ(readFile(path), revoked);
}

TEST_F(InksealVerify, PeerSignaturesOfEveryAcceptedAlgorithmVerify)
{
    const std::string dsig = "http://www.w3.org/2000/09/xmldsig#";
    const std::string more = "http://www.w3.org/2001/04/xmldsig-more#";
    const std::string enc = "http://www.w3.org/2001/04/xmlenc#";
    struct Case { const char *pfx; std::string method; std::string digest; };
    // The signature method and the digest of the reference are separate choices, and the fifth row
    // pairs ECDSA with SHA-384 with a SHA-1 digest. The digest names come from different
    // namespaces: sha384 from "more", sha256 and sha512 from "enc".
    const Case cases[] = {
        {"company.pfx", more + "rsa-sha256", enc + "sha256"},
        {"company.pfx", more + "rsa-sha384", more + "sha384"},
        {"company.pfx", more + "rsa-sha512", enc + "sha512"},
        {"company-p256.pfx", more + "ecdsa-sha256", enc + "sha256"},
        {"company-p384.pfx", more + "ecdsa-sha384", dsig + "sha1"},
        {"company-p384.pfx", more + "ecdsa-sha512", enc + "sha512"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method + " " + c.digest);
        // The inner call changes the signature method and the outer one the digest. The two
        // searches cannot meet, since "#sha1" with its hash sign does not occur in "#rsa-sha1".
        const std::string signature = replaced(replaced(signatureTemplate(), dsig + "rsa-sha1", c.method),
                                               dsig + "sha1\"", c.digest + "\"");
        EXPECT_EQ(verify(peerSignedKep(c.pfx, sampleKep(), signature)), 0) << lastError();
    }
}

TEST_F(InksealVerify, EveryOtherAlgorithmIsRefusedByName)
{
    // A keyed hash proves nothing about who signed: anyone holding the key can.
    const std::string hmac = "http://www.w3.org/2000/09/xmldsig#hmac-sha1";
    const std::string key = file("hmac.key");
    writeFile(key, "a shared secret");
    // The template gets a KeyName as its key information and the HMAC method in place of RSA. The
    // peer tool then signs it with the shared secret, so this signature is a valid one and is
    // refused for its algorithm alone.
    const std::string in = writeKep("template.xml",
                                    beforeRootEnd(sampleKep(),
                                                  replaced(signatureTemplate("URI=\"\"", kEnvelopedTransform,
                                                                             "<KeyName/>"),
                                                           "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
                                                           hmac)));
    const RunResult peer = peerSign(in, file("hmac.xml"), "--hmackey " + quoted(key));
    ASSERT_EQ(peer.status, 0) << peer.output;
    EXPECT_EQ(verify(readFile(file("hmac.xml"))), -1);
    EXPECT_EQ(lastError(), "Error: Signature algorithm not accepted: " + hmac + ".");

    // Named in a signature that is otherwise sound, each is refused before any
    // key is looked at.
    const std::string good = signedKep();
    const std::string rsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
    const std::string sha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
    // The first column says which algorithm of the signed file is replaced, the second what takes
    // its place. The last row is a made-up name, which shows that unknown algorithms are refused
    // like the known ones.
    const char *const refused[][2] = {
        {"rsa-sha1", "http://www.w3.org/2001/04/xmldsig-more#rsa-md5"},
        {"rsa-sha1", "http://www.w3.org/2000/09/xmldsig#dsa-sha1"},
        {"rsa-sha1", "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha1"},
        {"rsa-sha1", "http://www.w3.org/2001/04/xmldsig-more#hmac-sha256"},
        {"sha1", "http://www.w3.org/2001/04/xmldsig-more#md5"},
        {"sha1", "http://www.w3.org/2001/04/xmldsig-more#sha224"},
        {"sha1", "urn:example:no-such-digest"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r[1]);
        // The closing quote ties the search to the end of the attribute value. Wrapping r[0] in a
        // string compares the text; two plain pointers would be compared by address.
        const std::string from = std::string(r[0]) == "sha1" ? sha1 + "\"" : rsaSha1 + "\"";
        // The change also breaks the signature, yet the message expected names the algorithm and
        // is not kDoesNotVerify. That holds only while the algorithms are checked before the
        // signature value.
        EXPECT_EQ(verify(replaced(good, from, std::string(r[1]) + "\"")), -1);
        EXPECT_EQ(lastError(), std::string("Error: Signature algorithm not accepted: ") + r[1] + ".");
    }
}

