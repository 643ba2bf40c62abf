#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ExtensionForm;
class TKEPExtension;
class TXMLProgram;

/// One extension page as the editor's steps see it: its form (the values)
/// and its include box. The window's tab sheets and the form model's pages
/// implement it.
class ExtensionPageState
{
public:
    virtual ~ExtensionPageState() = default;
    virtual ExtensionForm &form() const = 0;
    virtual bool included() const = 0;
    virtual void setIncluded(bool included) = 0;
    /// Every control back to the page's own values, the include box checked.
    virtual void reset() = 0;
};

/// What the editor session does with all its extension pages: their
/// include flags per program, their sections in program documents,
/// resetting them, on the window's pages and the form model's alike.
namespace ExtensionSteps {

using Pages = QList<ExtensionPageState *>;

/// The include flag of a page for a program; for a program without a name,
/// which has no settings section, the page's include box.
bool ReadIncludeFlag(const ExtensionPageState &page, const QString &programName);
/// Writes every page's include box under the program name.
void StoreIncludeFlags(const Pages &pages, const QString &programName);
/// Sets every include box from the settings (checked when nothing is stored).
void RestoreIncludeFlags(const Pages &pages, const QString &programName);
/// Appends the sections: of every page when saving, of the included pages
/// only when generating.
void AddExtensionSections(const Pages &pages, TXMLProgram &program, bool generating, const QString &programName);
/// Shows the program's sections in the pages.
void LoadExtensionSections(const Pages &pages, const TXMLProgram &program);
void ResetExtensionPages(const Pages &pages);
/// The section names (page titles) the pages show.
QStringList sectionNames(const Pages &pages);

} // namespace ExtensionSteps
