/*
 * Walks a page's widget tree and applies one operation to each field found, chosen by the field's
 * kind. The limit functions share state through a dynamic property on the line edits: recordLimits
 * stores the limit there, liftLimits raises maxLength for loading, and restoreLimits brings it
 * back. recordLimits has to run first, since the other two skip a line edit without the property.
 * The remaining functions answer questions about a single widget or pick out the fields that
 * follow the display font.
 */
#include "app/mainwindow/fieldwidgets.h"

#include "app/widgets/memoedit.h"
#include "app/widgets/datepicker.h"
#include "app/widgets/radiogroup.h"
#include "app/widgets/widgetfieldcontrol.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace FieldWidgets {
namespace {

using Kind = FieldControl::Kind;

/// Visits the field widgets below root in the binding's order without
/// entering a field (a date picker's inner parts are not fields of their own).
void forEachField(QWidget *root, const std::function<void(QWidget *, Kind)> &visit)
{
    // A widget of kind Other is treated as a mere container and searched further; any other kind
    // is visited and its children are left out.
    const QList<QWidget *> children = WidgetBinding::childWidgets(root);
    for (QWidget *child : children) {
        const Kind kind = WidgetBinding::kindOf(child);
        if (kind != Kind::Other)
            visit(child, kind);
        else
            forEachField(child, visit);
    }
}

// QLineEdit's default maxLength; a field still at this value counts as having no limit of its own.
constexpr int QtUnlimited = 32767;

} // namespace

void connectChanges(QWidget *root, const std::function<void(QWidget *)> &changed)
{
    forEachField(root, [&changed](QWidget *widget, Kind kind) {
        // Holds its own copy of changed, because the connections outlive this call; the enclosing
        // lambda can take it by reference since the walk ends before connectChanges returns.
        const auto notify = [widget, changed] { changed(widget); };
        switch (kind) {
        case Kind::LineEdit:
            QObject::connect(static_cast<QLineEdit *>(widget), &QLineEdit::textChanged, widget, notify);
            break;
        case Kind::Memo:
            QObject::connect(static_cast<QPlainTextEdit *>(widget), &QPlainTextEdit::textChanged, widget, notify);
            break;
        case Kind::ComboBox:
            QObject::connect(static_cast<QComboBox *>(widget), &QComboBox::currentIndexChanged, widget, notify);
            break;
        case Kind::CheckBox:
            // toggled also fires when the program sets the box, unlike clicked.
            QObject::connect(static_cast<QCheckBox *>(widget), &QCheckBox::toggled, widget, notify);
            break;
        case Kind::CheckList:
            QObject::connect(static_cast<QListWidget *>(widget), &QListWidget::itemChanged, widget, notify);
            break;
        case Kind::RadioGroup:
            if (auto *group = qobject_cast<RadioGroup *>(widget))
                QObject::connect(group, &RadioGroup::itemIndexChanged, widget, notify);
            break;
        case Kind::DatePicker:
            QObject::connect(static_cast<DatePicker *>(widget), &DatePicker::changed, widget, notify);
            break;
        case Kind::Other:
            break;
        }
    });
}

void recordLimits(QWidget *root)
{
    forEachField(root, [](QWidget *widget, Kind kind) {
        if (kind != Kind::LineEdit)
            return;
        auto *edit = static_cast<QLineEdit *>(widget);
        // No property is set here, and the other functions read its absence as "no limit". A call
        // made while limits are lifted would end here too and record nothing.
        if (edit->maxLength() >= QtUnlimited)
            return;
        edit->setProperty(LimitProperty, edit->maxLength());
        // After a longer text was loaded, each shortening brings the limit
        // back down until it is the field's own again.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
            // With limit 10 and a loaded text of 14, maxLength starts at 14. Deleting one
            // character makes it 13, and at 9 characters qMax(10, 9) gives 10, after which the
            // first test fails and nothing changes any more. The test against QtUnlimited keeps
            // this idle while limits are lifted, so loading a short text doesn't bring the limit
            // back early.
            const int limit = edit->property(LimitProperty).toInt();
            if (edit->maxLength() > limit && edit->maxLength() < QtUnlimited && text.size() < edit->maxLength())
                edit->setMaxLength(qMax(limit, int(text.size())));
        });
    });
}

void liftLimits(QWidget *root)
{
    forEachField(root, [](QWidget *widget, Kind kind) {
        if (kind == Kind::LineEdit && widget->property(LimitProperty).isValid())
            static_cast<QLineEdit *>(widget)->setMaxLength(QtUnlimited);
    });
}

void restoreLimits(QWidget *root)
{
    forEachField(root, [](QWidget *widget, Kind kind) {
        if (kind != Kind::LineEdit)
            return;
        const QVariant limit = widget->property(LimitProperty);
        if (!limit.isValid())
            return;
        // Limit 10 with a text of 14 gives maxLength 14, with a text of 6 it gives 10. Setting 10
        // in the first case would make Qt cut the text.
        auto *edit = static_cast<QLineEdit *>(widget);
        // A longer loaded text stays whole; the user can only shorten it.
        edit->setMaxLength(qMax(limit.toInt(), int(edit->text().size())));
    });
}

int limitOf(const QWidget *field)
{
    // A memo keeps its limit itself, so the property plays no part for it.
    if (auto *memo = qobject_cast<const MemoEdit *>(field))
        return memo->maxLength();
    if (qobject_cast<const QLineEdit *>(field)) {
        // Read from the property and not from maxLength, which may be higher after a long text was
        // loaded.
        const QVariant limit = field->property(LimitProperty);
        return limit.isValid() ? limit.toInt() : 0;
    }
    return 0;
}

QString textOf(const QWidget *field)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->toPlainText();
    return {};
}

bool isTextField(const QWidget *widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QPlainTextEdit *>(widget))
        return true;
    if (!qobject_cast<const QLineEdit *>(widget))
        return false;
    // A spin box or combo box is the direct parent of its inner edit, so one step up is enough. An
    // edit without a parent passes, as qobject_cast gives null for null.
    const QWidget *parent = widget->parentWidget();
    return !qobject_cast<const QAbstractSpinBox *>(parent) && !qobject_cast<const QComboBox *>(parent);
}

void forEachFontField(QWidget *root, const std::function<void(QWidget *)> &visit)
{
    forEachField(root, [&visit](QWidget *widget, Kind kind) {
        // Check boxes and radio groups fall to the default and are not visited.
        switch (kind) {
        case Kind::LineEdit:
        case Kind::Memo:
        case Kind::ComboBox:
        case Kind::CheckList:
        case Kind::DatePicker:
            visit(widget);
            break;
        default:
            break;
        }
    });
}

} // namespace FieldWidgets
