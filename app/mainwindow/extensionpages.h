#pragma once

#include "commands/commandaction.h"
#include "editor/extensionsteps.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class TfrmMain;
class TKEPExtensionTabSheet;

/// The main window's extension pages (TKEPExtensionTabSheet), in the order
/// they were created: creating them at start-up, handing them to the editor
/// session (which runs the steps of ExtensionSteps on them, as on the form
/// model's pages) and printing the active one.
class ExtensionPages
{
public:
    explicit ExtensionPages(TfrmMain &window);

    /// Creates one page per description file of the program folder and then
    /// of the user's folder. A file that cannot be read shows its error and
    /// start-up goes on; a page without title is left out silently.
    void LoadExtensions();

    const QList<QPointer<TKEPExtensionTabSheet>> &pages() const { return m_pages; }
    /// The page of an extension name (letter case not significant), or null.
    TKEPExtensionTabSheet *page(const QString &name) const;
    /// The selected main page when it is an extension page, else null.
    TKEPExtensionTabSheet *activePage() const;

    /// The section names (page titles) the pages show.
    QStringList sectionNames() const;

    /// The pages that still exist, as the editor session's steps take them.
    ExtensionSteps::Pages states() const;

    /// actionPrintExtension: the print dialog, then the active page.
    void PrintExtension();
    /// The window's action this class handles: actionPrintExtension,
    /// enabled while an extension page is the active page.
    CommandActions actions();

private:
    TfrmMain &m_window;
    QList<QPointer<TKEPExtensionTabSheet>> m_pages;
};
