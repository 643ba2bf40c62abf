#pragma once

#include <QList>
#include <QString>


class QWidget;
class TfrmMain;

/// A text field the spell check visits, with the description language it
/// is written in (empty for the main language).
struct SpellTarget
{
    QWidget *field = nullptr;
    QString language;
};

/// Which text fields of the window the spell check visits, and in what order.
namespace SpellFields {

/// The single-line and multi-line text fields of a page in the order of
/// the page table (PageTable::textFields), the Descriptions page with every
/// language tab shown; on an extension page its form's text fields in form
/// order. Fields whose characters are masked (the build password) are left
/// out; a widget that is no page gives none.
QList<SpellTarget> ofPage(TfrmMain &window, QWidget *page);

/// The text fields of the documents' pages, then those of the extension
/// pages: the order in which vantrel-cli verify --spelling visits the form
/// model's fields.
QList<SpellTarget> ofDocuments(TfrmMain &window);

} // namespace SpellFields
