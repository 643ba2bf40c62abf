// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/elidedlabel.h"

#include <QFontMetrics>

namespace {

const QChar Ellipsis(0x2026);

} // namespace

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // Plain text keeps markup characters literal, so what is drawn is what fitted() measured.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    refit();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A width of 1 lets a layout shrink the label below its current text.
    return {1, QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::fitted(const QString &text, const QFontMetrics &metrics, int width)
{
    QString line = text;
    line.replace(u'\n', u' ');
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    // Whole words as long as they fit; one long word is cut where it must.
    const QString cut = metrics.elidedText(line, Qt::ElideRight, width);
    QString shown = cut.chopped(cut.endsWith(Ellipsis) ? 1 : 0);
    // If "Errors found" is cut to "Errors fou", the next character is no space, so it falls back
    // to "Errors"; a cut right after "found" keeps the word.
    if (shown.size() < line.size() && !line.at(shown.size()).isSpace()) {
        const qsizetype space = shown.lastIndexOf(u' ');
        if (space > 0)
            shown.truncate(space);
    }
    return shown.trimmed() + Ellipsis;
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::refit()
{
    const QMargins margins = contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const QString shown = fitted(m_fullText, fontMetrics(), room);
    // setText can trigger a new layout and so another resize; skipping equal text ends that cycle.
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
