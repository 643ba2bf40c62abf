/*
 * Lists the text fields a spell check walks through, each with the language it is written in.
 * ofDocuments() runs ofPage() over the document pages and then over the extension pages, and
 * ofPage() takes its fields from the extension's form or from the page table. Both sources pass
 * through isVisited(), which drops what must not be read.
 */
#include "app/spelling/spellfields.h"

#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/fieldwidgets.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "editor/pagetable.h"

#include <QLineEdit>

namespace SpellFields {
namespace {

/// Fields whose characters are masked (the build password, an extension
/// page's password inputs) are not read.
bool isVisited(const QWidget *field)
{
    const auto *edit = qobject_cast<const QLineEdit *>(field);
    // A null field, such as a name that findChild() does not find, is refused here, so callers
    // need no test of their own. The echo mode matters for single-line fields alone; for other
    // widgets edit is null.
    return field && FieldWidgets::isTextField(field) && !(edit && edit->echoMode() != QLineEdit::Normal);
}

} // namespace

QList<SpellTarget> ofPage(TfrmMain &window, QWidget *page)
{
    QList<SpellTarget> targets;
    // The controls of an extension page's form are no fields of the page's own.
    if (auto *extension = qobject_cast<TKEPExtensionTabSheet *>(page)) {
        for (QWidget *field : extension->textControls())
            if (isVisited(field))
                targets.append({field, QString()});
        return targets;
    }
    const std::optional<EditorPage> shown = window.pages().pageOf(page);
    if (!shown)
        return targets;
    for (const PageTable::TextField &field : PageTable::textFields(*shown, window.languages().shownTabNames())) {
        auto *widget = page->findChild<QWidget *>(field.name);
        if (isVisited(widget))
            targets.append({widget, field.language});
    }
    return targets;
}

QList<SpellTarget> ofDocuments(TfrmMain &window)
{
    QList<SpellTarget> targets;
    for (const EditorPage page : PageTable::documentPages())
        targets += ofPage(window, window.pages().page(page));
    for (TKEPExtensionTabSheet *extension : window.extensionPages().pages())
        if (extension)
            targets += ofPage(window, extension);
    return targets;
}

} // namespace SpellFields
