// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/radiogroup.h"

#include "app/widgets/widgetfieldcontrol.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(QWidget *parent)
    : RadioGroup(QString(), parent)
{
}

RadioGroup::RadioGroup(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this))
{
    setProperty(WidgetBinding::KindProperty, QString::fromLatin1(WidgetBinding::RadioGroupKind));
    new QVBoxLayout(this);
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit itemIndexChanged(itemIndex());
    });
}

void RadioGroup::setItems(const QStringList &items)
{
    const bool hadSelection = itemIndex() >= 0;
    const auto old = m_buttons->buttons();
    for (QAbstractButton *button : old)
        m_buttons->removeButton(button);
    qDeleteAll(old);
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        // Captions are data, not mnemonics: a "&" in one is shown as it is.
        QString caption = items.at(i);
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        auto *button = new QRadioButton(caption, this);
        m_buttons->addButton(button, i);
        layout()->addWidget(button);
    }
    placeButtonsInTabOrder();
    if (hadSelection)
        emit itemIndexChanged(-1);
}

void RadioGroup::placeButtonsInTabOrder()
{
    // A new widget joins the end of its window's tab order, behind every
    // field the form set up before, so the buttons are moved to where the
    // group stands. setTabOrder ignores a widget without focus, which the
    // group box is, so it takes tab focus for the move only.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget *previous = this;
    for (QAbstractButton *button : m_buttons->buttons()) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    setFocusPolicy(policy);
}

int RadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index == itemIndex())
        return;
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group never lets its last checked button go.
    m_buttons->setExclusive(false);
    if (QAbstractButton *checked = m_buttons->checkedButton())
        checked->setChecked(false);
    m_buttons->setExclusive(true);
    emit itemIndexChanged(-1);
}
