// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/extensionpages.h"

#include "app/busycursor.h"
#include "app/mainwindow/extensionviewer.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/dialogs/printsetup.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "kep/extensioncatalog.h"
#include "kep/kepextension.h"

#include <QLineEdit>
#include <QPrinter>
#include <QTabWidget>


// Turns the extensions found on disk into tab pages of the main window and gives the rest of the
// program access to them. The pages are kept as guarded pointers, which become null once a page is
// deleted, so the lookup by name and the list built for ExtensionSteps skip null entries. The
// active page is not stored: it is read from the window's tab control at each call, and printing
// and the print action's condition both rest on it. Until LoadExtensions() has run, the lookup by
// name finds nothing and the section names come from an empty list.
ExtensionPages::ExtensionPages(TfrmMain &window) : m_window(window)
{
}

void ExtensionPages::LoadExtensions()
{
    const BusyCursor busy;
    for (std::unique_ptr<TKEPExtension> &extension :
         ExtensionCatalog::LoadExtensions(dmMain->ExeFolder(), ExtensionCatalog::userFolder())) {
        // The callbacks capture this object and through it the window, so both must still exist
        // whenever a page reports an edit or a status text.
        TKEPExtensionTabSheet *page = TKEPExtensionTabSheet::AddExtensionPage(
            &m_window, m_window.PageControl(), [this](bool modified) { m_window.ExtensionPageModified(modified); },
            [this](const QString &text) { m_window.ShowStatus(text); }, std::move(extension));
        // The form's fields take the display font of the window's fields
        // (the view hands the family on, as it does for later changes).
        QFont font = page->Viewer()->font();
        font.setFamily(m_window.companyNameField()->font().family());
        page->Viewer()->setFont(font);
        m_pages.append(page);
    }
}

TKEPExtensionTabSheet *ExtensionPages::page(const QString &name) const
{
    for (const QPointer<TKEPExtensionTabSheet> &page : m_pages)
        if (page && page->Extension().Name().compare(name, Qt::CaseInsensitive) == 0)
            return page;
    return nullptr;
}

TKEPExtensionTabSheet *ExtensionPages::activePage() const
{
    // The cast gives null when the selected tab is some other kind of page or no tab is selected.
    return qobject_cast<TKEPExtensionTabSheet *>(m_window.PageControl()->currentWidget());
}

ExtensionSteps::Pages ExtensionPages::states() const
{
    ExtensionSteps::Pages states;
    for (const QPointer<TKEPExtensionTabSheet> &page : m_pages)
        if (page)
            states.append(page.data());
    return states;
}

QStringList ExtensionPages::sectionNames() const
{
    return ExtensionSteps::sectionNames(states());
}

CommandActions ExtensionPages::actions()
{
    return {{QStringLiteral("actionPrintExtension"), [this] { PrintExtension(); },
             [this] { return activePage() != nullptr; }}};
}

void ExtensionPages::PrintExtension()
{
    TKEPExtensionTabSheet *page = activePage();
    // The method is public and can be called without the action's condition being tested, so it
    // checks for a page itself.
    if (!page)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(0, 0); // all pages
    if (!PrintSetup::run(printer, &m_window))
        return;
    page->print(printer);
}
