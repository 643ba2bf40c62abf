/*
 * Reads the editor's fields into a fresh company and a fresh program document and composes a KEP
 * document from the two. Field checks and consistency values are optional extras, switched on by a
 * non-null pointer. ComposeForGeneration takes the same path without either and adds the encoding
 * to the result.
 */
#include "commands/kepcomposer.h"

#include "commands/fieldcheck.h"
#include "commands/kepfiles.h"
#include "core/dmmain.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "editor/editorstate.h"
#include "validation/kepfieldvalidator.h"
#include "validation/validateerrlist.h"

void ComposeFromWindow(EditorState &editor, TXMLKEPFile &kep, TValidateErrList *errors, ConsistencyValues *values)
{
    const auto company = TXMLFile::Create<TXMLCompany>();
    const auto program = TXMLFile::Create<TXMLProgram>();
    std::unique_ptr<TKEPFieldValidator> validator;
    if (errors)
        validator = TKEPFieldValidator::LoadForVerification(dmMain->ExeFolder());

    editor.WindowToCompany(*company);
    if (validator)
        FieldCheck::checkCompany(*company, *validator, *errors);

    editor.WindowToProgram(*program, true);
    if (validator)
        FieldCheck::checkProgram(*program, *validator, *errors);

    if (values)
        *values = FieldCheck::consistencyValues(*program);

    validator.reset();
    kep.Compose(*company, *program);
}

ComposedKep ComposeForGeneration(EditorState &editor)
{
    return ComposeForGeneration(editor, KepEncoding::fromSettings(settings()));
}

ComposedKep ComposeForGeneration(EditorState &editor, const KepEncoding &encoding)
{
    ComposedKep composed{TXMLFile::Create<TXMLKEPFile>(), QString(), encoding.writeBOM};
    ComposeFromWindow(editor, *composed.kep, nullptr);
    // Only the composed document can tell whether it has text outside ASCII, so the encoding name
    // is settled after ComposeFromWindow has filled it.
    composed.encoding = encoding.name(composed.kep->HasNonASCIIText());
    return composed;
}
