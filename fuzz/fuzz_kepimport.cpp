// Imports the input as a KEP file (Extract into a company and a program, as
// the Import command does) and generates a KEP file from the two. Properties: the generated file loads; AdjustOSList of the
// operating-system list is idempotent.
#include "fuzzsupport.h"

#include "core/vantrelerror.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "kep/xmlkepfile.h"

#include <memory>

namespace {

void checkAdjustOSList(const QString &value)
{
    QString once = value;
    TXMLKEPFile::AdjustOSList(once);
    QString twice = once;
    if (TXMLKEPFile::AdjustOSList(twice) || twice != once)
        Fuzz::fail("AdjustOSList is not idempotent", once.toUtf8(), twice.toUtf8());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The raw input as a list too: its first line, any characters.
    checkAdjustOSList(QString::fromUtf8(bytes.left(bytes.indexOf('\n'))));

    const QString input = Fuzz::writeInput(QStringLiteral("import.xml"), bytes);
    std::unique_ptr<TXMLKEPFile> kep;
    std::unique_ptr<TXMLCompany> company;
    std::unique_ptr<TXMLProgram> program;
    try {
        kep = TXMLFile::CreateFromFile<TXMLKEPFile>(input);
        checkAdjustOSList(kep->GetNodeText(QStringLiteral("Program_Info/Program_OS_Support")));
        company = TXMLFile::Create<TXMLCompany>();
        program = TXMLFile::Create<TXMLProgram>();
        kep->Extract(*company, *program);
    } catch (const VantrelError &) {
        return 0; // refused with a message: fine
    }

    const auto generated = TXMLFile::Create<TXMLKEPFile>();
    try {
        generated->Compose(*company, *program);
    } catch (const VantrelError &) {
        return 0; // a section the composer refuses, with a message
    }
    const QByteArray written = Fuzz::savedBytes(*generated, QStringLiteral("generated.xml"));
    try {
        TXMLFile::CreateFromFile<TXMLKEPFile>(Fuzz::path(QStringLiteral("generated.xml")));
    } catch (const VantrelError &e) {
        Fuzz::fail(qPrintable(QStringLiteral("a generated KEP file does not load: ") + e.message()), written);
    }
    return 0;
}
