/*
 * Resets a control to its empty state through the virtual setters, so adapters need to override
 * only those.
 */
#include "documents/fieldcontrol.h"

void FieldControl::clear(const QDate &today)
{
    switch (kind()) {
    case Kind::LineEdit:
    case Kind::Memo:
        setText(QString());
        break;
    case Kind::ComboBox:
    case Kind::RadioGroup:
        setSelectedIndex(-1);
        break;
    case Kind::CheckBox:
        setChecked(false);
        break;
    case Kind::CheckList:
        for (int i = 0; i < itemCount(); ++i)
            setItemChecked(i, false);
        break;
    case Kind::DatePicker:
        setDate(today);
        // A picker without a check box cannot look empty and simply shows today.
        if (hasCheckBox())
            setChecked(false);
        break;
    case Kind::Other:
        break;
    }
}
