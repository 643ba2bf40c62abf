// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/datepicker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLocale>

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent), m_checkBox(new QCheckBox(this)), m_dateEdit(new QDateEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_checkBox);
    layout->addWidget(m_dateEdit, 1);

    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    // The locale's short form, but always with four-digit years.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    m_dateEdit->setDisplayFormat(format);
    m_dateEdit->setDate(QDate::currentDate());

    m_checkBox->setVisible(false);
    // Not a Tab stop of its own, but a label's access key reaches it: the
    // focus goes on to the part that can take it.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(m_dateEdit);

    connect(m_dateEdit, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        emit dateChanged(date);
        emit changed();
    });
    connect(m_checkBox, &QCheckBox::toggled, this, [this](bool checked) {
        updateEnabled();
        emit checkedChanged(checked);
        emit changed();
    });
    updateEnabled();
}

QDate DatePicker::date() const
{
    return m_dateEdit->date();
}

void DatePicker::setDate(const QDate &date)
{
    if (date.isValid())
        m_dateEdit->setDate(date);
}

bool DatePicker::isChecked() const
{
    return m_checkBox->isChecked();
}

void DatePicker::setChecked(bool checked)
{
    m_checkBox->setChecked(checked);
}

void DatePicker::setShowCheckBox(bool show)
{
    m_showCheckBox = show;
    m_checkBox->setVisible(show);
    updateEnabled();
}

void DatePicker::updateEnabled()
{
    const bool dateOn = !m_showCheckBox || m_checkBox->isChecked();
    m_dateEdit->setEnabled(dateOn);
    // While the date is off, the check box is what the keyboard can reach.
    setFocusProxy(dateOn ? static_cast<QWidget *>(m_dateEdit) : m_checkBox);
}
