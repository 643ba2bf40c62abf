#pragma once

#include <QDate>
#include <QString>

#include <functional>

/// A window control as the documents see it: its kind, Tag, name, the value
/// operations of its kind and its child controls. The documents library
/// binds fields against this interface only; app/ adapts the Qt widgets.
class FieldControl
{
public:
    enum class Kind {
        Other,      // a container or anything the binding leaves alone
        LineEdit,   // single-line edit: text
        ComboBox,   // drop-down list without free text: items, selection
        CheckBox,   // checked state
        CheckList,  // items with a checked state each
        RadioGroup, // items (button captions), selection
        Memo,       // multi-line edit: text (CR LF line breaks)
        DatePicker, // date, optionally with a check box
    };

    virtual ~FieldControl() = default;

    virtual Kind kind() const = 0;
    /// The field index the control shows; 0 or less means unbound.
    virtual int tag() const = 0;
    virtual QString name() const = 0;

    // LineEdit, Memo
    virtual QString text() const { return {}; }
    virtual void setText(const QString &) {}

    // ComboBox, CheckList, RadioGroup
    virtual int itemCount() const { return 0; }
    virtual QString itemText(int) const { return {}; }
    /// ComboBox, RadioGroup: -1 when nothing is selected.
    virtual int selectedIndex() const { return -1; }
    virtual void setSelectedIndex(int) {}
    /// CheckList
    virtual bool isItemChecked(int) const { return false; }
    virtual void setItemChecked(int, bool) {}

    // CheckBox, and the check box of a DatePicker
    virtual bool isChecked() const { return false; }
    virtual void setChecked(bool) {}

    // DatePicker
    virtual QDate date() const { return {}; }
    virtual void setDate(const QDate &) {}
    virtual bool hasCheckBox() const { return false; }

    /// Empties the control: no text, nothing selected or checked, a date
    /// picker on today with its check box cleared. Containers are left as
    /// they are (ControlBinding::ClearFields visits their fields).
    virtual void clear(const QDate &today);

    /// Calls the visitor for every direct child control, in the order the
    /// user sees them: a tab control's pages in tab order, elsewhere the
    /// order in which the form creates the controls. The order must not
    /// depend on what was shown before: a document stores repeated elements
    /// (such as the description languages) in visit order.
    /// Only controls that can hold other controls have children (no labels or images).
    virtual void visitChildren(const std::function<void(FieldControl &)> &visitor) { (void)visitor; }
};
