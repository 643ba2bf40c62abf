#pragma once

#include <string>
#include <vector>

// The one maker of test PKIs, with OpenSSL itself: a trusted CA, a CA nobody
// trusts, code-signing leaves, their PFX files and a revocation list, made at
// test time. Nothing of it is ever committed. Throws std::runtime_error when
// OpenSSL fails.
class TestPki
{
public:
    struct Leaf
    {
        std::string name;         // the files' names: L.pem, L.pfx, ...
        std::string organization; // any bytes, blanks around included
        const char *eku = "codeSigning";
        bool trusted = true;      // issued by ca.pem, else by other-ca.pem
        bool revoked = false;     // listed in crl.pem
        const char *curve = nullptr; // an EC key on this curve, else RSA-2048
    };

    // The PKI of the signing library's tests, kept per week in the build
    // folder (key generation is slow and CTest runs each case on its own).
    static const TestPki &instance();

    // A PKI of its own with these leaves, their PFX files under password, in
    // a temporary folder that goes with the object.
    TestPki(const std::vector<Leaf> &leaves, const std::string &password);
    ~TestPki();
    TestPki(const TestPki &) = delete;
    TestPki &operator=(const TestPki &) = delete;

    // Path of one of the files below inside the PKI folder.
    std::string path(const std::string &file) const { return m_dir + "/" + file; }
    const std::string &dir() const { return m_dir; }

    // Files of every PKI, per leaf L:
    //   L.pem         certificate, L-key.pem its private key
    //   L.pfx         key, certificate and CA, under the PKI's password
    //   L-nopass.pfx  the same sealed without any password
    //   L-empty.pfx   the same sealed with the empty password
    // and ca.pem (trusted CA), other-ca.pem (untrusted CA), crl.pem (revokes
    // the leaves marked so). The shared one has the leaves "company", "noeku",
    // "other", "revoked", "stranger", "leadspace", "trailspace" (RSA-2048
    // keys) and "company-p256", "company-p384", "company-k256" (EC keys on
    // P-256, P-384 and secp256k1, certified for the company) under
    // kPassword, and company-alone.pfx (the company key and certificate
    // without the CA), intermediate.pem (an issuing CA below ca.pem),
    // chained.pem (a company certificate it issued, chained-key.pem its key)
    // and chained.pfx (its key, chained.pem, intermediate.pem and ca.pem, in
    // this order).
    static constexpr const char *kPassword = "s3cret pass";
    static constexpr const char *kCompany = "Test Company Ltd";

private:
    TestPki();
    void build(const std::vector<Leaf> &leaves, const std::string &password, bool chains);
    std::string m_dir;
    bool m_owned = false;
};
