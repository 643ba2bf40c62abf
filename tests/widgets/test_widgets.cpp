// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget adapters: each widget kind bound to document fields on
// offscreen widgets, and our own date picker and radio group.
#include "dayspan.h"
#include "app/widgets/datepicker.h"
#include "app/widgets/radiogroup.h"
#include "app/widgets/widgetfieldcontrol.h"
#include "documents/xmlfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Kind = FieldControl::Kind;

/// Fields in a map: the binding needs nothing else of a document.
class MapDocument : public TXMLFile
{
public:
    // Keyed by field number. A missing key reads as an empty string, so a fresh document has every
    // field empty, while a write always inserts the key. Tests rely on that to tell a field stored
    // as empty from one that was never stored.
    QMap<int, QString> fields;
    QString GetRootName() const override { return QStringLiteral("MAP"); }
    QString GetFieldValue(int index) const override { return fields.value(index); }
    void SetFieldValue(int index, const QString &value) override { fields[index] = value; }
};

// Creates a widget, gives it a field tag and object name, and appends it to the parent's layout.
// The parent must already have a layout, because it is used without a check. The parent also owns
// the widget, so callers can keep plain pointers for as long as the parent lives.
template <class W>
W *tagged(QWidget *parent, int tag, const QString &name = QString())
{
    auto *widget = new W(parent);
    WidgetBinding::setTag(widget, tag);
    widget->setObjectName(name);
    parent->layout()->addWidget(widget);
    return widget;
}

// Builds a list whose items carry check boxes, all unticked at first. Passing the list to the
// item's constructor both appends the item and hands over its ownership.
QListWidget *checkList(QWidget *parent, int tag, const QStringList &items)
{
    auto *list = tagged<QListWidget>(parent, tag);
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the flag above is not
        // enough by itself.
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

// The ticked rows in ascending order, which lets tests compare against a plain list of row
// numbers.
QList<int> checkedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            rows << i;
    return rows;
}

/// A page like the window's: every kind of field control, some of them on a
/// hidden tab page and inside a hidden group.
struct Form
{
    Form()
    {
        // Has to come before the first tagged() call, which adds to this layout.
        root.setLayout(new QVBoxLayout);
        edit = tagged<QLineEdit>(&root, 1, QStringLiteral("Program_Name"));
        combo = tagged<QComboBox>(&root, 2);
        combo->addItems({QStringLiteral("Shareware"), QStringLiteral("Freeware")});
        box = tagged<QCheckBox>(&root, 3);
        // The first text is a prefix of the second on purpose: a stored "WinVista x64" must tick
        // row 1 and leave row 0 alone, so matching has to work on whole items.
        list = checkList(&root, 4, {QStringLiteral("WinVista"), QStringLiteral("WinVista x64"), QStringLiteral("Linux")});

        auto *tabs = new QTabWidget(&root);
        root.layout()->addWidget(tabs);
        // The first page stays current, so the controls on the second one are not visible while
        // the binding works on them.
        tabs->addTab(new QWidget, QStringLiteral("first"));
        auto *page = new QWidget;
        page->setLayout(new QVBoxLayout);
        tabs->addTab(page, QStringLiteral("second"));
        radios = tagged<RadioGroup>(page, 5);
        radios->setItems({QStringLiteral("Days"), QStringLiteral("Uses"), QStringLiteral("Either/Or")});
        memo = tagged<QPlainTextEdit>(page, 6);
        // Tag 0 marks a widget without a field of its own; the binding still has to go through it
        // to reach the pickers inside.
        auto *hidden = tagged<QGroupBox>(page, 0);
        hidden->setLayout(new QVBoxLayout);
        hidden->hide();
        // A picker takes three consecutive fields from its tag on, in the order month, day, year.
        // Tag 7 thus covers 7 to 9, and the expiry picker's tag 10 covers 10 to 12, so these
        // numbers must stay free for them.
        release = tagged<DatePicker>(hidden, 7);
        expiry = tagged<DatePicker>(hidden, 10);
        expiry->setShowCheckBox(true);
        label = tagged<QLabel>(&root, 0);
        root.show();
    }

    // Held by value and parent, directly or through containers, of every widget below, so the
    // pointers are valid exactly as long as the form.
    QWidget root;
    QLineEdit *edit;
    QComboBox *combo;
    QCheckBox *box;
    QListWidget *list;
    RadioGroup *radios;
    QPlainTextEdit *memo;
    DatePicker *release;
    DatePicker *expiry;
    QLabel *label;
};

} // namespace

TEST(WidgetBinding, RecognisesEachWidgetKind)
{
    QWidget parent;
    QGroupBox markedGroup(&parent);
    // The property alone turns a plain group box into a radio group; the unmarked group further
    // down has to come out as Other.
    markedGroup.setProperty(WidgetBinding::KindProperty, QStringLiteral("radiogroup"));
    QComboBox editableCombo(&parent);
    editableCombo.setEditable(true);
    QLineEdit edit(&parent);
    QComboBox combo(&parent);
    QCheckBox box(&parent);
    QListWidget list(&parent);
    RadioGroup radios(&parent);
    QPlainTextEdit plain(&parent);
    QTextEdit rich(&parent);
    DatePicker picker(&parent);
    QRadioButton lone(&parent);
    QSpinBox spin(&parent);
    QGroupBox group(&parent);
    // Pairs each widget with the kind expected of it. A radio button on its own and a spin box
    // have no field kind, so they must give Other.
    const struct { QWidget *widget; Kind kind; } cases[] = {
        {&edit, Kind::LineEdit}, {&combo, Kind::ComboBox}, {&editableCombo, Kind::ComboBox},
        {&box, Kind::CheckBox}, {&list, Kind::CheckList}, {&radios, Kind::RadioGroup},
        {&markedGroup, Kind::RadioGroup}, {&plain, Kind::Memo}, {&rich, Kind::Memo},
        {&picker, Kind::DatePicker}, {&lone, Kind::Other}, {&spin, Kind::Other}, {&group, Kind::Other},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WidgetBinding::kindOf(c.widget), c.kind) << c.widget->metaObject()->className();
        EXPECT_EQ(WidgetBinding::fieldControl(c.widget)->kind(), c.kind);
    }
    // Without a tag property the tag is 0. Setting the plain dynamic property "tag", as done next,
    // has the same effect as WidgetBinding::setTag.
    EXPECT_EQ(WidgetBinding::fieldControl(&edit)->tag(), 0);
    edit.setProperty("tag", 47);
    edit.setObjectName(QStringLiteral("GermanxKeywords"));
    EXPECT_EQ(WidgetBinding::fieldControl(&edit)->tag(), 47);
    EXPECT_EQ(WidgetBinding::fieldControl(&edit)->name(), QStringLiteral("GermanxKeywords"));
}

/// Notes the names of the bound controls in the order the binding reaches them.
class VisitOrder : public TXMLFile
{
public:
    QStringList names;
    QString GetRootName() const override { return QStringLiteral("ORDER"); }
    // Both directions are replaced at the level of a whole control, so no field values move and
    // just the order of the walk is recorded.
    void ReadControl(FieldControl &control) override { note(control); }
    void WriteControl(FieldControl &control) override { note(control); }

private:
    void note(const FieldControl &control)
    {
        // Containers such as the tab widget carry no tag and would otherwise add their names to
        // the list.
        if (control.tag() > 0)
            names << control.name();
    }
};

TEST(WidgetBinding, ContainersAreVisitedInTheOrderTheUserSees)
{
    // Pages added the way the language tabs are, each just before the last
    // one, and then shown out of order: Qt reorders the pages among the
    // stack's children on both steps, the walk must not follow.
    const auto page = [](const QString &name) {
        auto *page = new QWidget;
        page->setLayout(new QVBoxLayout);
        // The repeated tag does no harm here, since the test compares object names and stores no
        // fields.
        tagged<QLineEdit>(page, 888, name);
        return page;
    };
    QWidget root;
    root.setLayout(new QVBoxLayout);
    tagged<QLineEdit>(&root, 1, QStringLiteral("before"));
    auto *tabs = new QTabWidget(&root);
    root.layout()->addWidget(tabs);
    auto *stack = new QStackedWidget(&root);
    root.layout()->addWidget(stack);
    tagged<QLineEdit>(&root, 1, QStringLiteral("after"));
    for (const QString &prefix : {QStringLiteral("tab"), QStringLiteral("stack")}) {
        const auto insert = [&](int index, const QString &name) {
            if (prefix == QLatin1String("tab"))
                tabs->insertTab(index, page(prefix + name), name);
            else
                stack->insertWidget(index, page(prefix + name));
        };
        // The insertions give English; English, Configure; English, French, Configure; and at last
        // English, French, German, Configure. The order of creation is therefore different from
        // the order of the pages.
        insert(0, QStringLiteral("English"));
        insert(1, QStringLiteral("Configure"));
        insert(1, QStringLiteral("French"));
        insert(2, QStringLiteral("German"));
    }
    root.show();
    // Index 2 is shown before index 1, so the order in which pages were last raised differs from
    // their index order too.
    for (int index : {2, 1}) {
        tabs->setCurrentIndex(index);
        stack->setCurrentIndex(index);
    }

    const std::string expected = "before tabEnglish tabFrench tabGerman tabConfigure "
                                 "stackEnglish stackFrench stackGerman stackConfigure after";
    VisitOrder reading;
    reading.ReadFromControls(*WidgetBinding::fieldControl(&root));
    EXPECT_EQ(reading.names.join(u' ').toStdString(), expected);
    // Writing is walked separately from reading, as both directions must meet the controls in the
    // same order.
    VisitOrder writing;
    writing.WriteToControls(*WidgetBinding::fieldControl(&root));
    EXPECT_EQ(writing.names.join(u' ').toStdString(), expected);
}

TEST(WidgetBinding, FieldsShowInEveryControlAndReadBack)
{
    Form form;
    MapDocument doc;
    doc.fields = {
        {1, QStringLiteral("Name & Co")}, {2, QStringLiteral("freeware")}, {3, QStringLiteral("Y")},
        {4, QStringLiteral("WinVista x64,linux")}, {5, QStringLiteral("uses")},
        {6, QStringLiteral("line 1\r\nline 2")},
        {7, QStringLiteral("03")}, {8, QStringLiteral("05")}, {9, QStringLiteral("2024")},
        {10, QStringLiteral("12")}, {11, QStringLiteral("31")}, {12, QStringLiteral("2025")},
    };
    // What reading back must give. It differs from the input in fields 2, 4 and 5: matching
    // ignores case, and the control's own spelling is what gets stored, so "freeware" returns as
    // "Freeware" and "linux" as "Linux".
    const QMap<int, QString> stored = {
        {1, QStringLiteral("Name & Co")}, {2, QStringLiteral("Freeware")}, {3, QStringLiteral("Y")},
        {4, QStringLiteral("WinVista x64,Linux")}, {5, QStringLiteral("Uses")},
        {6, QStringLiteral("line 1\r\nline 2")},
        {7, QStringLiteral("03")}, {8, QStringLiteral("05")}, {9, QStringLiteral("2024")},
        {10, QStringLiteral("12")}, {11, QStringLiteral("31")}, {12, QStringLiteral("2025")},
    };
    auto root = WidgetBinding::fieldControl(&form.root);
    doc.WriteToControls(*root);

    EXPECT_EQ(form.edit->text(), QStringLiteral("Name & Co"));
    EXPECT_EQ(form.combo->currentIndex(), 1);
    EXPECT_TRUE(form.box->isChecked());
    EXPECT_EQ(checkedRows(form.list), QList<int>({1, 2}));
    EXPECT_EQ(form.radios->itemIndex(), 1);
    // The editor holds bare line feeds; the CR LF pairs of the document come back on reading.
    EXPECT_EQ(form.memo->toPlainText(), QStringLiteral("line 1\nline 2"));
    // Fields 7 to 9 hold "03", "05" and "2024", which is 5 March 2024.
    EXPECT_EQ(form.release->date(), QDate(2024, 3, 5));
    EXPECT_EQ(form.expiry->date(), QDate(2025, 12, 31));
    EXPECT_TRUE(form.expiry->isChecked());

    MapDocument back;
    back.ReadFromControls(*root);
    // Comparing whole maps also catches stray writes, such as a key 0 from an untagged container.
    EXPECT_EQ(back.fields, stored);
}

TEST(WidgetBinding, ValuesWithoutAMatchClearTheControls)
{
    Form form;
    // Every control starts with a value, so that the checks below prove the write cleared it
    // rather than found it empty.
    form.combo->setCurrentIndex(0);
    form.list->item(0)->setCheckState(Qt::Checked);
    form.radios->setItemIndex(0);
    form.box->setChecked(true);
    form.expiry->setChecked(true);
    form.expiry->setDate(QDate(2001, 1, 1));

    MapDocument doc; // every field empty
    auto root = WidgetBinding::fieldControl(&form.root);
    const DaySpan today;
    doc.WriteToControls(*root);
    EXPECT_EQ(form.combo->currentIndex(), -1);
    EXPECT_EQ(checkedRows(form.list), QList<int>());
    EXPECT_EQ(form.radios->itemIndex(), -1);
    EXPECT_FALSE(form.box->isChecked());
    // The 2001 date must not survive behind the unticked box: an empty date resets the editor to
    // today.
    EXPECT_TRUE(today.contains(form.expiry->date()));
    EXPECT_FALSE(form.expiry->isChecked());
    EXPECT_FALSE(form.expiry->dateEdit()->isEnabled());

    MapDocument back;
    back.ReadFromControls(*root);
    // The default "<unset>" shows up when a field was never written, so this demands that the
    // empty string was really stored. An unticked picker does so for all three of its fields.
    for (int tag : {2, 4, 5, 10, 11, 12})
        EXPECT_EQ(back.fields.value(tag, QStringLiteral("<unset>")), QString()) << tag;
    // An unticked check box stores an explicit "N", even though the field was empty before.
    EXPECT_EQ(back.fields.value(3), QStringLiteral("N"));
    // The picker without a check box shows today and reads it back.
    EXPECT_TRUE(today.contains(form.release->date()));
    // Field 9 is the year, the third field of the picker with tag 7. An empty date therefore does
    // not survive a write and read through a picker without a check box.
    EXPECT_EQ(back.fields.value(9), QString::number(form.release->date().year()));
}

TEST(WidgetBinding, MarkedGroupOfRadioButtons)
{
    // A Designer form's group box holding radio buttons, marked by property.
    QGroupBox group;
    group.setProperty(WidgetBinding::KindProperty, QStringLiteral("radiogroup"));
    WidgetBinding::setTag(&group, 31);
    auto *layout = new QVBoxLayout(&group);
    // In a button's text a single ampersand marks the access key and a double one stands for a
    // literal ampersand. Item texts must come without the markers, so "Us&es" has to match a
    // stored "uses".
    QStringList captions = {QStringLiteral("&Days"), QStringLiteral("Us&es"), QStringLiteral("Either/Or && more")};
    QList<QRadioButton *> buttons;
    for (const QString &caption : captions) {
        buttons << new QRadioButton(caption, &group);
        layout->addWidget(buttons.back());
    }
    // Starting on the first button makes the write below move the selection instead of merely
    // setting it.
    buttons[0]->setChecked(true);

    auto control = WidgetBinding::fieldControl(&group);
    ASSERT_EQ(control->itemCount(), 3);
    EXPECT_EQ(control->itemText(0), QStringLiteral("Days"));
    EXPECT_EQ(control->itemText(2), QStringLiteral("Either/Or & more"));

    MapDocument doc;
    doc.fields[31] = QStringLiteral("uses");
    doc.WriteControl(*control);
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());
    // A value matching no caption must leave no button checked. Qt does not let the checked button
    // of an exclusive group be unchecked directly, so exclusivity has to be lifted for a moment to
    // do it.
    doc.fields[31] = QStringLiteral("never");
    doc.WriteControl(*control);
    for (QRadioButton *button : buttons)
        EXPECT_FALSE(button->isChecked());
    doc.ReadControl(*control);
    // With nothing selected, reading replaces the unmatched "never" with an empty string.
    EXPECT_EQ(doc.fields[31], QString());
    // Exclusivity must be on again after clearing, or the user could check several buttons at
    // once.
    EXPECT_TRUE(buttons[0]->autoExclusive());
}

TEST(WidgetBinding, MemoLineBreaksAreCrLfOutside)
{
    QPlainTextEdit plain;
    QTextEdit rich;
    for (QWidget *widget : {static_cast<QWidget *>(&plain), static_cast<QWidget *>(&rich)}) {
        auto control = WidgetBinding::fieldControl(widget);
        // Mixes a CR LF, a blank line and a lone CR. All three breaks must come back as CR LF,
        // with the blank line kept.
        control->setText(QStringLiteral("a\r\n\r\nb\rc"));
        EXPECT_EQ(control->text(), QStringLiteral("a\r\n\r\nb\r\nc"));
    }
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("a\n\nb\nc"));
}

TEST(WidgetBinding, MemoGivesBackTheCharactersAsTyped)
{
    // A no-break space stays one; a soft line break (Shift+Enter) is a break.
    QPlainTextEdit plain;
    QTextEdit rich;
    for (QWidget *widget : {static_cast<QWidget *>(&plain), static_cast<QWidget *>(&rich)}) {
        auto control = WidgetBinding::fieldControl(widget);
        // Qt's toPlainText() turns a no-break space into an ordinary one, so the adapter cannot
        // simply return its result.
        control->setText(QStringLiteral("10\u00A0\u20AC\r\nnext"));
        QTextCursor cursor(widget == &plain ? plain.document() : rich.document());
        cursor.movePosition(QTextCursor::End);
        // The line separator stays inside the current paragraph instead of starting a new one, so
        // a reader that joins paragraphs alone would miss this break.
        cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("soft"));
        EXPECT_EQ(control->text(), QStringLiteral("10\u00A0\u20AC\r\nnext\r\nsoft"));
    }
}

TEST(DatePicker, CheckBoxIsOptionalAndGatesTheDate)
{
    QWidget window;
    const DaySpan today;
    auto *picker = new DatePicker(&window);
    // A child widget counts as visible only when its window is shown, so the visibility checks
    // below depend on this call.
    window.show();
    EXPECT_TRUE(today.contains(picker->date()));
    EXPECT_FALSE(picker->checkBox()->isVisible());
    EXPECT_TRUE(picker->dateEdit()->isEnabled());

    QSignalSpy changed(picker, &DatePicker::changed);
    picker->setShowCheckBox(true);
    EXPECT_TRUE(picker->checkBox()->isVisible());
    // Switching the check box on leaves it unticked, and that disables a date editor that was
    // enabled until then.
    EXPECT_FALSE(picker->dateEdit()->isEnabled());
    picker->setChecked(true);
    EXPECT_TRUE(picker->dateEdit()->isEnabled());
    picker->setDate(QDate(1999, 12, 31));
    EXPECT_EQ(picker->date(), QDate(1999, 12, 31));
    // Three setters ran since the spy was attached, but two signals are expected in total, so an
    // extra emission from any of them fails here.
    EXPECT_EQ(changed.count(), 2);
}

TEST(RadioGroup, ItemsAndSelection)
{
    RadioGroup group;
    group.setItems({QStringLiteral("Days"), QStringLiteral("R&D")});
    // Attached after the items are set, so filling the group does not count towards the totals
    // below.
    QSignalSpy spy(&group, &RadioGroup::itemIndexChanged);
    EXPECT_EQ(group.itemIndex(), -1);
    group.setItemIndex(1);
    EXPECT_EQ(group.itemIndex(), 1);
    // setItems() takes plain text: the ampersand in "R&D" is part of the caption and must not be
    // read as an access key marker.
    EXPECT_EQ(WidgetBinding::fieldControl(&group)->itemText(1), QStringLiteral("R&D"));
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(spy.count(), 2);
    // The binding clears it the same way, so change tracking hears of it.
    group.setItemIndex(0);
    WidgetBinding::fieldControl(&group)->setSelectedIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    // Two more than before: one for selecting item 0 and one for clearing it through the binding.
    EXPECT_EQ(spy.count(), 4);
    group.setItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // New items replace the old ones; appending would give five.
    EXPECT_EQ(WidgetBinding::fieldControl(&group)->itemCount(), 3);
}

// Buttons made after the form set its tab order stand where the group
// stands in it, not at the end of the window's chain.
TEST(RadioGroup, ButtonsTakeTheGroupsPlaceInTheTabOrder)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *before = new QLineEdit(&form);
    auto *group = new RadioGroup(&form);
    auto *after = new QLineEdit(&form);
    for (QWidget *widget : {static_cast<QWidget *>(before), static_cast<QWidget *>(group), static_cast<QWidget *>(after)})
        layout->addWidget(widget);
    // The chain is fixed while the group is still empty. Qt puts newly made widgets at the end of
    // the window's chain, so setItems() has to move its buttons itself.
    QWidget::setTabOrder(before, group);
    QWidget::setTabOrder(group, after);
    // The second round replaces the buttons of the first, so it also checks that no old button is
    // left in the chain and that the new ones take the same place.
    for (const QStringList &items : {QStringList{QStringLiteral("Days"), QStringLiteral("Uses")},
                                     QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}}) {
        group->setItems(items);
        QStringList visited;
        // The focus chain is circular, so the walk also stops on coming back to its start in case
        // it never meets the last edit.
        for (QWidget *widget = before->nextInFocusChain(); widget != after && widget != before;
             widget = widget->nextInFocusChain()) {
            // The chain holds other widgets as well, the group itself among them, and those are
            // passed over.
            if (auto *button = qobject_cast<QRadioButton *>(widget))
                visited.append(button->text());
        }
        // Equal lists mean that all the buttons lie between the two edits, in item order.
        EXPECT_EQ(visited, items);
    }
}
