/*
 * Gives a test a SoftHSM2 token of its own by running softhsm2-util, openssl and pkcs11-tool
 * through the shell. The constructor makes the folder and its configuration, points SOFTHSM2_CONF
 * there and adds the first token; imports turn PEM into DER and then write the object to a token.
 * Commands go through run(), which keeps the first failure, so a test can do several steps and
 * look at ok() once.
 */
#include "softtoken.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Inside single quotes the shell takes all characters literally except the quote itself, which has
// to close the string, stand escaped and reopen it: it's becomes 'it'\''s'.
std::string quoted(const std::string &text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

SoftToken::SoftToken(const std::string &label)
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/soft-token-XXXXXX";
    // mkdtemp writes the final name over the X's in pattern. On failure m_dir stays empty, which
    // the destructor takes as nothing to remove.
    if (mkdtemp(pattern.data()) == nullptr) {
        m_error = "temporary folder";
        return;
    }
    m_dir = pattern;
    std::filesystem::create_directory(m_dir + "/tokens");
    std::ofstream(m_dir + "/softhsm2.conf") << "directories.tokendir = " << m_dir << "/tokens\n"
                                            << "objectstore.backend = file\n"
                                            << "log.level = ERROR\n";
    // Copied before setenv below replaces the value. The flag keeps a variable set to nothing
    // apart from one that was not set.
    if (const char *conf = std::getenv("SOFTHSM2_CONF")) {
        m_hadConf = true;
        m_savedConf = conf;
    }
    setenv("SOFTHSM2_CONF", (m_dir + "/softhsm2.conf").c_str(), 1);
    addToken(label);
}

SoftToken::~SoftToken()
{
    if (m_hadConf)
        setenv("SOFTHSM2_CONF", m_savedConf.c_str(), 1);
    else
        unsetenv("SOFTHSM2_CONF");
    std::error_code ignored;
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir, ignored);
}

bool SoftToken::run(const std::string &command)
{
    const std::string log = m_dir + "/last.log";
    const int status = std::system((command + " >" + quoted(log) + " 2>&1").c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Later failures often follow from the first, so that one is kept.
    if (m_error.empty())
        m_error = command + ":\n" + output;
    return false;
}

bool SoftToken::addToken(const std::string &label)
{
    return run("softhsm2-util --init-token --free --label " + quoted(label) + " --pin " + kPin
               + " --so-pin " + kSoPin);
}

bool SoftToken::import(const std::string &der, const std::string &type, const std::string &label,
                       const std::string &id, const std::string &token)
{
    return run("pkcs11-tool --module " + quoted(modulePath()) + " --token-label " + quoted(token)
               + " --login --pin " + kPin + " --write-object " + quoted(der) + " --type " + type
               + " --id " + id + " --label " + quoted(label));
}

bool SoftToken::importKey(const std::string &pemPath, const std::string &label,
                          const std::string &id, const std::string &token)
{
    // Keys and certificates share the counter, so names do not repeat: key1.der, then cert2.der.
    const std::string der = m_dir + "/key" + std::to_string(++m_files) + ".der";
    // A failed conversion skips the import.
    return run("openssl pkcs8 -topk8 -nocrypt -in " + quoted(pemPath) + " -outform DER -out "
               + quoted(der))
        && import(der, "privkey", label, id, token);
}

bool SoftToken::importCertificate(const std::string &pemPath, const std::string &label,
                                  const std::string &id, const std::string &token)
{
    const std::string der = m_dir + "/cert" + std::to_string(++m_files) + ".der";
    return run("openssl x509 -in " + quoted(pemPath) + " -outform DER -out " + quoted(der))
        && import(der, "cert", label, id, token);
}

std::string SoftToken::keyUri(const std::string &object, const std::string &token)
{
    return "pkcs11:token=" + token + ";object=" + object + ";type=private";
}
