#pragma once

#include <string>

/// A software PKCS#11 token (SoftHSM2) made for one test in a folder of its
/// own: SOFTHSM2_CONF points there while the object lives, for this process
/// and the programs it starts, so no test sees another's token or the
/// machine's. Keys and certificates are imported with the independent tools
/// (openssl, pkcs11-tool), as an administrator would.
class SoftToken
{
public:
    static constexpr const char *kPin = "1234";
    static constexpr const char *kSoPin = "5678";

    /// Creates the folder and the first token, labelled label.
    explicit SoftToken(const std::string &label = "Release");
    ~SoftToken();
    SoftToken(const SoftToken &) = delete;
    SoftToken &operator=(const SoftToken &) = delete;

    /// Another token beside the first.
    bool addToken(const std::string &label);

    /// Imports a PEM private key (PKCS#8) or certificate onto the token
    /// labelled token, as the object label with the ID id (hex digits).
    bool importKey(const std::string &pemPath, const std::string &label, const std::string &id,
                   const std::string &token = "Release");
    bool importCertificate(const std::string &pemPath, const std::string &label,
                           const std::string &id, const std::string &token = "Release");

    /// The URI of the private key labelled object on the token.
    static std::string keyUri(const std::string &object, const std::string &token = "Release");

    /// The SoftHSM2 module itself, and the test module that shows faults in
    /// front of it (support/faultytoken.c).
    static std::string modulePath() { return SOFTHSM2_MODULE; }
    static std::string faultyModulePath() { return FAULTY_TOKEN_MODULE; }

    /// True when every step so far succeeded; else what failed.
    bool ok() const { return m_error.empty(); }
    const std::string &error() const { return m_error; }
    const std::string &dir() const { return m_dir; }

private:
    bool run(const std::string &command);
    bool import(const std::string &der, const std::string &type, const std::string &label,
                const std::string &id, const std::string &token);

    std::string m_dir;
    std::string m_error;
    std::string m_savedConf;
    bool m_hadConf = false;
    int m_files = 0;
};
