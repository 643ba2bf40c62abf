// SPDX-License-Identifier: GPL-3.0-or-later
// Verifies the input as a signed KEP file against a trusted CA made at
// start. The first byte picks the form: the input as it is, or edits
// (offset, byte) applied to a file that this CA's certificate signed, so the
// signature checks themselves are reached. Properties: verification never
// changes the file; the same file gives the same result and message twice;
// the unedited signed file verifies.
#include "fuzzsupport.h"
#include "testpki.h"

#include <inkseal.h>

#include <QFile>

#include <string>

namespace {

struct Signed
{
    QByteArray bytes;
    std::string ca;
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
        return Signed{Fuzz::readFile(output), pki.path("ca.pem")};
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
    if (data[0] % 2 == 0) {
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
    return 0;
}
