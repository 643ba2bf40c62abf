// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>

// Small helpers shared by the inkseal tests: files, the sample KEP file,
// signature templates for the peer tool and the library's last error.
namespace inksealtest {

std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &content);
bool fileExists(const std::string &path);

// Runs a shell command; its exit status and what it printed.
struct RunResult
{
    int status;
    std::string output;
};
RunResult run(const std::string &command);
std::string quoted(const std::string &text);

// The library's last error text.
std::string lastError();

// The sample KEP file, indented, UTF-8, company "Test Company Ltd", author Jane Doe.
std::string sampleKep();

// text with every occurrence of from replaced; fails the test when absent.
std::string replaced(std::string text, const std::string &from, const std::string &to);

// kep with fragment inserted just before the closing root tag.
std::string beforeRootEnd(const std::string &kep, const std::string &fragment);

// An enveloped-signature template for the peer tool. reference holds the
// attributes of Reference, transforms the Transform elements, keyInfo the
// children of KeyInfo.
inline const std::string kEnvelopedTransform =
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>";
std::string signatureTemplate(const std::string &reference = "URI=\"\"",
                              const std::string &transforms = kEnvelopedTransform,
                              const std::string &keyInfo = "<X509Data/>");

// Base64 body of a PEM certificate file, as an X509Certificate element holds it.
std::string certificateBase64(const std::string &pemPath);

// A parsed XML file with XPath queries; prefix "ds" is the signature namespace.
class XmlQuery
{
public:
    explicit XmlQuery(const std::string &text);
    ~XmlQuery();
    XmlQuery(const XmlQuery &) = delete;
    XmlQuery &operator=(const XmlQuery &) = delete;

    bool parsed() const { return m_doc != nullptr; }
    int count(const std::string &xpath) const;
    std::string text(const std::string &xpath) const;
    // The document written back, unformatted.
    std::string serialized() const;
    // Moves the first node matching xpath to be the first child of the root.
    void moveToFront(const std::string &xpath);
    // Parses fragment (which must declare its namespaces) and appends it to
    // the first node matching xpath; prepend puts it first instead.
    void append(const std::string &xpath, const std::string &fragment, bool prepend = false);

private:
    void *node(const std::string &xpath) const;
    void *m_doc = nullptr;
};

// A fresh folder per test, removed afterwards.
class InksealTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string file(const std::string &name) const { return m_dir + "/" + name; }
    std::string writeKep(const std::string &name, const std::string &content);

    // The peer tool, signing with the key options given, or verifying.
    RunResult peerSign(const std::string &input, const std::string &output,
                       const std::string &keyOptions);
    RunResult peerVerify(const std::string &input, const std::string &caPath);

    std::string m_dir;
};

} // namespace inksealtest
