// SPDX-License-Identifier: GPL-3.0-or-later
#include "inksealtesting.h"

#include "inkseal/include/inkseal.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace inksealtest {

// Gives the seal tests their tools: file access byte for byte, a shell runner, text edits on a
// sample KEP, an unfilled XML signature, and a parsed document to query and change through
// libxml2. InksealTest makes a temporary folder for each test, and peerSign and peerVerify run
// xmlsec1 on files through the shell, so a second implementation takes part in the checks.
// XmlQuery owns its document and hands out pointers into it. Several helpers report through
// GoogleTest assertions and so belong inside a running test.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

bool fileExists(const std::string &path)
{
    return std::filesystem::exists(path);
}

// Within single quotes the shell leaves all characters alone but the quote itself, which is
// closed, escaped and opened again: it's becomes 'it'\''s'.
std::string quoted(const std::string &text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Collects standard output and standard error together. The status is the exit code, or -1 when
// the command could not be started or was ended by a signal.
RunResult run(const std::string &command)
{
    RunResult result{-1, {}};
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char chunk[4096];
    size_t got;
    // Reads to the end before pclose, since a command with much output would otherwise block on a
    // full pipe or be cut off.
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        result.output.append(chunk, got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string lastError()
{
    // Shared by all calls, so two threads must not ask at once; the returned string is a copy.
    static char buffer[10240];
    const int length = inkseal_lasterrormsg(buffer, int(sizeof buffer));
    return std::string(buffer, size_t(length));
}

std::string sampleKep()
{
    // Read from disk once; callers get copies that they can edit freely.
    static const std::string text = readFile(VANTREL_TEST_DATA_DIR "/sample.kep.xml");
    return text;
}

// Replaces all matches and fails the test when there is none, so an edit that no longer fits the
// sample is noticed. from must not be empty.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "not in text: " << from;
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        // Goes on behind the inserted text, so a replacement that contains the search text cannot
        // loop: a to aa turns aba into aabaa.
        at = text.find(from, at + to.size());
    }
    return text;
}

std::string beforeRootEnd(const std::string &kep, const std::string &fragment)
{
    return replaced(kep, "</XML_DIZ_INFO>", fragment + "</XML_DIZ_INFO>");
}

// The digest and signature values stay empty for the signer to fill in. The arguments go in as raw
// XML, with reference holding the attributes of the Reference element.
std::string signatureTemplate(const std::string &reference, const std::string &transforms,
                              const std::string &keyInfo)
{
    return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
           "<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
           "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
           "<Reference " + reference + "><Transforms>" + transforms + "</Transforms>"
           "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
           "<DigestValue/></Reference></SignedInfo><SignatureValue/>"
           "<KeyInfo>" + keyInfo + "</KeyInfo></Signature>";
}

std::string certificateBase64(const std::string &pemPath)
{
    std::istringstream lines(readFile(pemPath));
    std::string line, body;
    while (std::getline(lines, line)) {
        // Leaves out the BEGIN and END lines; the rest is joined without line breaks. The file
        // should hold one certificate, as the text of several would run together.
        if (line.rfind("-----", 0) != 0)
            body += line;
    }
    return body;
}

namespace {
constexpr int kQueryOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

xmlXPathObjectPtr evaluate(xmlDocPtr doc, const std::string &xpath)
{
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    // XPath 1.0 knows no default namespace, so signature elements are found only with a prefix, as
    // in ds:Signature.
    xmlXPathRegisterNs(context, BAD_CAST "ds", BAD_CAST "http://www.w3.org/2000/09/xmldsig#");
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), context);
    xmlXPathFreeContext(context);
    return result;
}
} // namespace

XmlQuery::XmlQuery(const std::string &text)
    : m_doc(xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr, kQueryOptions))
{
}

XmlQuery::~XmlQuery()
{
    xmlFreeDoc(static_cast<xmlDocPtr>(m_doc));
}

int XmlQuery::count(const std::string &xpath) const
{
    xmlXPathObjectPtr result = evaluate(static_cast<xmlDocPtr>(m_doc), "count(" + xpath + ")");
    // -1 marks an expression that could not be evaluated, as opposed to 0 for no match.
    const int n = result != nullptr ? int(result->floatval) : -1;
    xmlXPathFreeObject(result);
    return n;
}

// Takes the first match in document order. A missing node and an empty one both give an empty
// string; count tells them apart.
std::string XmlQuery::text(const std::string &xpath) const
{
    xmlXPathObjectPtr result = evaluate(static_cast<xmlDocPtr>(m_doc), "string(" + xpath + ")");
    std::string value = result != nullptr && result->stringval != nullptr
        ? reinterpret_cast<const char *>(result->stringval) : "";
    xmlXPathFreeObject(result);
    return value;
}

void *XmlQuery::node(const std::string &xpath) const
{
    xmlXPathObjectPtr result = evaluate(static_cast<xmlDocPtr>(m_doc), xpath);
    xmlNodePtr found = nullptr;
    if (result != nullptr && result->nodesetval != nullptr && result->nodesetval->nodeNr > 0)
        found = result->nodesetval->nodeTab[0];
    // Frees the result set but not the nodes, which belong to the document and live no longer than
    // it does.
    xmlXPathFreeObject(result);
    EXPECT_NE(found, nullptr) << "no node " << xpath;
    return found;
}

std::string XmlQuery::serialized() const
{
    xmlChar *text = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(static_cast<xmlDocPtr>(m_doc), &text, &size, "UTF-8");
    std::string out(reinterpret_cast<const char *>(text), size_t(size));
    xmlFree(text);
    return out;
}

void XmlQuery::moveToFront(const std::string &xpath)
{
    auto moved = static_cast<xmlNodePtr>(node(xpath));
    xmlNodePtr root = xmlDocGetRootElement(static_cast<xmlDocPtr>(m_doc));
    if (moved == nullptr)
        return;
    xmlUnlinkNode(moved);
    // root->children is read after the unlinking, so it is another node even when the moved one
    // came first.
    xmlAddPrevSibling(root->children, moved);
}

// The fragment is parsed as a document of its own, so it needs a single root element and must
// declare its prefixes.
void XmlQuery::append(const std::string &xpath, const std::string &fragment, bool prepend)
{
    auto parent = static_cast<xmlNodePtr>(node(xpath));
    xmlDocPtr piece = xmlReadMemory(fragment.data(), int(fragment.size()), nullptr, nullptr,
                                    kQueryOptions);
    ASSERT_NE(piece, nullptr) << fragment;
    if (parent != nullptr) {
        // A deep copy that belongs to this document, so the parsed piece can be freed below.
        xmlNodePtr copy = xmlDocCopyNode(xmlDocGetRootElement(piece),
                                         static_cast<xmlDocPtr>(m_doc), 1);
        if (prepend && parent->children != nullptr)
            xmlAddPrevSibling(parent->children, copy);
        else
            xmlAddChild(parent, copy);
        // Ties the namespaces used in the copy to declarations within reach at its new place.
        xmlReconciliateNs(static_cast<xmlDocPtr>(m_doc), copy);
    }
    xmlFreeDoc(piece);
}

void InksealTest::SetUp()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/inkseal-test-XXXXXX";
    // mkdtemp writes the final name over the X characters, so pattern then holds the real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
}

void InksealTest::TearDown()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string InksealTest::writeKep(const std::string &name, const std::string &content)
{
    const std::string path = file(name);
    writeFile(path, content);
    return path;
}

// keyOptions goes in unquoted, so it can carry several options; the paths are quoted.
RunResult InksealTest::peerSign(const std::string &input, const std::string &output,
                                const std::string &keyOptions)
{
    return run("xmlsec1 --sign " + keyOptions + " --output " + quoted(output) + " " + quoted(input));
}

RunResult InksealTest::peerVerify(const std::string &input, const std::string &caPath)
{
    return run("xmlsec1 --verify --trusted-pem " + quoted(caPath) + " " + quoted(input));
}

} // namespace inksealtest
