#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

/// The mark of a field whose value fails its check: a red frame over the
/// field's edge with a notch in its top right corner, the reason as the
/// field's hint (its own hint comes back when the mark goes). Drawn by a
/// child of the field that takes no input, so it follows the field and
/// works for every kind of field.
class FieldMark : public QWidget
{
    Q_OBJECT

public:
    /// Marks field with reason; a field marked already gets the new reason.
    static void set(QWidget *field, const QString &reason);
    /// Removes the mark and gives the field its own hint back.
    static void clear(QWidget *field);
    /// The mark of field, or null when it has none.
    static FieldMark *of(const QWidget *field);

    QString reason() const { return m_reason; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FieldMark(QWidget *field, const QString &reason);
    void setReason(const QString &reason);

    QPointer<QWidget> m_field;
    QString m_reason;
    QString m_ownHint;
};
