#pragma once

#include <QDate>
#include <QString>

class FieldControl;

/// What each kind of window control stores in a field and how a field value
/// shows in the control. Written once against FieldControl, so the rules
/// hold for every widget toolkit adapter and are tested without widgets.
namespace ControlBinding {

/// The text of the selected item; empty when none is selected (typed text does not count).
QString ComboValue(const FieldControl &control);
/// Selects the first item equal to value, ignoring case; none when nothing matches.
void SetComboValue(FieldControl &control, const QString &value);

/// "Y" when checked, "N" when not.
QString CheckBoxValue(const FieldControl &control);
/// Checked exactly when value is "Y" (case counts).
void SetCheckBoxValue(FieldControl &control, const QString &value);

/// The texts of the checked items in list order, joined by "," without blanks.
QString CheckListValue(const FieldControl &control);
/// Checks an item when its text equals, ignoring case and surrounding blanks,
/// one of the comma-separated parts of value; unchecks every other item.
void SetCheckListValue(FieldControl &control, const QString &value);

/// The caption of the selected button; empty when none is selected.
QString RadioGroupValue(const FieldControl &control);
/// Selects the first button whose caption equals value, ignoring case; none when nothing matches.
void SetRadioGroupValue(FieldControl &control, const QString &value);

/// The three fields a date picker fills: month, day (two digits) and year (four digits).
struct DateFields
{
    QString month;
    QString day;
    QString year;
};

/// The picker's date as three fields; three empty fields when the picker
/// shows a check box that is not checked.
DateFields DatePickerValue(const FieldControl &control);
/// Shows the date built from the three fields (read as decimal integers) and
/// checks the picker's check box; when they form no valid date, shows today
/// with the check box cleared.
void SetDatePickerValue(FieldControl &control, const DateFields &fields,
                        const QDate &today = QDate::currentDate());

/// Empties every field below root (FieldControl::clear), in visit order.
void ClearFields(FieldControl &root, const QDate &today = QDate::currentDate());

} // namespace ControlBinding
