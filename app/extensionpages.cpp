/*
 * Loads the extension pages into the window's tab control and then serves them as a group: include
 * flags, program sections, titles, reset and printing. LoadExtensions() comes first, because the
 * other loops walk the list it fills. The list holds guarded pointers, so a page deleted elsewhere
 * turns null and is passed over. An include flag has two homes, the page itself and the settings
 * under the program's name; StoreIncludeFlags() and RestoreIncludeFlags() carry it between them.
 */
#include "app/extensionpages.h"

#include "app/busycursor.h"
#include "app/extensionviewer.h"
#include "app/kepextensiontabsheet.h"
#include "app/printsetup.h"
#include "app/tfrmmain.h"
#include "documents/dmmain.h"
#include "documents/messages.h"
#include "documents/userdialogs.h"
#include "documents/xmlprogram.h"
#include "kep/extensioncatalog.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"

#include <QLineEdit>
#include <QPrinter>
#include <QTabWidget>

namespace {

/// The settings file keeps a page's include flag under its name: a name it
/// cannot hold as a key would make every save fail.
bool storableAsKey(const QString &name)
{
    // A name such as "A=B" or " Tax" is turned down, while "My Tax" passes: blanks matter only at
    // the ends.
    return !name.isEmpty() && name == name.trimmed() && !name.contains(QLatin1Char('='))
        && !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r'))
        && !name.startsWith(QLatin1Char(';')) && !name.startsWith(QLatin1Char('#'));
}

} // namespace

ExtensionPages::ExtensionPages(TfrmMain &window) : m_window(window)
{
}

void ExtensionPages::LoadExtensions()
{
    const BusyCursor busy;
    for (const ExtensionCatalog::PageFile &file :
         ExtensionCatalog::pageFiles(dmMain->ExeFolder(), ExtensionCatalog::userFolder())) {
        if (!storableAsKey(file.name)) {
            userDialogs().error(Msg::ExtensionNameNotStorable.arg(file.name));
            continue;
        }
        // Caught inside the loop, so a page that fails is reported and the next ones still load.
        try {
            // Both callbacks capture this object, so it must outlive any use the page makes of
            // them.
            TKEPExtensionTabSheet *page = TKEPExtensionTabSheet::CreateExtensionPage(
                &m_window, m_window.PageControl(), [this](bool modified) { m_window.SetProgramModified(modified); },
                [this](const QString &text) { m_window.ShowStatus(text); }, file.name, file.folder);
            if (!page)
                continue;
            // The form's fields take the display font of the window's fields
            // (the view hands the family on, as it does for later changes).
            QFont font = page->Viewer()->font();
            font.setFamily(m_window.companyNameField()->font().family());
            page->Viewer()->setFont(font);
            m_pages.append(page);
        } catch (const VantrelError &error) {
            userDialogs().error(error.message());
        }
    }
}

// Letter case is ignored and the first match wins; null when no page has the name.
TKEPExtensionTabSheet *ExtensionPages::page(const QString &name) const
{
    for (const QPointer<TKEPExtensionTabSheet> &page : m_pages)
        if (page && page->Extension().Name().compare(name, Qt::CaseInsensitive) == 0)
            return page;
    return nullptr;
}

TKEPExtensionTabSheet *ExtensionPages::activePage() const
{
    return qobject_cast<TKEPExtensionTabSheet *>(m_window.PageControl()->currentWidget());
}

// Without a program name there is no entry to look up in the settings, so the page's own flag
// answers.
bool ExtensionPages::ReadIncludeFlag(const TKEPExtensionTabSheet &page, const QString &programName) const
{
    if (programName.isEmpty())
        return page.included();
    return ExtensionCatalog::ReadIncludeFlag(dmMain->Settings(), programName, page.Extension().Name());
}

void ExtensionPages::WriteIncludeFlag(const TKEPExtensionTabSheet &page, const QString &programName, bool include)
{
    if (!programName.isEmpty())
        ExtensionCatalog::WriteIncludeFlag(dmMain->Settings(), programName, page.Extension().Name(), include);
}

void ExtensionPages::StoreIncludeFlags(const QString &programName)
{
    for (const QPointer<TKEPExtensionTabSheet> &page : m_pages)
        if (page)
            WriteIncludeFlag(*page, programName, page->included());
}

// Without a program name each page is set to included and the settings are not asked.
void ExtensionPages::RestoreIncludeFlags(const QString &programName)
{
    for (const QPointer<TKEPExtensionTabSheet> &page : m_pages)
        if (page)
            page->setIncluded(programName.isEmpty() || ReadIncludeFlag(*page, programName));
}

// When not generating, each live page adds its section. When generating, a page adds it only if
// its flag is set; with a program name that flag comes from the settings, so a change made on the
// page counts once it has been written there.
void ExtensionPages::AddExtensionSections(TXMLProgram &program, bool generating, const QString &programName)
{
    for (const QPointer<TKEPExtensionTabSheet> &page : m_pages)
        if (page && (!generating || ReadIncludeFlag(*page, programName)))
            program.StoreExtension(page->form());
}

void ExtensionPages::LoadExtensionSections(const TXMLProgram &program)
{
    for (const QPointer<TKEPExtensionTabSheet> &page : m_pages)
        if (page)
            program.LoadExtension(page->form());
}

void ExtensionPages::ResetExtensionPages()
{
    for (const QPointer<TKEPExtensionTabSheet> &page : m_pages)
        if (page)
            page->reset();
}

QStringList ExtensionPages::sectionNames() const
{
    QStringList names;
    for (const QPointer<TKEPExtensionTabSheet> &page : m_pages)
        if (page)
            names.append(page->Extension().Title());
    return names;
}

// Prints nothing when the tab in front is not an extension page or PrintSetup::run() returns
// false.
void ExtensionPages::PrintExtension()
{
    TKEPExtensionTabSheet *page = activePage();
    if (!page)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(0, 0); // all pages
    if (!PrintSetup::run(printer, &m_window))
        return;
    page->print(printer);
}
