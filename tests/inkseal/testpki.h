#pragma once

#include <string>

// A throw-away PKI made at test time in the build folder: a trusted CA, a CA
// nobody trusts, leaf certificates for the identity cases, PFX files and a
// revocation list. Nothing of it is ever committed.
class TestPki
{
public:
    static const TestPki &instance();

    // Path of one of the files below inside the PKI folder.
    std::string path(const std::string &file) const { return m_dir + "/" + file; }
    const std::string &dir() const { return m_dir; }

    // Files, per leaf name L in "company", "noeku", "other", "revoked",
    // "stranger", "leadspace", "trailspace" (RSA-2048 keys) and
    // "company-p256", "company-p384", "company-k256" (EC keys on P-256, P-384
    // and secp256k1, certified for the company):
    //   L.pem         certificate, L-key.pem its private key
    //   L.pfx         key, certificate and CA, password kPassword
    //   L-nopass.pfx  the same sealed without any password
    //   L-empty.pfx   the same sealed with the empty password
    // and ca.pem (trusted CA), other-ca.pem (untrusted CA), crl.pem (revokes
    // "revoked"), company-alone.pfx (the company key and certificate without
    // the CA), intermediate.pem (an issuing CA below ca.pem), chained.pem (a
    // company certificate it issued, chained-key.pem its key) and chained.pfx
    // (its key, chained.pem, intermediate.pem and ca.pem, in this order).
    static constexpr const char *kPassword = "s3cret pass";
    static constexpr const char *kCompany = "Test Company Ltd";

private:
    TestPki();
    void build();
    std::string m_dir;
};
