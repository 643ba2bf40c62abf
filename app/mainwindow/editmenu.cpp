/*
 * Decides which edit commands apply to the focused text field and carries them out on a QLineEdit
 * or a QPlainTextEdit. actions() ties the parts together: its entries look the field up through
 * focusedTextField() both when asked whether they are enabled and when they run, so no field is
 * remembered in between. The asLine() and asMemo() casts pick the branch. Both give null for a
 * null pointer or another kind of widget, and the commands then do nothing.
 */
#include "app/mainwindow/editmenu.h"

#include "app/mainwindow/fieldwidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

namespace EditCommands {
namespace {

const QLineEdit *asLine(const QWidget *field) { return qobject_cast<const QLineEdit *>(field); }
const QPlainTextEdit *asMemo(const QWidget *field) { return qobject_cast<const QPlainTextEdit *>(field); }
QLineEdit *asLine(QWidget *field) { return qobject_cast<QLineEdit *>(field); }
QPlainTextEdit *asMemo(QWidget *field) { return qobject_cast<QPlainTextEdit *>(field); }

bool hasSelection(const QWidget *field)
{
    if (const QLineEdit *line = asLine(field))
        return line->hasSelectedText();
    if (const QPlainTextEdit *memo = asMemo(field))
        return memo->textCursor().hasSelection();
    return false;
}

bool isReadOnly(const QWidget *field)
{
    if (const QLineEdit *line = asLine(field))
        return line->isReadOnly();
    if (const QPlainTextEdit *memo = asMemo(field))
        return memo->isReadOnly();
    // Any other widget counts as read-only, which makes the conditions for cut, paste and delete
    // refuse it.
    return true;
}

// A masked field never hands its text to the clipboard.
bool isMasked(const QWidget *field)
{
    const QLineEdit *line = asLine(field);
    // Every echo mode except Normal counts as masked, NoEcho and PasswordEchoOnEdit included. A
    // multi-line field has no echo mode and so isn't masked.
    return line && line->echoMode() != QLineEdit::Normal;
}

} // namespace

QWidget *focusedTextField(const QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    // A field in a dialog has the dialog as its window() and is refused; window must itself be a
    // top-level widget to match.
    if (!focus || !window || focus->window() != window || !FieldWidgets::isTextField(focus))
        return nullptr;
    return focus;
}

bool canUndo(const QWidget *field)
{
    if (const QLineEdit *line = asLine(field))
        return !line->isReadOnly() && line->isUndoAvailable();
    if (const QPlainTextEdit *memo = asMemo(field))
        return !memo->isReadOnly() && memo->document()->isUndoAvailable();
    return false;
}

bool canCut(const QWidget *field)
{
    return field && hasSelection(field) && !isReadOnly(field) && !isMasked(field);
}

bool canCopy(const QWidget *field)
{
    return field && hasSelection(field) && !isMasked(field);
}

bool canPaste(const QWidget *field)
{
    if (!field || isReadOnly(field))
        return false;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Content without text, such as a bare picture, leaves Paste disabled.
    return data && data->hasText();
}

bool canDelete(const QWidget *field)
{
    // Unlike canCut(), this lets a masked field pass, because deleting puts nothing on the
    // clipboard.
    return field && hasSelection(field) && !isReadOnly(field);
}

bool canSelectAll(const QWidget *field)
{
    // The kind of widget isn't tested here; actions() passes what focusedTextField() has already
    // checked.
    return field != nullptr;
}

void undo(QWidget *field)
{
    if (QLineEdit *line = asLine(field))
        line->undo();
    else if (QPlainTextEdit *memo = asMemo(field))
        memo->undo();
}

void cut(QWidget *field)
{
    // Tested again for callers that don't ask canCut() first, so that a masked text stays off the
    // clipboard.
    if (!canCut(field))
        return;
    if (QLineEdit *line = asLine(field))
        line->cut();
    else if (QPlainTextEdit *memo = asMemo(field))
        memo->cut();
}

void copy(QWidget *field)
{
    if (!canCopy(field))
        return;
    if (QLineEdit *line = asLine(field))
        line->copy();
    else if (QPlainTextEdit *memo = asMemo(field))
        memo->copy();
}

void paste(QWidget *field)
{
    if (QLineEdit *line = asLine(field))
        line->paste();
    else if (QPlainTextEdit *memo = asMemo(field))
        memo->paste();
}

void deleteSelection(QWidget *field)
{
    if (QLineEdit *line = asLine(field)) {
        // Without a selection del() would remove the character to the right of the cursor.
        if (line->hasSelectedText())
            line->del();
    } else if (QPlainTextEdit *memo = asMemo(field)) {
        // textCursor() returns a copy, but removeSelectedText() changes the document itself and
        // does nothing without a selection. setTextCursor() then hands the cursor back to the
        // field.
        QTextCursor cursor = memo->textCursor();
        cursor.removeSelectedText();
        memo->setTextCursor(cursor);
    }
}

void selectAll(QWidget *field)
{
    if (QLineEdit *line = asLine(field))
        line->selectAll();
    else if (QPlainTextEdit *memo = asMemo(field))
        memo->selectAll();
}

CommandActions actions(const QWidget *window)
{
    // Holds the window pointer by value, and the lambdas below copy this one, so the actions work
    // after this function has returned for as long as window lives.
    const auto field = [window] { return focusedTextField(window); };
    return {
        {QStringLiteral("actionEditUndo"), [field] { undo(field()); }, [field] { return canUndo(field()); }},
        {QStringLiteral("actionEditCut"), [field] { cut(field()); }, [field] { return canCut(field()); }},
        {QStringLiteral("actionEditCopy"), [field] { copy(field()); }, [field] { return canCopy(field()); }},
        {QStringLiteral("actionEditPaste"), [field] { paste(field()); }, [field] { return canPaste(field()); }},
        {QStringLiteral("actionEditDelete"), [field] { deleteSelection(field()); },
         [field] { return canDelete(field()); }},
        {QStringLiteral("actionEditSelectAll"), [field] { selectAll(field()); },
         [field] { return canSelectAll(field()); }},
    };
}

} // namespace EditCommands
