// Loads the input as a field specification and tests values against its
// patterns: the specification's own texts, a few typical values, and the
// shipped example documents. Properties: a value that fails names a field
// the file has an entry for, with that entry's explanation; a field without
// an entry always passes.
#include "fuzzsupport.h"

#include "core/vantrelerror.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "validation/kepfieldvalidator.h"
#include "validation/validateerrlist.h"

#include <memory>

namespace {

// Kept for the whole process because the entry point runs once per input and parsing the examples
// each time would only repeat work. Both are null until loadExamples() has run.
std::unique_ptr<TXMLCompany> exampleCompany;
std::unique_ptr<TXMLProgram> exampleProgram;

void loadExamples()
{
    // The company document stands for both: it is assigned first, and a later call returns here
    // without reading either file again.
    if (exampleCompany)
        return;
    exampleCompany = TXMLFile::CreateFromFile<TXMLCompany>(QStringLiteral(VANTREL_EXAMPLES_DIR "/larkspur-labs.cml"));
    exampleProgram = TXMLFile::CreateFromFile<TXMLProgram>(QStringLiteral(VANTREL_EXAMPLES_DIR "/orbit-notes.pml"));
}

void checkValue(TKEPFieldValidator &validator, const QString &name, const QString &value)
{
    QString documentation;
    const bool passed = validator.ValidateField(QStringLiteral("Program_Info"), name, value, documentation);
    const TKEPFieldValidator::Entry *entry = validator.FindField(name);
    // Without an entry there is no pattern to fail and no text to give, so the value must pass and
    // the explanation must stay empty.
    if (!entry && (!passed || !documentation.isEmpty()))
        Fuzz::fail("a field without an entry failed", name.toUtf8(), value.toUtf8());
    // Compared on a pass as well as on a failure: the entry's text is expected whenever the field
    // has an entry.
    if (entry && documentation != entry->RegExDocumentation)
        Fuzz::fail("the explanation is not the entry's", entry->RegExDocumentation.toUtf8(), documentation.toUtf8());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::initialize();
    loadExamples();
    const QString spec = Fuzz::writeInput(QStringLiteral("kep_spec.xml"), data, size);
    // Declared outside the try block so that the validator outlives it, while a refusal by the
    // constructor is still caught.
    std::unique_ptr<TKEPFieldValidator> validator;
    try {
        validator = std::make_unique<TKEPFieldValidator>(spec);
    } catch (const VantrelError &) {
        return 0; // refused with a message: fine
    }

    // The 300 letters ending in "!" make a pattern such as (a+)+$ backtrack heavily before it
    // fails. The last value mixes accented letters, a currency sign and a line break.
    const QStringList typical = {QString(), QStringLiteral("1.0"), QStringLiteral("Vantrel Test"),
                                 QStringLiteral("https://example.com/a?b=c"), QString(300, QLatin1Char('a')) + QLatin1Char('!'),
                                 QStringLiteral("\u00e9t\u00e9 \u20ac\r\nzwei")};
    // No_Such_Field exercises the case without an entry, unless the input itself defines that
    // name.
    for (const QString &name : {QStringLiteral("Company_Name"), QStringLiteral("Program_Version"),
                                QStringLiteral("Keywords"), QStringLiteral("No_Such_Field")}) {
        for (const QString &value : typical)
            checkValue(*validator, name, value);
    }

    TValidateErrList errors;
    exampleCompany->Validate(*validator, errors);
    exampleProgram->Validate(*validator, errors);
    for (int i = 0; i < errors.Count(); ++i) {
        // Errors may name a field by its path, while entries are looked up by the last part:
        // "Company_Info/Company_Name" gives "Company_Name", and a name without a slash stays
        // whole.
        const QString field = errors.Items(i).FieldName.section(QLatin1Char('/'), -1);
        const TKEPFieldValidator::Entry *entry = validator->FindField(field);
        if (!entry)
            Fuzz::fail("an error for a field without an entry", field.toUtf8());
        // Fuzz::fail() does not return, so entry is not null from here on.
        if (errors.Items(i).Documentation != entry->RegExDocumentation)
            Fuzz::fail("an error with another entry's explanation", entry->RegExDocumentation.toUtf8(),
                       errors.Items(i).Documentation.toUtf8());
    }
    return 0;
}
