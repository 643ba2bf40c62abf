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

/// The single-line and multi-line text fields of a page in visiting order:
/// the children of a container in their tab order, each child followed by
/// its own children, every tab of a tab control in tab order (so all
/// language tabs of the Descriptions page); on an extension page its form's
/// text fields in form order. Fields whose characters are masked (the build
/// password) are left out.
QList<SpellTarget> ofPage(TfrmMain &window, QWidget *page);

/// The text fields of every page that holds company or program fields, the
/// extension pages included, in page order (what vantrel-cli verify
/// --spelling checks).
QList<SpellTarget> ofDocuments(TfrmMain &window);

} // namespace SpellFields
