/*
 * Makes keys, certificates, PFX files and a revocation list with OpenSSL and writes them into one
 * folder. build() finds its place through path(), so a constructor must set m_dir before calling
 * it. The shared PKI is built in a side folder and renamed to a name that holds for a week, and
 * later processes reuse it; a PKI with its own leaves sits in a temporary folder that the
 * destructor removes. Failures seen by check() leave as exceptions.
 */
#include "testpki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

// OpenSSL objects have their own free functions; with these deleters keys and certificates are
// also released when check() throws halfway.
struct KeyFree { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
struct CertFree { void operator()(X509 *c) const { X509_free(c); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("test PKI: ") + what);
}

// curve is a name OpenSSL knows, such as P-256 or secp256k1; null gives an RSA key.
Key makeKey(const char *curve = nullptr)
{
    Key key(curve != nullptr ? EVP_EC_gen(curve) : EVP_RSA_gen(2048));
    check(key != nullptr, "key generation");
    return key;
}

// OpenSSL builds the extension from its configuration syntax, with the context supplying both
// certificates. "hash" is computed from the subject's public key and "keyid" is taken from the
// issuer, so the public key must be set, and the issuer complete, before this is called.
void addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    // X509_add_ext stores a copy, so ext is still ours to free.
    check(ext != nullptr && X509_add_ext(cert, ext, -1) == 1, "extension");
    X509_EXTENSION_free(ext);
}

// organization may hold any bytes (leading or trailing blanks included).
Cert makeCert(const std::string &common, const std::string &organization, EVP_PKEY *key,
              X509 *issuer, EVP_PKEY *issuerKey, long serial, const char *eku, bool ca = false)
{
    Cert cert(X509_new());
    X509 *c = cert.get();
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    check(X509_set_version(c, 2) == 1, "version");
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Valid from an hour ago, so a slightly slow clock still accepts it. The thirty days outlast
    // the week in which a shared PKI is used.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 30L * 24 * 3600);
    X509_NAME *name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(common.c_str()), -1, -1, 0);
    // The length is passed, so a zero byte does not cut the organization short; the -1 for the
    // common name above stops at the first one.
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(organization.data()),
                               int(organization.size()), -1, 0);
    // Without an issuer the certificate is self-signed and names itself. The name is copied, so
    // its entries have to be in place by now.
    check(X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name) == 1, "issuer");
    check(X509_set_pubkey(c, key) == 1, "public key");
    X509 *signer = issuer ? issuer : c;
    addExtension(c, signer, NID_subject_key_identifier, "hash");
    // Roots and intermediates may sign certificates and CRLs, leaves may only sign data. An
    // intermediate has an issuer, so only ca tells it from a leaf.
    if (issuer == nullptr || ca) {
        // A root has no authority above it to point to.
        if (issuer != nullptr)
            addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(c, signer, NID_key_usage, "critical,digitalSignature");
        // A null eku leaves the extension out altogether, as for the "noeku" leaf.
        if (eku != nullptr)
            addExtension(c, signer, NID_ext_key_usage, eku);
    }
    // The signature covers all fields above, so it comes last. X509_sign returns the signature's
    // length, hence the test for more than 0.
    check(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "certificate signature");
    return cert;
}

// Closes the file when the scope ends, also when a write check throws. If opening fails the
// constructor throws, the destructor does not run and fclose never gets a null pointer.
struct File
{
    explicit File(const std::string &path) : f(std::fopen(path.c_str(), "wb"))
    {
        check(f != nullptr, "open output");
    }
    ~File() { std::fclose(f); }
    FILE *f;
};

void writeCert(const std::string &path, X509 *cert)
{
    File out(path);
    check(PEM_write_X509(out.f, cert) == 1, "write certificate");
}

void writeKey(const std::string &path, EVP_PKEY *key)
{
    File out(path);
    check(PEM_write_PrivateKey(out.f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "write key");
}

// A null password and an empty one are different inputs to PKCS#12 and seal the file differently,
// so callers must not swap them. The zeros leave algorithms and iteration counts to OpenSSL's
// defaults.
void writePfx(const std::string &path, const char *password, EVP_PKEY *key, X509 *cert,
              std::initializer_list<X509 *> cas)
{
    STACK_OF(X509) *chain = sk_X509_new_null();
    for (X509 *ca : cas)
        sk_X509_push(chain, ca);
    PKCS12 *pfx = PKCS12_create(password, "signing key", key, cert, chain, 0, 0, 0, 0, 0);
    // Frees the list alone; the certificates in it still belong to the caller.
    sk_X509_free(chain);
    check(pfx != nullptr, "PKCS#12");
    File out(path);
    check(i2d_PKCS12_fp(out.f, pfx) == 1, "write PKCS#12");
    PKCS12_free(pfx);
}

// The list is issued and signed by ca, and names certificates by serial number alone. An empty
// revoked gives a CRL without entries.
void writeCrl(const std::string &path, X509 *ca, EVP_PKEY *caKey, const std::vector<Cert> &revoked)
{
    X509_CRL *crl = X509_CRL_new();
    // Again counted from zero: 1 is CRL version 2.
    X509_CRL_set_version(crl, 1);
    X509_CRL_set_issuer_name(crl, X509_get_subject_name(ca));
    // Ten minutes back, so the list is already in force when a test reads it; the same time serves
    // as the revocation date.
    ASN1_TIME *now = X509_gmtime_adj(nullptr, -600);
    ASN1_TIME *next = X509_gmtime_adj(nullptr, 30L * 24 * 3600);
    X509_CRL_set1_lastUpdate(crl, now);
    X509_CRL_set1_nextUpdate(crl, next);
    for (const Cert &cert : revoked) {
        X509_REVOKED *entry = X509_REVOKED_new();
        X509_REVOKED_set_serialNumber(entry, X509_get_serialNumber(cert.get()));
        X509_REVOKED_set_revocationDate(entry, now);
        // The CRL takes over entry, so it is not freed here. The two times are copied by the set1
        // calls and are freed below.
        X509_CRL_add0_revoked(crl, entry);
    }
    // Puts the entries in serial order, which must happen before signing.
    X509_CRL_sort(crl);
    check(X509_CRL_sign(crl, caKey, EVP_sha256()) > 0, "CRL signature");
    File out(path);
    check(PEM_write_X509_CRL(out.f, crl) == 1, "write CRL");
    ASN1_TIME_free(now);
    ASN1_TIME_free(next);
    X509_CRL_free(crl);
}

// The order decides the serial numbers build() gives: "company" gets 101 and "company-k256", the
// tenth, 110.
const std::vector<TestPki::Leaf> &sharedLeaves()
{
    static const std::vector<TestPki::Leaf> leaves = {
        {"company", TestPki::kCompany},
        {"noeku", TestPki::kCompany, nullptr},
        {"other", "Other Party Inc"},
        {"revoked", TestPki::kCompany, "codeSigning", true, true},
        {"stranger", TestPki::kCompany, "codeSigning", false},
        {"leadspace", " Solo"},
        {"trailspace", "Solo "},
        {"company-p256", TestPki::kCompany, "codeSigning", true, false, "P-256"},
        {"company-p384", TestPki::kCompany, "codeSigning", true, false, "P-384"},
        {"company-k256", TestPki::kCompany, "codeSigning", true, false, "secp256k1"},
    };
    return leaves;
}

} // namespace

// Built or found on first use, once per process. m_owned stays false here, so the folder survives
// the process for the next one.
const TestPki &TestPki::instance()
{
    static const TestPki pki;
    return pki;
}

TestPki::TestPki()
{
    // Key generation is slow and every test case runs in a process of its own
    // under CTest, so one PKI per week is kept in the build folder. It is
    // built aside and renamed into place, which also settles parallel runs.
    namespace fs = std::filesystem;
    // Whole weeks since 1970: a time of 1700000000 divided by 604800 gives 2810, so the folder is
    // v3-week-2810.
    const long week = long(std::time(nullptr) / (7L * 24 * 3600));
    // The layout number changes whenever build() adds files.
    const fs::path cache = fs::path(VANTREL_TEST_PKI_DIR) / ("v3-week-" + std::to_string(week));
    m_dir = cache.string();
    // The marker is written after build() returns, so a folder that holds it holds the other files
    // too.
    if (fs::exists(cache / "complete"))
        return;

    fs::create_directories(cache.parent_path());
    // Beside the final folder and so on the same file system, where a rename is a single step.
    std::string pattern = (cache.parent_path() / "building-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "temporary folder");
    m_dir = pattern;
    build(sharedLeaves(), kPassword, true);
    { File marker(path("complete")); }

    std::error_code failed;
    // Renaming onto a folder that already has files fails, which is how a slower run learns that
    // it lost.
    fs::rename(m_dir, cache, failed);
    if (failed) {
        // Another run finished first; use its files.
        fs::remove_all(m_dir, failed);
        check(fs::exists(cache / "complete"), "PKI folder");
    }
    m_dir = cache.string();
}

TestPki::TestPki(const std::vector<Leaf> &leaves, const std::string &password)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-pki-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "temporary folder");
    m_dir = pattern;
    // Tells the destructor that this folder may be deleted.
    m_owned = true;
    build(leaves, password, false);
}

TestPki::~TestPki()
{
    if (m_owned) {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
}

// chains adds the files only the shared PKI has: company-alone.pfx, the intermediate CA and the
// leaf below it.
void TestPki::build(const std::vector<Leaf> &leaves, const std::string &password, bool chains)
{
    Key caKey = makeKey();
    Cert ca = makeCert("Test Root CA", "Test Trust Services", caKey.get(), nullptr, nullptr, 1, nullptr);
    writeCert(path("ca.pem"), ca.get());

    // A second root with a key of its own. Leaves under it are well formed and differ in who
    // vouches for them.
    Key otherCaKey = makeKey();
    Cert otherCa = makeCert("Unknown Root CA", "Nobody Trusts Us", otherCaKey.get(), nullptr,
                            nullptr, 1, nullptr);
    writeCert(path("other-ca.pem"), otherCa.get());

    std::vector<Cert> revoked;
    // Counted up before use and across both CAs, so no two leaves share a number.
    long serial = 100;
    for (const Leaf &leaf : leaves) {
        X509 *issuer = leaf.trusted ? ca.get() : otherCa.get();
        EVP_PKEY *issuerKey = leaf.trusted ? caKey.get() : otherCaKey.get();
        Key key = makeKey(leaf.curve);
        Cert cert = makeCert(leaf.name + " signer", leaf.organization, key.get(), issuer, issuerKey, ++serial,
                             leaf.eku);
        writeCert(path(leaf.name + ".pem"), cert.get());
        writeKey(path(leaf.name + "-key.pem"), key.get());
        writePfx(path(leaf.name + ".pfx"), password.c_str(), key.get(), cert.get(), {issuer});
        writePfx(path(leaf.name + "-nopass.pfx"), nullptr, key.get(), cert.get(), {issuer});
        writePfx(path(leaf.name + "-empty.pfx"), "", key.get(), cert.get(), {issuer});
        if (chains && leaf.name == "company")
            writePfx(path("company-alone.pfx"), password.c_str(), key.get(), cert.get(), {});
        // Moved last, as the files above still need cert; the CRL is written after the loop, when
        // a local certificate would be gone.
        if (leaf.revoked)
            revoked.push_back(std::move(cert));
    }
    writeCrl(path("crl.pem"), ca.get(), caKey.get(), revoked);
    if (!chains)
        return;

    // Signed by the root but marked as a CA, so it can issue the chained leaf. With the ten shared
    // leaves it gets serial 111 and the leaf 112.
    Key intermediateKey = makeKey();
    Cert intermediate = makeCert("Test Issuing CA", "Test Trust Services", intermediateKey.get(),
                                 ca.get(), caKey.get(), ++serial, nullptr, true);
    writeCert(path("intermediate.pem"), intermediate.get());
    Key chainedKey = makeKey();
    Cert chained = makeCert("chained signer", kCompany, chainedKey.get(), intermediate.get(),
                            intermediateKey.get(), ++serial, "codeSigning");
    writeCert(path("chained.pem"), chained.get());
    writeKey(path("chained-key.pem"), chainedKey.get());
    writePfx(path("chained.pfx"), password.c_str(), chainedKey.get(), chained.get(),
             {intermediate.get(), ca.get()});
}
