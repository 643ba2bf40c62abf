/*
 * Moves include flags between the extension pages and the settings, and section values between the
 * pages' forms and a program document. Flags are filed by program name and extension name. When
 * generating, StoreIncludeFlags has to run before AddExtensionSections, which reads the flags back
 * from the settings.
 */
#include "editor/extensionsteps.h"

#include "core/dmmain.h"
#include "documents/xmlprogram.h"
#include "kep/extensioncatalog.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"

namespace ExtensionSteps {

bool ReadIncludeFlag(const ExtensionPageState &page, const QString &programName)
{
    if (programName.isEmpty())
        return page.included();
    return ExtensionCatalog::ReadIncludeFlag(dmMain->Settings(), programName, page.form().extension().Name());
}

void StoreIncludeFlags(const Pages &pages, const QString &programName)
{
    if (programName.isEmpty())
        return;
    for (ExtensionPageState *page : pages)
        ExtensionCatalog::WriteIncludeFlag(dmMain->Settings(), programName, page->form().extension().Name(),
                                           page->included());
}

void RestoreIncludeFlags(const Pages &pages, const QString &programName)
{
    // The empty name is tested here because ReadIncludeFlag would answer with the box's present
    // state; a program without a name gets every box checked.
    for (ExtensionPageState *page : pages)
        page->setIncluded(programName.isEmpty() || ReadIncludeFlag(*page, programName));
}

void AddExtensionSections(const Pages &pages, TXMLProgram &program, bool generating, const QString &programName)
{
    // When saving, the flag is not consulted, so the values of an excluded extension are kept in
    // the document.
    for (ExtensionPageState *page : pages)
        if (!generating || ReadIncludeFlag(*page, programName))
            program.StoreExtension(page->form());
}

void LoadExtensionSections(const Pages &pages, const TXMLProgram &program)
{
    for (ExtensionPageState *page : pages)
        program.LoadExtension(page->form());
}

void ResetExtensionPages(const Pages &pages)
{
    for (ExtensionPageState *page : pages)
        page->reset();
}

QStringList sectionNames(const Pages &pages)
{
    QStringList names;
    for (ExtensionPageState *page : pages)
        names.append(page->form().extension().Title());
    return names;
}

} // namespace ExtensionSteps
