// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

/// A framed group of radio buttons made from a list of captions, with at
/// most one selected. It carries the dynamic property vantrelKind =
/// "radiogroup", the mark by which the field binding recognises any radio
/// group (a plain QGroupBox or QWidget holding QRadioButtons may carry the
/// same mark instead, for instance in a Designer form).
class RadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
    explicit RadioGroup(QWidget *parent = nullptr);
    explicit RadioGroup(const QString &title, QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    /// Replaces the buttons by one per caption; nothing is selected afterwards.
    void setItems(const QStringList &items);

    /// The selected button's position, -1 for none.
    int itemIndex() const;
    /// Selects the button at index; any other index clears the selection.
    void setItemIndex(int index);

signals:
    void itemIndexChanged(int index);

private:
    void placeButtonsInTabOrder();

    QButtonGroup *m_buttons;
    QStringList m_items;
};
