// Loads the input as a company, program or KEP file (the first byte picks
// the kind), with the repairs a load makes. Property: a document saved after
// loading loads again and saves to the same bytes.
#include "fuzzsupport.h"

#include "core/vantrelerror.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "kep/xmlkepfile.h"

#include <memory>

namespace {

template <typename Document>
void roundTrip(const QString &input)
{
    std::unique_ptr<Document> loaded;
    try {
        loaded = TXMLFile::CreateFromFile<Document>(input);
    } catch (const VantrelError &) {
        return; // refused with a message: fine
    }
    const QByteArray first = Fuzz::savedBytes(*loaded, QStringLiteral("first.xml"));
    std::unique_ptr<Document> again;
    try {
        again = TXMLFile::CreateFromFile<Document>(Fuzz::path(QStringLiteral("first.xml")));
    } catch (const VantrelError &e) {
        Fuzz::fail(qPrintable(QStringLiteral("a saved document does not load: ") + e.message()), first);
    }
    const QByteArray second = Fuzz::savedBytes(*again, QStringLiteral("second.xml"));
    if (first != second)
        Fuzz::fail("save, load, save changed the bytes", first, second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    if (size < 1)
        return 0;
    const QString input = Fuzz::writeInput(QStringLiteral("input.xml"), data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        roundTrip<TXMLCompany>(input);
        break;
    case 1:
        roundTrip<TXMLProgram>(input);
        break;
    default:
        roundTrip<TXMLKEPFile>(input);
        break;
    }
    return 0;
}
