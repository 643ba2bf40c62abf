// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/widgetfieldcontrol.h"

#include "app/widgets/datepicker.h"
#include "app/widgets/radiogroup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

namespace WidgetBinding {
namespace {

using Kind = FieldControl::Kind;

// Undoes the doubling that RadioGroup::setItems() applies: "A&&B" gives "A&B", "&Yes" gives "Yes".
// A lone "&" at the end is dropped.
QString withoutMnemonic(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            // "&&" shows one ampersand; a single one only marks the mnemonic.
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out.append(caption.at(++i));
            continue;
        }
        out.append(caption.at(i));
    }
    return out;
}

/// A dynamic property of the widget (a Designer form's "tag", our kind
/// mark). Asked through dynamicPropertyNames() first: property() searches
/// every static property of the widget's classes by name before it looks
/// at the dynamic ones, and the field visits ask every widget of the pages.
QVariant dynamicProperty(const QWidget *widget, const char *name)
{
    // An absent name gives an invalid QVariant, which kindOf() reads as an empty string and
    // tagOf() as 0.
    return widget->dynamicPropertyNames().contains(name) ? widget->property(name) : QVariant();
}

// False for widgets whose child widgets are Qt's own parts. Without this test a spin box would
// report its inner line edit as a control of the form.
bool holdsControls(const QWidget *widget)
{
    return !qobject_cast<const QAbstractButton *>(widget) && !qobject_cast<const QAbstractSpinBox *>(widget)
        && !qobject_cast<const QAbstractItemView *>(widget) && !qobject_cast<const QComboBox *>(widget)
        && !qobject_cast<const QLabel *>(widget);
}

/// What all adapters share: Tag, name and, for containers, the children.
class WidgetControl : public FieldControl
{
public:
    explicit WidgetControl(QWidget *widget) : m_widget(widget) {}

    Kind kind() const override { return Kind::Other; }
    int tag() const override { return tagOf(m_widget); }
    QString name() const override { return m_widget->objectName(); }

    void visitChildren(const std::function<void(FieldControl &)> &visitor) override
    {
        // kind() is virtual, so the adapters of real fields stop here and only containers go on to
        // their children.
        if (kind() != Kind::Other || !holdsControls(m_widget))
            return;
        // A list of its own: a visitor may create or delete widgets.
        const QList<QWidget *> children = childWidgets(m_widget);
        for (QWidget *child : children) {
            // The view lives for one call of the visitor, which must not keep a reference to it.
            // The visitor goes deeper by calling visitChildren() on it.
            const std::unique_ptr<FieldControl> control = fieldControl(child);
            visitor(*control);
        }
    }

protected:
    QWidget *m_widget;
};

// The static_cast here and in the adapters below holds because fieldControl() picks the adapter by
// kindOf(), which has tested the widget's class with qobject_cast.
class LineEditControl : public WidgetControl
{
public:
    using WidgetControl::WidgetControl;
    Kind kind() const override { return Kind::LineEdit; }
    QString text() const override { return edit()->text(); }
    void setText(const QString &text) override { edit()->setText(text); }
    // Qt's own clearing, which the user can undo.
    void clear(const QDate &) override { edit()->clear(); }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(m_widget); }
};

/// Qt's text edits break lines with LF; the documents expect CR LF.
class MemoControl : public WidgetControl
{
public:
    using WidgetControl::WidgetControl;
    Kind kind() const override { return Kind::Memo; }

    QString text() const override
    {
        // The raw text: toPlainText() would also turn a no-break space into
        // a plain one. Separators of paragraphs, lines and frames are breaks.
        QString plain = document() ? document()->toRawText() : QString();
        for (QChar &ch : plain) {
            const char16_t c = ch.unicode();
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == 0xFDD0 || c == 0xFDD1)
                ch = QLatin1Char('\n');
        }
        // By now each kind of break is a single LF, so this one replacement gives each break
        // exactly one CR LF: "a", a paragraph separator and "b" become 4 characters.
        plain.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return plain;
    }

    void setText(const QString &text) override
    {
        QString plain = text;
        // The pair has to go before the lone CR. In the other order "a\r\nb" would become
        // "a\n\nb", with an empty line in between.
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(m_widget))
            plainEdit->setPlainText(plain);
        else if (auto *richEdit = qobject_cast<QTextEdit *>(m_widget))
            richEdit->setPlainText(plain);
    }

    // Qt's own clearing, which also drops the extra selections (the spelling marks).
    void clear(const QDate &) override
    {
        if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(m_widget))
            plainEdit->clear();
        else if (auto *richEdit = qobject_cast<QTextEdit *>(m_widget))
            richEdit->clear();
    }

private:
    // QPlainTextEdit and QTextEdit have no common base that offers document(), so each is tried in
    // turn.
    QTextDocument *document() const
    {
        if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(m_widget))
            return plainEdit->document();
        if (auto *richEdit = qobject_cast<QTextEdit *>(m_widget))
            return richEdit->document();
        return nullptr;
    }
};

class ComboBoxControl : public WidgetControl
{
public:
    using WidgetControl::WidgetControl;
    Kind kind() const override { return Kind::ComboBox; }
    int itemCount() const override { return combo()->count(); }
    QString itemText(int index) const override { return combo()->itemText(index); }
    int selectedIndex() const override { return combo()->currentIndex(); }
    // With 3 items, index 2 selects the last one and index 3 clears the selection.
    void setSelectedIndex(int index) override { combo()->setCurrentIndex(index < itemCount() ? index : -1); }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(m_widget); }
};

class CheckBoxControl : public WidgetControl
{
public:
    using WidgetControl::WidgetControl;
    Kind kind() const override { return Kind::CheckBox; }
    // A partially checked box reads as not checked.
    bool isChecked() const override { return box()->checkState() == Qt::Checked; }
    void setChecked(bool checked) override { box()->setCheckState(checked ? Qt::Checked : Qt::Unchecked); }

private:
    QCheckBox *box() const { return static_cast<QCheckBox *>(m_widget); }
};

class CheckListControl : public WidgetControl
{
public:
    using WidgetControl::WidgetControl;
    Kind kind() const override { return Kind::CheckList; }
    int itemCount() const override { return list()->count(); }
    QString itemText(int index) const override
    {
        // item() returns null for an index outside the list, so such an index reads as an empty
        // text or as unchecked, and setting it does nothing.
        const QListWidgetItem *item = list()->item(index);
        return item ? item->text() : QString();
    }
    bool isItemChecked(int index) const override
    {
        const QListWidgetItem *item = list()->item(index);
        return item && item->checkState() == Qt::Checked;
    }
    void setItemChecked(int index, bool checked) override
    {
        if (QListWidgetItem *item = list()->item(index))
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }

private:
    QListWidget *list() const { return static_cast<QListWidget *>(m_widget); }
};

/// Any widget marked as a radio group; its items are the radio buttons
/// below it, their captions without the mnemonic marks.
class RadioGroupControl : public WidgetControl
{
public:
    // The buttons are collected once, when the view is made. RadioGroup::setItems() deletes its
    // buttons, so a view made before that call must not be used after it.
    explicit RadioGroupControl(QWidget *widget) : WidgetControl(widget) { collectButtons(widget); }
    Kind kind() const override { return Kind::RadioGroup; }
    int itemCount() const override { return int(m_buttons.size()); }
    QString itemText(int index) const override
    {
        return index >= 0 && index < m_buttons.size() ? withoutMnemonic(m_buttons.at(index)->text()) : QString();
    }
    int selectedIndex() const override
    {
        // The first checked button in walk order wins.
        for (int i = 0; i < m_buttons.size(); ++i)
            if (m_buttons.at(i)->isChecked())
                return i;
        return -1;
    }
    void setSelectedIndex(int index) override
    {
        // Our own group says so itself, with its change signal.
        if (auto *group = qobject_cast<RadioGroup *>(m_widget)) {
            // RadioGroup::setItemIndex() takes -1 as "none", so an index past the last button
            // clears the selection, as in the combo box.
            group->setItemIndex(index < itemCount() ? index : -1);
            return;
        }
        // Buttons may sit in nested containers, and autoExclusive works only among buttons of one
        // parent. Checking the new button alone could therefore leave another one checked, so the
        // others are cleared first. An index outside the range leaves none selected.
        for (int i = 0; i < m_buttons.size(); ++i)
            if (i != index)
                uncheck(m_buttons.at(i));
        if (index >= 0 && index < m_buttons.size())
            m_buttons.at(index)->setChecked(true);
    }

private:
    // In the walk's order, so that an index means the same button to every walk.
    void collectButtons(const QWidget *container)
    {
        // The search goes down through any child that is not a radio button, so buttons inside a
        // nested frame belong to the group too. childWidgets() fixes their order and with it their
        // indexes.
        for (QWidget *child : childWidgets(container)) {
            if (auto *button = qobject_cast<QRadioButton *>(child))
                m_buttons.append(button);
            else
                collectButtons(child);
        }
    }

    // Exclusive buttons refuse to be unchecked directly.
    static void uncheck(QRadioButton *button)
    {
        // An early return here keeps the exclusive flags of unaffected buttons untouched.
        if (!button->isChecked())
            return;
        // Two mechanisms can hold a button down: an exclusive QButtonGroup and the button's own
        // autoExclusive flag. Both are lifted for the one change and then put back as they were; a
        // button without a group only needs the second.
        QButtonGroup *group = button->group();
        const bool groupExclusive = group && group->exclusive();
        const bool autoExclusive = button->autoExclusive();
        if (groupExclusive)
            group->setExclusive(false);
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(autoExclusive);
        if (groupExclusive)
            group->setExclusive(true);
    }

    QList<QRadioButton *> m_buttons;
};

class DatePickerControl : public WidgetControl
{
public:
    using WidgetControl::WidgetControl;
    Kind kind() const override { return Kind::DatePicker; }
    bool isChecked() const override { return picker()->isChecked(); }
    void setChecked(bool checked) override { picker()->setChecked(checked); }
    QDate date() const override { return picker()->date(); }
    void setDate(const QDate &date) override { picker()->setDate(date); }
    bool hasCheckBox() const override { return picker()->showCheckBox(); }

private:
    DatePicker *picker() const { return static_cast<DatePicker *>(m_widget); }
};

} // namespace

// Classes are matched with qobject_cast, so a subclass counts as its base: a MemoEdit is a Memo.
// Spin boxes, plain item views and radio buttons outside a marked group come out as Other.
FieldControl::Kind kindOf(const QWidget *widget)
{
    if (!widget)
        return Kind::Other;
    // The mark is tested before the classes, so a plain QGroupBox that carries it becomes a
    // RadioGroup instead of a container to walk into.
    if (dynamicProperty(widget, KindProperty).toString() == QLatin1String(RadioGroupKind))
        return Kind::RadioGroup;
    if (qobject_cast<const DatePicker *>(widget))
        return Kind::DatePicker;
    if (qobject_cast<const QCheckBox *>(widget))
        return Kind::CheckBox;
    if (qobject_cast<const QComboBox *>(widget))
        return Kind::ComboBox;
    if (qobject_cast<const QLineEdit *>(widget))
        return Kind::LineEdit;
    if (qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget))
        return Kind::Memo;
    if (qobject_cast<const QListWidget *>(widget))
        return Kind::CheckList;
    return Kind::Other;
}

// Makes a new view on each call, owned by the caller. An Other widget gets the base adapter, which
// offers tag, name and children.
std::unique_ptr<FieldControl> fieldControl(QWidget *widget)
{
    switch (kindOf(widget)) {
    case Kind::LineEdit:
        return std::make_unique<LineEditControl>(widget);
    case Kind::Memo:
        return std::make_unique<MemoControl>(widget);
    case Kind::ComboBox:
        return std::make_unique<ComboBoxControl>(widget);
    case Kind::CheckBox:
        return std::make_unique<CheckBoxControl>(widget);
    case Kind::CheckList:
        return std::make_unique<CheckListControl>(widget);
    case Kind::RadioGroup:
        return std::make_unique<RadioGroupControl>(widget);
    case Kind::DatePicker:
        return std::make_unique<DatePickerControl>(widget);
    case Kind::Other:
        break;
    }
    return std::make_unique<WidgetControl>(widget);
}

QList<QWidget *> childWidgets(const QWidget *container)
{
    QList<QWidget *> widgets;
    if (!container)
        return widgets;
    // The direct children of a QTabWidget are Qt's own tab bar and page stack, so the pages are
    // asked from the widget itself.
    if (const auto *tabs = qobject_cast<const QTabWidget *>(container)) {
        for (int i = 0; i < tabs->count(); ++i)
            widgets.append(tabs->widget(i));
        return widgets;
    }
    // The test is on the layout, not on the class, so it covers a QStackedWidget as well as a
    // plain widget with such a layout. A container without a layout falls through to the child
    // list.
    if (const auto *stack = qobject_cast<const QStackedLayout *>(container->layout())) {
        for (int i = 0; i < stack->count(); ++i)
            widgets.append(stack->widget(i));
        return widgets;
    }
    for (QObject *object : container->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // Layouts and other plain QObjects fail the cast and are skipped. Visibility is not
        // tested, so a hidden field is still listed and keeps its place in the order.
        if (child && !child->isWindow() && !qobject_cast<QLabel *>(child))
            widgets.append(child);
    }
    return widgets;
}

int tagOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    bool ok = false;
    // toInt() also converts text, so a tag stored as the string "12" gives 12, while "abc" gives
    // 0.
    const int tag = dynamicProperty(widget, TagProperty).toInt(&ok);
    return ok ? tag : 0;
}

void setTag(QWidget *widget, int tag)
{
    // Setting 0 keeps the property but takes the widget out of fieldWidgets(), which wants a tag
    // above 0.
    widget->setProperty(TagProperty, tag);
}

namespace {

void collectFieldWidgets(QWidget *root, QList<QWidget *> &fields)
{
    // Only Other widgets are entered, and their own tag is ignored. A field is a leaf: with a tag
    // above 0 it is added, otherwise it is skipped, and in both cases nothing below it is
    // searched. The root itself is not tested, so a field passed as root is not in the result.
    for (QWidget *child : childWidgets(root)) {
        if (kindOf(child) == FieldControl::Kind::Other)
            collectFieldWidgets(child, fields);
        else if (tagOf(child) > 0)
            fields.append(child);
    }
}

} // namespace

QList<QWidget *> fieldWidgets(QWidget *root)
{
    QList<QWidget *> fields;
    collectFieldWidgets(root, fields);
    return fields;
}

// Members are initialised in the order the class declares them, so m_view must stay declared
// before the three values read through it. Kind, tag and name are fixed from here on: a later
// setTag() or a new object name needs a new reader, while text, selection and dates are still
// asked from the widget on each call. The widget must not be null, since reading its name goes
// through the pointer.
FieldReader::FieldReader(QWidget *widget)
    : m_view(fieldControl(widget))
    , m_kind(m_view->kind())
    , m_tag(m_view->tag())
    , m_name(m_view->name())
{
}

} // namespace WidgetBinding
