/*
 * Multi-line text field whose length limit is checked where the user's input comes in, not where
 * the program sets text. Typed keys, input-method commits and pasted text are each measured
 * against room(), which treats the selected text as already gone. A key that does not fit is
 * refused with a beep, while a commit or a paste is cut to what fits. Apart from that,
 * m_visibleLines feeds the size hints that layouts ask for.
 */
#include "app/widgets/memoedit.h"

#include "documents/languagelist.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextDocument>

#include <limits>

MemoEdit::MemoEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // The fields hold plain text; no inner left and right margin.
    document()->setDocumentMargin(0);
    setViewportMargins(0, 0, 0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void MemoEdit::setVisibleLines(int lines)
{
    m_visibleLines = qMax(0, lines);
    updateGeometry();
}

int MemoEdit::countedLength() const
{
    return LanguageList::countedLength(toPlainText());
}

// The text and the read-only state are not taken over.
void MemoEdit::copyBehaviourFrom(const MemoEdit &other)
{
    setMaxLength(other.maxLength());
    setAcceptsReturn(other.acceptsReturn());
    setTabChangesFocus(other.tabChangesFocus());
    setVisibleLines(other.visibleLines());
    setToolTip(other.toolTip());
    setStatusTip(other.statusTip());
    setFont(other.font());
    setSizePolicy(other.sizePolicy());
    setVerticalScrollBarPolicy(other.verticalScrollBarPolicy());
    setHorizontalScrollBarPolicy(other.horizontalScrollBarPolicy());
    setLineWrapMode(other.lineWrapMode());
}

int MemoEdit::linesHeight(int lines) const
{
    const QMargins frame = contentsMargins();
    return lines * fontMetrics().lineSpacing() + frame.top() + frame.bottom() + 2;
}

QSize MemoEdit::sizeHint() const
{
    QSize hint = QPlainTextEdit::sizeHint();
    if (m_visibleLines > 0)
        hint.setHeight(linesHeight(m_visibleLines));
    return hint;
}

QSize MemoEdit::minimumSizeHint() const
{
    QSize hint = QPlainTextEdit::minimumSizeHint();
    // A field of 5 lines may shrink to 2, a field of 1 line stays at 1.
    if (m_visibleLines > 0)
        hint.setHeight(linesHeight(qMin(m_visibleLines, 2)));
    return hint;
}

int MemoEdit::room() const
{
    if (m_maxLength <= 0)
        return std::numeric_limits<int>::max();
    const QString selected = textCursor().selection().toPlainText();
    // With a limit of 10, "ab", a break and "cd" count 6; if the break is selected, the room is 10
    // - 6 + 2 = 6. A loaded text over the limit can make the result negative, so callers must cope
    // with values below 0.
    return m_maxLength - countedLength() + LanguageList::countedLength(selected);
}

void MemoEdit::keyPressEvent(QKeyEvent *event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !m_acceptsReturn) {
        event->ignore(); // the key goes on to the window, as in a dialog
        return;
    }
    // A field that passes Tab on never takes it as text, also when there
    // is no other field to move to.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && tabChangesFocus()) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        QPlainTextEdit::keyPressEvent(event); // ends in insertFromMimeData
        return;
    }
    if (m_maxLength > 0 && !isReadOnly()) {
        const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        const QString typed = isReturn ? QStringLiteral("\n") : event->text();
        // Backspace yields no printable character and passes, so a full field can still be
        // shortened. Return counts 2: with a room of 1 a letter goes in, but Return is refused.
        const bool inserts = !control && !typed.isEmpty() && (isReturn || typed.at(0).isPrint() || typed == u"\t");
        if (inserts && LanguageList::countedLength(typed) > room()) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_maxLength > 0 && !event->commitString().isEmpty()) {
        const int left = room();
        if (LanguageList::countedLength(event->commitString()) > left) {
            QInputMethodEvent shortened(event->preeditString(), event->attributes());
            // A negative room gives an empty commit; the preedit text and the replacement range
            // are kept.
            shortened.setCommitString(event->commitString().left(qMax(0, left)),
                                      event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&shortened);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void MemoEdit::insertFromMimeData(const QMimeData *source)
{
    if (m_maxLength <= 0 || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    // CR LF goes first, or each pair would become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    int left = room();
    qsizetype take = 0;
    for (; take < text.size(); ++take) {
        // With a room of 4, "ab", a break and "cd" cost 1 + 1 + 2, so take stops at 3 and "cd" is
        // dropped.
        const int cost = text.at(take) == u'\n' ? 2 : 1;
        if (cost > left)
            break;
        left -= cost;
    }
    // Never split a surrogate pair.
    if (take > 0 && take < text.size() && text.at(take - 1).isHighSurrogate())
        --take;
    if (take < text.size())
        QApplication::beep();
    if (take > 0) {
        // insertText() replaces the selection, which room() has counted as free. If nothing fits,
        // the selection stays as it is.
        QTextCursor cursor = textCursor();
        cursor.insertText(text.left(take));
        setTextCursor(cursor);
    }
}
