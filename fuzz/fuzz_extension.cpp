// Reads the input as an extension's description page and builds the
// program's section from the form's values. Property: the section loads back
// into a fresh form of the same page with the same values, unless building
// it stopped with a message (a name that is no element name).
#include "fuzzsupport.h"

#include "documents/vantrelerror.h"
#include "documents/xmlprogram.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ExtensionForm form(TKEPExtension::fromText(QStringLiteral("Fuzz_Ext"), html));
    const auto program = TXMLFile::Create<TXMLProgram>();
    const int before = Fuzz::dialogs().messages;
    form.storeInto(*program);
    if (Fuzz::dialogs().messages != before)
        return 0; // refused with a message: fine

    ExtensionForm again(TKEPExtension::fromText(QStringLiteral("Fuzz_Ext"), html));
    again.loadFrom(*program);
    for (int i = 0; i < form.count(); ++i) {
        if (form.sectionText(i) != again.sectionText(i))
            Fuzz::fail(qPrintable(QStringLiteral("control %1 (%2) reads back otherwise").arg(i).arg(form.controls().at(i).name)),
                       form.sectionText(i).toUtf8(), again.sectionText(i).toUtf8());
    }
    return 0;
}
