// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

/// A one-line label that never widens its window: a text that does not fit
/// is cut after its last whole word that fits and ends in "…", and the whole
/// text is its tooltip then.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    /// The whole text (QLabel::text() is what is shown).
    QString fullText() const { return m_fullText; }
    void setFullText(const QString &text);

    QSize minimumSizeHint() const override;

    /// text as it fits in width pixels of metrics' font.
    static QString fitted(const QString &text, const QFontMetrics &metrics, int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refit();

    QString m_fullText;
};
