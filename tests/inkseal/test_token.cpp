// Signing with a key on a PKCS#11 token: SoftHSM2 made per test, its keys and
// certificates imported from the test PKI; the peer tool checks the results.
#include "inksealtesting.h"
#include "softtoken.h"
#include "testpki.h"

#include "inkseal/include/inkseal.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using namespace inksealtest;

namespace {

const std::string kDsig = "http://www.w3.org/2000/09/xmldsig#";
const std::string kMore = "http://www.w3.org/2001/04/xmldsig-more#";
const std::string kSha1 = kDsig + "sha1";
const std::string kSha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
// Matches certificates of a signature that is a direct child of the root. writtenCertificates
// appends a position such as "[2]" to pick one of them.
const std::string kX509 = "/XML_DIZ_INFO/ds:Signature/ds:KeyInfo/ds:X509Data/ds:X509Certificate";

const TestPki &pki()
{
    return TestPki::instance();
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own m_token
// and its imports cannot clash with those of another test.
class TokenSigning : public InksealTest
{
protected:
    void SetUp() override
    {
        InksealTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(m_token.ok()) << m_token.error();
        m_kep = writeKep("in.xml", sampleKep());
        // The environment belongs to the whole process, so a value inherited from outside would
        // otherwise put a fault into tests that want none.
        unsetenv("FAULTY_TOKEN");
        setenv("FAULTY_TOKEN_LOG", file("logins").c_str(), 1);
    }
    void TearDown() override
    {
        // Cleared before the next test runs in the same process; otherwise the log variable would
        // still name a file of this test.
        unsetenv("FAULTY_TOKEN");
        unsetenv("FAULTY_TOKEN_LOG");
        InksealTest::TearDown();
    }

    // Puts a leaf of the PKI on the token: its key, its certificate, or both.
    void put(const std::string &leaf, const std::string &id, bool key = true, bool cert = true,
             const std::string &token = "Release")
    {
        // ASSERT_TRUE needs a function returning void and leaves just this function. After a
        // failed import the calling test is marked failed but runs on. Key and certificate get the
        // same label and ID, which is how they are paired on the token.
        if (key)
            ASSERT_TRUE(m_token.importKey(pki().path(leaf + "-key.pem"), leaf, id, token))
                << m_token.error();
        if (cert)
            ASSERT_TRUE(m_token.importCertificate(pki().path(leaf + ".pem"), leaf, id, token))
                << m_token.error();
    }

    // Signs the sample file made in SetUp and hands back the library's result: 0 when signed, -1
    // when refused. A null chain or digest is passed on as null, so the library's own default is
    // what gets tested.
    int sign(const std::string &key, const char *pin = SoftToken::kPin, const char *chain = nullptr,
             const char *digest = nullptr, const std::string &out = "")
    {
        const std::string target = out.empty() ? file("out.xml") : out;
        return inkseal_signfile_key(m_kep.c_str(), target.c_str(), key.c_str(), pin, chain, digest);
    }

    // Trusts the test CA alone and gives no revocation list.
    int verify(const std::string &path)
    {
        return inkseal_verifyfile(path.c_str(), pki().path("ca.pem").c_str(), "");
    }

    // The token's URI through the fault-showing module.
    static std::string faultyUri(const std::string &object)
    {
        // The question mark starts the query part of the URI, so the object must not bring a query
        // of its own.
        return SoftToken::keyUri(object) + "?module-path=" + SoftToken::faultyModulePath();
    }

    // Counts line ends, so a log of two finished lines gives 2. The log grows over a test, and a
    // caller that wants the logins of a single call has to delete it first.
    int logins() const
    {
        const std::string log = readFile(file("logins"));
        return int(std::count(log.begin(), log.end(), '\n'));
    }

    // Made together with the fixture, before SetUp runs, which is why SetUp can already ask
    // whether it worked.
    SoftToken m_token;
    std::string m_kep;
};

// Keeps the order in which the certificates are written, so a comparison with certificatesOf
// checks their sequence as well as their presence.
std::vector<std::string> writtenCertificates(const XmlQuery &q)
{
    std::vector<std::string> texts;
    // XPath positions start at 1, not 0. They count within the parent element, so this relies on
    // the certificates sharing one X509Data.
    for (int i = 1; i <= q.count(kX509); ++i) {
        std::string b64 = q.text(kX509 + "[" + std::to_string(i) + "]");
        // Base64 text in XML may be wrapped over several lines; without its white space it
        // compares equal to the plain text from the PEM file.
        b64.erase(std::remove_if(b64.begin(), b64.end(), ::isspace), b64.end());
        texts.push_back(b64);
    }
    return texts;
}

std::vector<std::string> certificatesOf(std::initializer_list<const char *> leaves)
{
    std::vector<std::string> texts;
    for (const char *leaf : leaves)
        texts.push_back(certificateBase64(pki().path(std::string(leaf) + ".pem")));
    return texts;
}

} // namespace

// One row per choice of key and digest. Without a digest the RSA key signs with SHA-1 and the
// P-256 key with SHA-256.
TEST_F(TokenSigning, EachKeyWritesItsAlgorithmsAndBothVerifiersAccept)
{
    struct Case { const char *leaf; const char *digest; std::string method; std::string digestMethod; };
    // An empty digest counts as none, like null. The P-384 row shows that the two algorithms are
    // chosen apart: the signature uses SHA-384 while the reference is still hashed with SHA-256.
    const Case cases[] = {
        {"company", nullptr, kDsig + "rsa-sha1", kSha1},
        {"company", "sha1", kDsig + "rsa-sha1", kSha1},
        {"company", "sha256", kMore + "rsa-sha256", kSha256},
        {"company-p256", nullptr, kMore + "ecdsa-sha256", kSha256},
        {"company-p256", "sha256", kMore + "ecdsa-sha256", kSha256},
        {"company-p384", "", kMore + "ecdsa-sha384", kSha256},
    };
    put("company", "01");
    put("company-p256", "02");
    put("company-p384", "03");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.leaf) + " " + (c.digest ? c.digest : "(default)"));
        // The digest is part of the name to keep the outputs apart: "company.xml" for the default,
        // "companysha256.xml" for SHA-256.
        const std::string out = file(std::string(c.leaf) + (c.digest ? c.digest : "") + ".xml");
        ASSERT_EQ(sign(SoftToken::keyUri(c.leaf), SoftToken::kPin, nullptr, c.digest, out), 0)
            << lastError();
        XmlQuery q(readFile(out));
        EXPECT_EQ(q.text("//ds:SignedInfo/ds:SignatureMethod/@Algorithm"), c.method);
        EXPECT_EQ(q.text("//ds:Reference/ds:DigestMethod/@Algorithm"), c.digestMethod);
        // No CA certificate was put on this token, so the signer's certificate stands alone in the
        // signature.
        EXPECT_EQ(writtenCertificates(q), certificatesOf({c.leaf}));
        EXPECT_EQ(verify(out), 0) << lastError();
        const RunResult peer = peerVerify(out, pki().path("ca.pem"));
        EXPECT_EQ(peer.status, 0) << peer.output;
    }
}

TEST_F(TokenSigning, TheChainComesFromTheTokenOrFromAFile)
{
    // On the token: the signer, its issuing CA, the root, and a stranger's
    // CA that the signer does not chain to.
    put("chained", "10");
    // The CA certificates have IDs other than the key's "10", so they cannot be found by the key's
    // ID; the issuer names have to lead to them.
    ASSERT_TRUE(m_token.importCertificate(pki().path("intermediate.pem"), "issuing", "11"));
    ASSERT_TRUE(m_token.importCertificate(pki().path("ca.pem"), "root", "12"));
    ASSERT_TRUE(m_token.importCertificate(pki().path("other-ca.pem"), "unrelated", "13"));
    ASSERT_EQ(sign(SoftToken::keyUri("chained")), 0) << lastError();
    // The order is signer, issuing CA, root. The unrelated CA must not appear although it lies on
    // the same token.
    EXPECT_EQ(writtenCertificates(XmlQuery(readFile(file("out.xml")))),
              certificatesOf({"chained", "intermediate", "ca"}));
    EXPECT_EQ(verify(file("out.xml")), 0) << lastError();

    // From a file, each certificate once however often it is given.
    ASSERT_TRUE(m_token.addToken("Second"));
    // The second token gets the leaf without its CAs, and the URI below names that token, so the
    // issuers are to come from the chain file.
    put("chained", "20", true, true, "Second");
    const std::string chain = file("chain.pem");
    // The file repeats the signer's certificate, which the token holds too, and has a line of
    // plain text between the blocks. Three certificates are expected in the output, not four.
    writeFile(chain, readFile(pki().path("chained.pem")) + "some words\n"
                         + readFile(pki().path("intermediate.pem")) + readFile(pki().path("ca.pem")));
    const std::string out = file("from-file.xml");
    ASSERT_EQ(sign(SoftToken::keyUri("chained", "Second"), SoftToken::kPin, chain.c_str(), nullptr,
                   out), 0) << lastError();
    EXPECT_EQ(writtenCertificates(XmlQuery(readFile(out))),
              certificatesOf({"chained", "intermediate", "ca"}));
    const RunResult peer = peerVerify(out, pki().path("ca.pem"));
    EXPECT_EQ(peer.status, 0) << peer.output;
}

TEST_F(TokenSigning, EveryRefusalNamesItsCauseAndLeavesTheOutputAlone)
{
    put("company", "01");
    put("company-p256", "02");
    put("company-k256", "03");
    put("noeku", "04");
    put("other", "05");
    // A key without a certificate of its ID or label.
    ASSERT_TRUE(m_token.importKey(pki().path("company-key.pem"), "bare", "06")) << m_token.error();
    const std::string notPem = file("chain.txt");
    writeFile(notPem, "not a certificate\n");

    // The last three fields have defaults, so a row gives them only where it needs them. A row
    // that sets the digest must first fill the places before it, as in "-1, nullptr, "md5"".
    struct Case
    {
        const char *name;
        std::string key;
        const char *pin;
        const char *fault;
        std::string message;
        // The default of -1 means the count is not checked. Rows that give a count use faultyUri,
        // because the log comes from that module.
        int logins = -1; // through the fault-showing module: logins made
        const char *chain = nullptr;
        const char *digest = nullptr;
    };
    const Case cases[] = {
        {"wrong PIN", faultyUri("company"), "0000", nullptr,
         "Error: The PIN is wrong; only a few tries are left before the token locks it.", 1},
        {"wrong PIN, one try left", faultyUri("company"), "0000", "final-try",
         "Error: The PIN is wrong; one try is left before the token locks it.", 1},
        {"wrong PIN that locks", faultyUri("company"), "0000", "locks",
         "Error: The PIN is wrong, and the token has now locked it.", 1},
        {"locked PIN", faultyUri("company"), SoftToken::kPin, "locked", "Error: The PIN is locked.", 0},
        {"pulled out while signing", faultyUri("company"), SoftToken::kPin, "pulled",
         "Error: The token is not present.", 1},
        {"no PIN", SoftToken::keyUri("company"), "", nullptr, "Error: The token needs a PIN."},
        {"absent token", SoftToken::keyUri("company", "Elsewhere"), SoftToken::kPin, nullptr,
         "Error: The token is not present."},
        {"no such key", SoftToken::keyUri("nothing"), SoftToken::kPin, nullptr,
         "Error: No key on the token matches the URI."},
        {"key without certificate", SoftToken::keyUri("bare"), SoftToken::kPin, nullptr,
         "Error: No certificate on the token goes with the key."},
        {"no code signing", SoftToken::keyUri("noeku"), SoftToken::kPin, nullptr,
         "Error: Cannot verify extended key usage."},
        {"someone else's certificate", SoftToken::keyUri("other"), SoftToken::kPin, nullptr,
         "Error: Company name 'Test Company Ltd' or personal name 'Jane Doe' in KEP file do not "
         "match org name 'Other Party Inc' in certificate."},
        {"malformed URI", "pkcs11:token=%zz", SoftToken::kPin, nullptr,
         "Error: The PKCS#11 URI is malformed."},
        {"unknown attribute", "pkcs11:tokn=Release", SoftToken::kPin, nullptr,
         "Error: The PKCS#11 URI is malformed."},
        {"PIN in the URI", SoftToken::keyUri("company") + "?pin-value=1234", SoftToken::kPin,
         nullptr, "Error: The PKCS#11 URI may not hold a PIN."},
        {"not a module", SoftToken::keyUri("company") + "?module-path=/etc/hostname",
         SoftToken::kPin, nullptr, "Error: No PKCS#11 module can be loaded."},
        {"relative module path", SoftToken::keyUri("company") + "?module-path=lib/x.so",
         SoftToken::kPin, nullptr, "Error: No PKCS#11 module can be loaded."},
        {"EC key with SHA-1", SoftToken::keyUri("company-p256"), SoftToken::kPin, nullptr,
         "Error: An EC key cannot sign with SHA-1.", -1, nullptr, "sha1"},
        {"curve not supported", SoftToken::keyUri("company-k256"), SoftToken::kPin, nullptr,
         "Error: The key's algorithm is not supported."},
        {"unknown digest", SoftToken::keyUri("company"), SoftToken::kPin, nullptr,
         "Error: The digest must be sha1 or sha256.", -1, nullptr, "md5"},
        {"chain not PEM", SoftToken::keyUri("company"), SoftToken::kPin, nullptr,
         "Error: Unable to load the certificate chain file.", -1, notPem.c_str()},
    };
    // The same path that sign picks when it gets no output name, as in the loop below.
    const std::string out = file("out.xml");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Known content is put there before each call, so a refusal that had already emptied or
        // replaced the file would show.
        writeFile(out, "left alone");
        // Without this the counts would add up over the rows: the locked PIN, which expects 0,
        // would see the three logins of the rows before it.
        std::remove(file("logins").c_str());
        // Set or cleared for each row, so that the fault of one row does not carry over into the
        // next.
        if (c.fault != nullptr)
            setenv("FAULTY_TOKEN", c.fault, 1);
        else
            unsetenv("FAULTY_TOKEN");
        EXPECT_EQ(sign(c.key, c.pin, c.chain, c.digest), -1);
        EXPECT_EQ(lastError(), c.message);
        EXPECT_EQ(readFile(out), "left alone");
        // A second try with the same wrong PIN would use up another of the token's few attempts,
        // so the exact number matters and not just the message.
        if (c.logins >= 0)
            EXPECT_EQ(logins(), c.logins) << "a wrong PIN is tried once";
    }
}

// The key argument may also be the path of a PFX file, with its password in place of the PIN.
TEST_F(TokenSigning, APfxThroughTheKeyFunctionSignsAsBefore)
{
    const std::string pfx = pki().path("company.pfx");
    ASSERT_EQ(inkseal_signfile_pfx(m_kep.c_str(), file("old.xml").c_str(), pfx.c_str(),
                                   TestPki::kPassword), 0) << lastError();
    ASSERT_EQ(sign(pfx, TestPki::kPassword, nullptr, nullptr, file("new.xml")), 0) << lastError();
    // Whole files can be compared because an RSA signature of this kind has no random part: same
    // key and same input give the same bytes. The EC case further down is checked by verifying
    // instead.
    EXPECT_EQ(readFile(file("new.xml")), readFile(file("old.xml")));

    // SHA-256, and a chain file whose certificates follow the PFX's own.
    ASSERT_EQ(sign(pki().path("company-alone.pfx"), TestPki::kPassword, pki().path("ca.pem").c_str(),
                   "sha256", file("sha256.xml")), 0)
        << lastError();
    XmlQuery q(readFile(file("sha256.xml")));
    EXPECT_EQ(q.text("//ds:SignatureMethod/@Algorithm"), kMore + "rsa-sha256");
    EXPECT_EQ(writtenCertificates(q), certificatesOf({"company", "ca"}));
    EXPECT_EQ(verify(file("sha256.xml")), 0) << lastError();
    // With no digest given, the EC key in a PFX gets SHA-256, the same default as the P-256 key on
    // a token.
    ASSERT_EQ(sign(pki().path("company-p256.pfx"), TestPki::kPassword, nullptr, nullptr,
                   file("ec.xml")), 0) << lastError();
    EXPECT_EQ(XmlQuery(readFile(file("ec.xml"))).text("//ds:SignatureMethod/@Algorithm"),
              kMore + "ecdsa-sha256");
    EXPECT_EQ(verify(file("ec.xml")), 0) << lastError();
}
