// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

/// A date field with an optional check box in front of it; a cleared check
/// box means "no date" and greys the date out.
class DatePicker : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(bool showCheckBox READ showCheckBox WRITE setShowCheckBox)

public:
    explicit DatePicker(QWidget *parent = nullptr);

    QDate date() const;
    /// Dates outside the years 100 to 9999 are brought into that range.
    void setDate(const QDate &date);

    /// The state of the check box, also while it is not shown.
    bool isChecked() const;
    void setChecked(bool checked);

    bool showCheckBox() const { return m_showCheckBox; }
    void setShowCheckBox(bool show);

    QDateEdit *dateEdit() const { return m_dateEdit; }
    QCheckBox *checkBox() const { return m_checkBox; }

signals:
    void dateChanged(const QDate &date);
    void checkedChanged(bool checked);
    /// Either of the two changed.
    void changed();

private:
    void updateEnabled();

    QCheckBox *m_checkBox;
    QDateEdit *m_dateEdit;
    bool m_showCheckBox = false;
};
