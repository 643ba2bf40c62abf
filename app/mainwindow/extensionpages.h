#pragma once

#include "editor/extensionsteps.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class TfrmMain;
class TKEPExtensionTabSheet;
class TXMLProgram;

/// The main window's extension pages (ExtensionPages), in the order they
/// were created, and what the window does with all of them: creating them at
/// start-up, their include flags per program, their sections in program
/// documents, resetting them (the steps of ExtensionSteps, which the
/// headless editor shares) and printing the active one.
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

    /// The include flag of a page for a program; for a program without a
    /// name, which has no settings section, the page's include box.
    bool ReadIncludeFlag(const TKEPExtensionTabSheet &page, const QString &programName) const;
    void WriteIncludeFlag(const TKEPExtensionTabSheet &page, const QString &programName, bool include);
    /// Writes every page's include box under the program name.
    void StoreIncludeFlags(const QString &programName);
    /// Sets every include box from the settings (checked when nothing is stored).
    void RestoreIncludeFlags(const QString &programName);

    /// Appends the sections: of every page when saving, of the included
    /// pages only when generating.
    void AddExtensionSections(TXMLProgram &program, bool generating, const QString &programName);
    /// Shows the program's sections in the pages.
    void LoadExtensionSections(const TXMLProgram &program);
    /// Every form back to its page's values, every include box checked.
    void ResetExtensionPages();
    /// The section names (page titles) the pages show.
    QStringList sectionNames() const;

    /// actionPrintExtension: the print dialog, then the active page.
    void PrintExtension();

private:
    /// The pages that still exist, as the shared steps take them.
    ExtensionSteps::Pages states() const;

    TfrmMain &m_window;
    QList<QPointer<TKEPExtensionTabSheet>> m_pages;
};
