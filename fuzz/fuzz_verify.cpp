// Verifies the input as a signed KEP file against a trusted CA made at
// start. The first byte picks the form: the input as it is, or edits
// (offset, byte) applied to a file that this CA's certificate signed, so the
// signature checks themselves are reached. Properties: verification never
// changes the file; the same file gives the same result and message twice;
// the unedited signed file verifies; an edited file that verifies says what
// the sample says: what its signature covers is, canonicalized by libxml2
// itself, the same as in the sample, so an edit that verifies is a forgery.
#include "fuzzsupport.h"
#include "testpki.h"

#include <inkseal.h>

#include <QFile>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <optional>
#include <string>

namespace {

const xmlChar kSignatureNamespace[] = "http://www.w3.org/2000/09/xmldsig#";

xmlParserInputPtr loadNothing(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

/// What the root's first signature covers, the enveloped-signature way: the
/// document without that element, in exclusive canonical form. Parsed as the
/// verifier parses (entities replaced, attribute defaults completed), but
/// with nothing outside the file loaded. Nothing when libxml2 cannot read it.
std::optional<QByteArray> signedContent(const QByteArray &file)
{
    const xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(loadNothing);
    xmlDocPtr doc = xmlReadMemory(file.constData(), int(file.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_NOERROR
                                      | XML_PARSE_NOWARNING);
    xmlSetExternalEntityLoader(previous);
    if (doc == nullptr)
        return std::nullopt;
    if (xmlNodePtr root = xmlDocGetRootElement(doc)) {
        for (xmlNodePtr node = root->children; node != nullptr; node = node->next) {
            if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST "Signature") && node->ns != nullptr
                && xmlStrEqual(node->ns->href, kSignatureNamespace)) {
                xmlUnlinkNode(node);
                xmlFreeNode(node);
                break;
            }
        }
    }
    xmlChar *canonical = nullptr;
    const int size = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_EXCLUSIVE_1_0, nullptr, 0, &canonical);
    std::optional<QByteArray> content;
    if (size >= 0)
        content = QByteArray(reinterpret_cast<const char *>(canonical), size);
    xmlFree(canonical);
    xmlFreeDoc(doc);
    return content;
}

struct Signed
{
    QByteArray bytes;
    std::string ca;
    QByteArray content; // what its signature covers
};

const Signed &signedSample()
{
    static const Signed sample = [] {
        const TestPki &pki = TestPki::instance();
        const QString input = Fuzz::writeInput(QStringLiteral("sample.xml"), Fuzz::readFile(QStringLiteral(SAMPLE_KEP)));
        const QString output = Fuzz::path(QStringLiteral("signed-sample.xml"));
        if (inkseal_signfile_pfx(QFile::encodeName(input).constData(), QFile::encodeName(output).constData(),
                                 pki.path("company.pfx").c_str(), TestPki::kPassword)
            != 0)
            Fuzz::fail("cannot sign the sample");
        const QByteArray bytes = Fuzz::readFile(output);
        const std::optional<QByteArray> content = signedContent(bytes);
        if (!content)
            Fuzz::fail("libxml2 cannot canonicalize the signed sample");
        return Signed{bytes, pki.path("ca.pem"), *content};
    }();
    return sample;
}

std::pair<int, std::string> verify(const QString &path, const std::string &ca)
{
    const int result = inkseal_verifyfile(QFile::encodeName(path).constData(), ca.c_str(), nullptr);
    char message[1024] = "";
    inkseal_lasterrormsg(message, sizeof message);
    return {result, result == 0 ? std::string() : std::string(message)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    const Signed &sample = signedSample();
    if (size < 1)
        return 0;
    QByteArray file;
    const bool edited = data[0] % 2 != 0;
    if (!edited) {
        file = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    } else {
        file = sample.bytes;
        for (std::size_t i = 1; i + 2 < size; i += 3)
            file[qsizetype(((data[i] << 8) | data[i + 1]) % file.size())] = char(data[i + 2]);
    }
    const QString path = Fuzz::writeInput(QStringLiteral("verify.xml"), file);
    const auto first = verify(path, sample.ca);
    if (Fuzz::readFile(path) != file)
        Fuzz::fail("verification changed the file");
    const auto second = verify(path, sample.ca);
    if (first != second)
        Fuzz::fail("two verifications of one file differ", QByteArray::fromStdString(first.second),
                   QByteArray::fromStdString(second.second));
    if (file == sample.bytes && first.first != 0)
        Fuzz::fail("the signed sample does not verify", {}, QByteArray::fromStdString(first.second));
    if (edited && first.first == 0) {
        const std::optional<QByteArray> content = signedContent(file);
        if (content != sample.content)
            Fuzz::fail("an edited file verifies but says something else", sample.content, content.value_or("(unreadable)"));
    }
    return 0;
}
