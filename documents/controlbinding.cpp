/*
 * Translates between the state of a window control and the strings a document stores, one getter
 * and setter pair per kind of control. Drop-downs and radio groups share the same selection
 * helpers, so both match stored values in the same way. A value that matches no item leaves
 * nothing selected. ClearFields descends through containers and leaves the emptying itself to each
 * control.
 */
#include "documents/controlbinding.h"

#include "documents/fieldcontrol.h"

#include <QStringList>

namespace ControlBinding {
namespace {

bool sameIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int firstItemEqualTo(const FieldControl &control, const QString &value)
{
    for (int i = 0; i < control.itemCount(); ++i)
        if (sameIgnoringCase(control.itemText(i), value))
            return i;
    return -1;
}

QString selectedItemText(const FieldControl &control)
{
    const int index = control.selectedIndex();
    // The range check covers -1 for no selection as well as an index past the items; both read as
    // an empty string.
    return index >= 0 && index < control.itemCount() ? control.itemText(index) : QString();
}

// Read strictly as a decimal number; anything else (an empty field
// included) makes the date invalid.
int decimal(const QString &text, bool *ok)
{
    // Base 10 is fixed so that a leading zero does not mean octal: "08" gives 8.
    return text.trimmed().toInt(ok, 10);
}

} // namespace

QString ComboValue(const FieldControl &control)
{
    return selectedItemText(control);
}

void SetComboValue(FieldControl &control, const QString &value)
{
    control.setSelectedIndex(firstItemEqualTo(control, value));
}

QString CheckBoxValue(const FieldControl &control)
{
    return control.isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

void SetCheckBoxValue(FieldControl &control, const QString &value)
{
    control.setChecked(value == QLatin1String("Y"));
}

QString CheckListValue(const FieldControl &control)
{
    QStringList checked;
    for (int i = 0; i < control.itemCount(); ++i)
        if (control.isItemChecked(i))
            checked << control.itemText(i);
    return checked.join(QLatin1Char(','));
}

void SetCheckListValue(FieldControl &control, const QString &value)
{
    // Whole parts only: a containment test would check "WinVista" for a
    // stored "WinVista x64" and so add entries the user never chose.
    QStringList parts = value.split(QLatin1Char(','));
    // An empty value still splits into one empty part, which can match only an item whose own text
    // is blank.
    for (QString &part : parts)
        part = part.trimmed();
    for (int i = 0; i < control.itemCount(); ++i) {
        const QString item = control.itemText(i).trimmed();
        bool found = false;
        for (const QString &part : parts)
            if (sameIgnoringCase(item, part)) {
                found = true;
                break;
            }
        // Set for every item, matched or not, so that checks left from an earlier value disappear.
        control.setItemChecked(i, found);
    }
}

QString RadioGroupValue(const FieldControl &control)
{
    return selectedItemText(control);
}

void SetRadioGroupValue(FieldControl &control, const QString &value)
{
    control.setSelectedIndex(firstItemEqualTo(control, value));
}

DateFields DatePickerValue(const FieldControl &control)
{
    // The checked state counts only if the picker has a check box; without one its date is always
    // taken.
    if (control.hasCheckBox() && !control.isChecked())
        return {};
    const QDate date = control.date();
    if (!date.isValid())
        return {};
    // Padded with zeros to a fixed width: 7 March 987 gives "03", "07" and "0987".
    return {QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))};
}

void SetDatePickerValue(FieldControl &control, const DateFields &fields, const QDate &today)
{
    bool okYear = false, okMonth = false, okDay = false;
    const int year = decimal(fields.year, &okYear);
    const int month = decimal(fields.month, &okMonth);
    const int day = decimal(fields.day, &okDay);
    // The year is limited separately because QDate also accepts negative years; isValid then
    // rejects days such as 29 February 2023.
    const bool valid = okYear && okMonth && okDay && year >= 1 && year <= 9999
        && QDate::isValid(year, month, day);
    if (valid) {
        control.setDate(QDate(year, month, day));
        control.setChecked(true);
    } else {
        control.setDate(today);
        control.setChecked(false);
    }
}

void ClearFields(FieldControl &root, const QDate &today)
{
    root.visitChildren([&today](FieldControl &control) {
        // Only containers are entered. A control of another kind empties itself and its children
        // are not visited; root itself is never cleared, just what lies below it.
        if (control.kind() == FieldControl::Kind::Other)
            ClearFields(control, today);
        else
            control.clear(today);
    });
}

} // namespace ControlBinding
