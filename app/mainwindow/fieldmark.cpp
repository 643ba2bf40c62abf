/*
 * Covers a field with a child widget that paints a red frame and puts the reason in the field's
 * tool tip. The child is found again through its object name, so no separate list of marks is
 * kept: set updates the mark it finds or creates one, and clear undoes it. An event filter on the
 * field keeps the cover at the field's size.
 */
#include "app/mainwindow/fieldmark.h"

#include <QEvent>
#include <QPainter>

namespace {

const QColor MarkColor(0xd0, 0x10, 0x10);
constexpr int FrameWidth = 2;
constexpr int NotchSize = 7;

} // namespace

// The field's own hint is read in the initializer list, before setReason overwrites the tool tip;
// later reasons leave that copy alone.
FieldMark::FieldMark(QWidget *field, const QString &reason)
    : QWidget(field)
    , m_field(field)
    , m_ownHint(field->toolTip())
{
    setObjectName(QStringLiteral("fieldMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(field->rect());
    field->installEventFilter(this);
    setReason(reason);
    show();
}

FieldMark *FieldMark::of(const QWidget *field)
{
    return field ? field->findChild<FieldMark *>(QStringLiteral("fieldMark"), Qt::FindDirectChildrenOnly) : nullptr;
}

void FieldMark::set(QWidget *field, const QString &reason)
{
    if (!field)
        return;
    if (FieldMark *mark = of(field))
        mark->setReason(reason);
    else
        new FieldMark(field, reason);
}

void FieldMark::clear(QWidget *field)
{
    FieldMark *mark = of(field);
    if (!mark)
        return;
    // Reads the saved hint out of the mark, so it comes before the delete.
    field->setToolTip(mark->m_ownHint);
    field->removeEventFilter(mark);
    delete mark;
}

void FieldMark::setReason(const QString &reason)
{
    m_reason = reason;
    m_field->setToolTip(reason);
    // Above the field's own children (a memo's viewport, a spin box's edit).
    raise();
    update();
}

bool FieldMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        setGeometry(m_field->rect());
    return QWidget::eventFilter(watched, event);
}

void FieldMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A pen 2 wide straddles its path, so the rectangle is inset by 1 on each side: in a 100 x 20
    // field it starts at (1, 1) and measures 98 x 18, which keeps the whole stroke inside the
    // widget.
    const QRect frame = rect().adjusted(FrameWidth / 2, FrameWidth / 2, -(FrameWidth + 1) / 2, -(FrameWidth + 1) / 2);
    painter.setPen(QPen(MarkColor, FrameWidth));
    painter.drawRect(frame);
    const QPoint corner = rect().topRight();
    const QPoint notch[] = {corner, corner - QPoint(NotchSize, 0), corner + QPoint(0, NotchSize)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(MarkColor);
    painter.drawPolygon(notch, 3);
}
