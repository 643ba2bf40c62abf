// The value rules of each control kind, and how the document base applies
// them by Tag, on controls without a window.
#include "dayspan.h"
#include "documents/controlbinding.h"
#include "documents/formcontrol.h"

#include "testdocument.h"

#include <gtest/gtest.h>

using Kind = FieldControl::Kind;
using namespace ControlBinding;

namespace {

// Returns an owning pointer because FormControl::add() takes the child over; the tests then go on
// with the reference that add() gives back.
std::unique_ptr<FormControl> control(Kind kind, int tag = 0)
{
    return std::make_unique<FormControl>(kind, QString(), tag);
}

// The indexes come out in rising order, so a test can compare them with a literal list such as {3,
// 4}.
QList<int> checkedIndexes(const FormControl &list)
{
    QList<int> out;
    for (int i = 0; i < list.itemCount(); ++i)
        if (list.isItemChecked(i))
            out << i;
    return out;
}

// Sets states by position; items beyond the end of the given list keep the state they had.
void checkItems(FormControl &list, const QList<bool> &states)
{
    for (int i = 0; i < states.size(); ++i)
        list.setItemChecked(i, states[i]);
}

} // namespace

TEST(ControlBinding, ComboSelectsFirstItemEqualIgnoringCase)
{
    FormControl combo(Kind::ComboBox, QString());
    combo.setItems({QStringLiteral("Shareware"), QStringLiteral("Data Only"), QStringLiteral("data only")});
    // "DATA ONLY" equals the items at 1 and 2 when case is ignored, and the lower index wins.
    // Blanks count: " Shareware" matches nothing.
    const struct { const char *value; int selected; } cases[] = {
        {"shareware", 0}, {"DATA ONLY", 1}, {"Nope", -1}, {"", -1}, {" Shareware", -1},
    };
    for (const auto &c : cases) {
        // Starting from a real selection proves that a value without a match clears it to -1
        // instead of leaving the old item selected.
        combo.setSelectedIndex(0);
        SetComboValue(combo, QString::fromUtf8(c.value));
        EXPECT_EQ(combo.selectedIndex(), c.selected) << c.value;
        // Reading gives the item's own spelling, not the one that was set: after "DATA ONLY" the
        // value is "Data Only". With nothing selected it is empty.
        EXPECT_EQ(ComboValue(combo), c.selected < 0 ? QString() : combo.items()[c.selected]) << c.value;
    }
}

TEST(ControlBinding, CheckBoxIsYOrN)
{
    // Only the single capital letter Y ticks the box; "y" and "Yes" count as not ticked, just like
    // an empty value.
    const struct { const char *value; bool checked; } cases[] = {
        {"Y", true}, {"y", false}, {"N", false}, {"", false}, {"Yes", false},
    };
    FormControl box(Kind::CheckBox, QString());
    for (const auto &c : cases) {
        // The box starts in the opposite state, so each row passes only if the setter really
        // changes it.
        box.setChecked(!c.checked);
        SetCheckBoxValue(box, QString::fromUtf8(c.value));
        EXPECT_EQ(box.isChecked(), c.checked) << c.value;
        EXPECT_EQ(CheckBoxValue(box), c.checked ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

TEST(ControlBinding, CheckListMatchesWholePartsOnly)
{
    FormControl list(Kind::CheckList, QString());
    list.setItems({QStringLiteral("WinVista"), QStringLiteral("WinVista x64"), QStringLiteral("Linux"),
                   QStringLiteral("Linux Gnome"), QStringLiteral("WinXP")});
    // The value is split at commas and each part must equal a whole item, ignoring case. "Vista"
    // is only a piece of "WinVista" and ticks nothing; a repeated part ticks its item once.
    const struct { const char *value; QList<int> checked; } cases[] = {
        {"WinVista x64", {1}},            // not "WinVista" as well
        {"winvista x64", {1}},
        {"Linux Gnome,winxp", {3, 4}},    // not "Linux" as well
        {" WinVista , Linux ", {0, 2}},   // blanks around parts
        {"Vista", {}},
        {"", {}},
        {"WinXP,WinXP", {4}},
    };
    for (const auto &c : cases) {
        // With every item ticked beforehand, the setter has to untick what the value does not
        // name; for an empty value that means all five.
        checkItems(list, QList<bool>(list.itemCount(), true));
        SetCheckListValue(list, QString::fromUtf8(c.value));
        EXPECT_EQ(checkedIndexes(list), c.checked) << c.value;
    }
}

TEST(ControlBinding, CheckListValueReadsBackExactlyForEverySelection)
{
    FormControl list(Kind::CheckList, QString());
    list.setItems({QStringLiteral("WinVista"), QStringLiteral("WinVista x64"), QStringLiteral("Linux"),
                   QStringLiteral("Linux Gnome"), QStringLiteral("Win7 x32")});
    // Five items have 2^5 = 32 selections, and each bit of the mask stands for one item. Mask 5 is
    // binary 00101, so it ticks items 0 and 2 and gives "WinVista,Linux".
    for (int mask = 0; mask < 32; ++mask) {
        for (int i = 0; i < 5; ++i)
            list.setItemChecked(i, mask & (1 << i));
        // Noted before the value is set, because the same list is written again and its states are
        // replaced.
        const QList<int> before = checkedIndexes(list);
        const QString value = CheckListValue(list);
        SetCheckListValue(list, value);
        EXPECT_EQ(checkedIndexes(list), before) << qPrintable(value);
    }
    // The loop would accept any format that reads back, so this fixes the text itself: items in
    // list order, joined by a comma without a blank.
    checkItems(list, {true, false, true, false, false});
    EXPECT_EQ(CheckListValue(list), QStringLiteral("WinVista,Linux"));
}

TEST(ControlBinding, RadioGroupSelectsCaptionIgnoringCase)
{
    FormControl group(Kind::RadioGroup, QString());
    group.setItems({QStringLiteral("Days"), QStringLiteral("Uses"), QStringLiteral("Either/Or")});
    // The whole caption is compared, slash included, so "EITHER/OR" finds "Either/Or" at index 2.
    const struct { const char *value; int selected; } cases[] = {
        {"uses", 1}, {"EITHER/OR", 2}, {"Never", -1}, {"", -1},
    };
    for (const auto &c : cases) {
        // As with the combo box, an earlier selection must give way to -1 when no caption matches.
        group.setSelectedIndex(0);
        SetRadioGroupValue(group, QString::fromUtf8(c.value));
        EXPECT_EQ(group.selectedIndex(), c.selected) << c.value;
        EXPECT_EQ(RadioGroupValue(group), c.selected < 0 ? QString() : group.items()[c.selected]);
    }
}

TEST(ControlBinding, DatePickerGivesThreeFieldsUnlessItsBoxIsCleared)
{
    // Without a check box the checked flag has no say: the first row is unchecked and still gives
    // its date. Only a box that is there and cleared gives three empty fields. Month and day are
    // padded to two digits and the year to four, so the year 987 becomes "0987".
    const struct { bool checkBox; bool checked; QDate date; DateFields fields; } cases[] = {
        {false, false, QDate(2024, 3, 5), {"03", "05", "2024"}},
        {true, true, QDate(2024, 12, 31), {"12", "31", "2024"}},
        {true, false, QDate(2024, 3, 5), {"", "", ""}},
        {false, false, QDate(987, 1, 9), {"01", "09", "0987"}},
    };
    for (const auto &c : cases) {
        FormControl picker(Kind::DatePicker, QString());
        picker.setHasCheckBox(c.checkBox);
        picker.setChecked(c.checked);
        picker.setDate(c.date);
        const DateFields f = DatePickerValue(picker);
        // One list of three strings lets a single comparison cover month, day and year, and a
        // failure shows them together.
        EXPECT_EQ(QStringList({f.month, f.day, f.year}), QStringList({c.fields.month, c.fields.day, c.fields.year}))
            << qPrintable(c.date.toString(Qt::ISODate));
    }
}

TEST(ControlBinding, DatePickerShowsTodayUncheckedForAnInvalidDate)
{
    // The setter is handed the day to fall back on, so a fixed date keeps the expected result
    // independent of the clock.
    const QDate today(2030, 6, 15);
    // Fields need no leading zeros: "1", "2" is the second of January. February 29 exists in 2024
    // but not in 2023, so the latter falls back to today, as do an empty field, month 13, letters,
    // and the years 0 and 10000.
    const struct { DateFields fields; QDate date; bool checked; } cases[] = {
        {{"12", "31", "2023"}, QDate(2023, 12, 31), true},
        {{"1", "2", "2023"}, QDate(2023, 1, 2), true},
        {{"02", "29", "2024"}, QDate(2024, 2, 29), true},
        {{"02", "29", "2023"}, today, false},
        {{"", "", ""}, today, false},
        {{"13", "01", "2023"}, today, false},
        {{"ab", "01", "2023"}, today, false},
        {{"01", "01", "0"}, today, false},
        {{"01", "01", "10000"}, today, false},
    };
    for (const auto &c : cases) {
        FormControl picker(Kind::DatePicker, QString());
        picker.setHasCheckBox(true);
        // Starts from the opposite state, so both ticking for a real date and clearing for an
        // invalid one are seen to happen.
        picker.setChecked(!c.checked);
        SetDatePickerValue(picker, c.fields, today);
        EXPECT_EQ(picker.date(), c.date) << qPrintable(c.fields.month + "/" + c.fields.day + "/" + c.fields.year);
        EXPECT_EQ(picker.isChecked(), c.checked) << qPrintable(c.fields.year);
    }
}

// ---- The document base applies the rules by Tag ---------------------------------

class BindingTest : public ::testing::Test
{
protected:
    // Each test gets a new document. ReadControl() carries a value from the control into the
    // document, WriteControl() from the document into the control.
    void SetUp() override { doc = TXMLFile::Create<TestDocument>(); }
    std::unique_ptr<TestDocument> doc;
};

TEST_F(BindingTest, UnboundAndOtherControlsAreLeftAlone)
{
    // A known value in field 1 shows at the end whether any control wrote into the document.
    doc->SetFieldValue(1, QStringLiteral("kept"));
    // Tags of zero and below are bound to no field, so the typed text must survive both
    // directions.
    for (int tag : {0, -1}) {
        FormControl edit(Kind::LineEdit, QString(), tag);
        edit.setText(QStringLiteral("typed"));
        doc->ReadControl(edit);
        doc->WriteControl(edit);
        EXPECT_EQ(edit.text(), QStringLiteral("typed"));
    }
    // This control has the valid Tag 1, so it is its kind alone that keeps it out of the exchange.
    FormControl other(Kind::Other, QString(), 1);
    other.setText(QStringLiteral("typed"));
    doc->ReadControl(other);
    doc->WriteControl(other);
    EXPECT_EQ(other.text(), QStringLiteral("typed"));
    EXPECT_EQ(doc->GetFieldValue(1), QStringLiteral("kept"));
}

TEST_F(BindingTest, DatePickerFillsTheFieldAtItsTagAndTheTwoAfter)
{
    // Tag 4 stands for three fields in a row: 4 takes the month, 5 the day and 6 the year. A
    // control bound to 5 or 6 would share them.
    FormControl picker(Kind::DatePicker, QString(), 4);
    picker.setDate(QDate(2009, 7, 4));
    doc->ReadControl(picker);
    EXPECT_EQ(doc->GetNodeText(QStringLiteral("Body/Date/Month")), QStringLiteral("07"));
    EXPECT_EQ(doc->GetNodeText(QStringLiteral("Body/Date/Day")), QStringLiteral("04"));
    EXPECT_EQ(doc->GetNodeText(QStringLiteral("Body/Date/Year")), QStringLiteral("2009"));

    FormControl other(Kind::DatePicker, QString(), 4);
    other.setHasCheckBox(true);
    doc->WriteControl(other);
    EXPECT_EQ(other.date(), QDate(2009, 7, 4));
    EXPECT_TRUE(other.isChecked());

    // Clearing the box and reading again empties the stored date, which the third picker is then
    // shown.
    other.setChecked(false);
    doc->ReadControl(other);
    EXPECT_EQ(doc->GetNodeText(QStringLiteral("Body/Date/Year")), QString());
    FormControl third(Kind::DatePicker, QString(), 4);
    third.setHasCheckBox(true);
    third.setChecked(true);
    // Here the document takes the current day itself, so the test cannot pass in a fixed one. The
    // span is started before the write and the shown date is compared with it afterwards.
    const DaySpan today;
    doc->WriteControl(third);
    EXPECT_TRUE(today.contains(third.date())) << third.date().toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(third.isChecked());
}

TEST_F(BindingTest, ControlsAreVisitedDepthFirstInChildOrder)
{
    // Two controls showing field 1: the one visited last wins.
    FormControl root(Kind::Other, QString());
    // The final visiting order is "outer first", then the group with "inner", then "outer last".
    // Each edit overwrites field 1, so the value left over tells which came last.
    root.add(control(Kind::LineEdit, 1)).setText(QStringLiteral("outer first"));
    FormControl &group = root.add(control(Kind::Other));
    group.add(control(Kind::LineEdit, 1)).setText(QStringLiteral("inner"));
    doc->ReadFromControls(root);
    EXPECT_EQ(doc->GetFieldValue(1), QStringLiteral("inner"));

    // Added behind the group, this edit is visited after everything inside the group and so
    // replaces "inner".
    root.add(control(Kind::LineEdit, 1)).setText(QStringLiteral("outer last"));
    doc->ReadFromControls(root);
    EXPECT_EQ(doc->GetFieldValue(1), QStringLiteral("outer last"));
}

TEST_F(BindingTest, ControlsRoundTripThroughAFile)
{
    // Builds the same tree for both windows, so a control can be found by position: child 0 is the
    // edit, child 1 the group with combo box, memo and date picker.
    auto fill = [](FormControl &root) {
        root.add(control(Kind::LineEdit, 1));
        FormControl &group = root.add(control(Kind::Other));
        group.add(control(Kind::ComboBox, 2)).setItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        group.add(control(Kind::Memo, 3));
        group.add(control(Kind::DatePicker, 4)).setHasCheckBox(true);
    };
    FormControl window(Kind::Other, QString());
    fill(window);
    window.children()[0]->setText(QStringLiteral("Name & <Co>"));
    FormControl &group = *window.children()[1];
    group.children()[0]->setSelectedIndex(1);
    group.children()[1]->setText(QStringLiteral("line 1\r\nline 2"));
    // Without the tick the picker would be read as three empty fields and its date would not reach
    // the file.
    group.children()[2]->setChecked(true);
    group.children()[2]->setDate(QDate(2011, 11, 1));
    doc->ReadFromControls(window);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.xml"));
    doc->SaveToFile(file, QStringLiteral("UTF-8"));
    auto loaded = TXMLFile::CreateFromFile<TestDocument>(file);
    FormControl shown(Kind::Other, QString());
    fill(shown);
    loaded->WriteToControls(shown);

    EXPECT_EQ(shown.children()[0]->text(), QStringLiteral("Name & <Co>"));
    const FormControl &shownGroup = *shown.children()[1];
    // The document holds the text "Beta", not an index; the combo box finds index 1 again by
    // comparing its items.
    EXPECT_EQ(shownGroup.children()[0]->selectedIndex(), 1);
    // The memo gets its CR LF pairs back, although parsing the file turns each into a single line
    // feed.
    EXPECT_EQ(shownGroup.children()[1]->text(), QStringLiteral("line 1\r\nline 2"));
    EXPECT_TRUE(shownGroup.children()[2]->isChecked());
    EXPECT_EQ(shownGroup.children()[2]->date(), QDate(2011, 11, 1));
}
