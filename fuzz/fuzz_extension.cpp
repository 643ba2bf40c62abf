// Reads the input as an extension's description page and builds the
// program's section from the form's values. Property: the section loads back
// into a fresh form of the same page with the same values, unless building
// it stopped with a message (a name that is no element name) or two controls
// write one field (a name shared other than by one radio group), or the page
// holds choices a load cannot tell apart.
#include "fuzzsupport.h"

#include "core/vantrelerror.h"
#include "documents/xmlprogram.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace {

// True when the set held the value already; adds it otherwise.
template <typename T>
bool seenBefore(QSet<T> &seen, const T &value)
{
    if (seen.contains(value))
        return true;
    seen.insert(value);
    return false;
}

bool namesAreShared(const ExtensionForm &form)
{
    QHash<QString, int> writer; // name -> the control writing it (-1: a radio group)
    QSet<QPair<QString, QString>> radioValues;
    for (int i = 0; i < form.count(); ++i) {
        const ExtensionControl &control = form.controls().at(i);
        const bool radio = control.kind == ExtensionControl::Kind::Radio;
        const int id = radio ? -1 : i;
        const auto found = writer.constFind(control.name);
        if (found != writer.constEnd() && (*found != id || id != -1))
            return true;
        writer.insert(control.name, id);
        // Two buttons of one group with one value cannot be told apart, nor
        // two drop-down entries that differ in letter case only.
        if (radio && seenBefore(radioValues, qMakePair(control.name, control.valueAttribute)))
            return true;
        if (control.kind == ExtensionControl::Kind::DropDown) {
            QSet<QString> texts;
            for (const ExtensionEntry &entry : control.entries) {
                if (seenBefore(texts, entry.text.toCaseFolded()))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ExtensionForm form(TKEPExtension::fromText(QStringLiteral("Fuzz_Ext"), html));
    if (namesAreShared(form))
        return 0;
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
