// SPDX-License-Identifier: GPL-3.0-or-later
// Scans the input as a PEM file of trusted certificates and as one of
// revocation lists. Properties: every block the scanner hands on lies inside
// the input, begins with the begin marker and ends with the end marker; the
// loaders never crash on what lies between.
#include "fuzzsupport.h"

extern "C" {
#include "inkseal/src/pemfiles.h"
}

#include <QFile>

#include <cstring>

namespace {

struct Scan
{
    const unsigned char *data;
    std::size_t size;
    const char *begin;
    const char *end;
};

void checkBlock(const unsigned char *pem, std::size_t length, void *context)
{
    const auto *scan = static_cast<const Scan *>(context);
    const std::size_t beginLength = std::strlen(scan->begin), endLength = std::strlen(scan->end);
    if (pem < scan->data || pem + length > scan->data + scan->size)
        Fuzz::fail("a block outside the input");
    if (length < beginLength + endLength || std::memcmp(pem, scan->begin, beginLength) != 0
        || std::memcmp(pem + length - endLength, scan->end, endLength) != 0)
        Fuzz::fail("a block without its markers",
                   QByteArray(reinterpret_cast<const char *>(pem), qsizetype(std::min<std::size_t>(length, 200))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    for (const auto &markers : {std::pair{"-----BEGIN CERTIFICATE-----", "-----END CERTIFICATE-----"},
                                std::pair{"-----BEGIN X509 CRL-----", "-----END X509 CRL-----"}}) {
        Scan scan{data, size, markers.first, markers.second};
        ink_scan_pem_blocks(data, size, scan.begin, scan.end, &checkBlock, &scan);
    }
    const QByteArray path = QFile::encodeName(Fuzz::writeInput(QStringLiteral("input.pem"), data, size));
    if (X509_STORE *store = ink_load_trusted_certificates(path.constData()))
        X509_STORE_free(store);
    if (STACK_OF(X509_CRL) *crls = ink_load_revocation_lists(path.constData()))
        sk_X509_CRL_pop_free(crls, X509_CRL_free);
    return 0;
}
