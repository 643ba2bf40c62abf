// The value rules of each control kind, and how the document base applies
// them by Tag, on controls without a window.
#include "dayspan.h"
#include "documents/controlbinding.h"

#include "fakecontrol.h"
#include "testdocument.h"

#include <gtest/gtest.h>

using Kind = FieldControl::Kind;
using namespace ControlBinding;

TEST(ControlBinding, ComboSelectsFirstItemEqualIgnoringCase)
{
    FakeControl combo(Kind::ComboBox);
    combo.withItems({QStringLiteral("Shareware"), QStringLiteral("Data Only"), QStringLiteral("data only")});
    const struct { const char *value; int selected; } cases[] = {
        {"shareware", 0}, {"DATA ONLY", 1}, {"Nope", -1}, {"", -1}, {" Shareware", -1},
    };
    for (const auto &c : cases) {
        combo.selected = 0;
        SetComboValue(combo, QString::fromUtf8(c.value));
        EXPECT_EQ(combo.selected, c.selected) << c.value;
        EXPECT_EQ(ComboValue(combo), c.selected < 0 ? QString() : combo.items[c.selected]) << c.value;
    }
}

TEST(ControlBinding, CheckBoxIsYOrN)
{
    const struct { const char *value; bool checked; } cases[] = {
        {"Y", true}, {"y", false}, {"N", false}, {"", false}, {"Yes", false},
    };
    FakeControl box(Kind::CheckBox);
    for (const auto &c : cases) {
        box.checked = !c.checked;
        SetCheckBoxValue(box, QString::fromUtf8(c.value));
        EXPECT_EQ(box.checked, c.checked) << c.value;
        EXPECT_EQ(CheckBoxValue(box), c.checked ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

TEST(ControlBinding, CheckListMatchesWholePartsOnly)
{
    FakeControl list(Kind::CheckList);
    list.withItems({QStringLiteral("WinVista"), QStringLiteral("WinVista x64"), QStringLiteral("Linux"),
                    QStringLiteral("Linux Gnome"), QStringLiteral("WinXP")});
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
        list.itemChecked.fill(true);
        SetCheckListValue(list, QString::fromUtf8(c.value));
        EXPECT_EQ(list.checkedIndexes(), c.checked) << c.value;
    }
}

TEST(ControlBinding, CheckListValueReadsBackExactlyForEverySelection)
{
    FakeControl list(Kind::CheckList);
    list.withItems({QStringLiteral("WinVista"), QStringLiteral("WinVista x64"), QStringLiteral("Linux"),
                    QStringLiteral("Linux Gnome"), QStringLiteral("Win7 x32")});
    for (int mask = 0; mask < 32; ++mask) {
        for (int i = 0; i < 5; ++i)
            list.itemChecked[i] = mask & (1 << i);
        const QList<int> before = list.checkedIndexes();
        const QString value = CheckListValue(list);
        SetCheckListValue(list, value);
        EXPECT_EQ(list.checkedIndexes(), before) << qPrintable(value);
    }
    list.itemChecked = {true, false, true, false, false};
    EXPECT_EQ(CheckListValue(list), QStringLiteral("WinVista,Linux"));
}

TEST(ControlBinding, RadioGroupSelectsCaptionIgnoringCase)
{
    FakeControl group(Kind::RadioGroup);
    group.withItems({QStringLiteral("Days"), QStringLiteral("Uses"), QStringLiteral("Either/Or")});
    const struct { const char *value; int selected; } cases[] = {
        {"uses", 1}, {"EITHER/OR", 2}, {"Never", -1}, {"", -1},
    };
    for (const auto &c : cases) {
        group.selected = 0;
        SetRadioGroupValue(group, QString::fromUtf8(c.value));
        EXPECT_EQ(group.selected, c.selected) << c.value;
        EXPECT_EQ(RadioGroupValue(group), c.selected < 0 ? QString() : group.items[c.selected]);
    }
}

TEST(ControlBinding, DatePickerGivesThreeFieldsUnlessItsBoxIsCleared)
{
    const struct { bool checkBox; bool checked; QDate date; DateFields fields; } cases[] = {
        {false, false, QDate(2024, 3, 5), {"03", "05", "2024"}},
        {true, true, QDate(2024, 12, 31), {"12", "31", "2024"}},
        {true, false, QDate(2024, 3, 5), {"", "", ""}},
        {false, false, QDate(987, 1, 9), {"01", "09", "0987"}},
    };
    for (const auto &c : cases) {
        FakeControl picker(Kind::DatePicker);
        picker.checkBox = c.checkBox;
        picker.checked = c.checked;
        picker.dateValue = c.date;
        const DateFields f = DatePickerValue(picker);
        EXPECT_EQ(QStringList({f.month, f.day, f.year}), QStringList({c.fields.month, c.fields.day, c.fields.year}))
            << qPrintable(c.date.toString(Qt::ISODate));
    }
}

TEST(ControlBinding, DatePickerShowsTodayUncheckedForAnInvalidDate)
{
    const QDate today(2030, 6, 15);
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
        FakeControl picker(Kind::DatePicker);
        picker.checkBox = true;
        picker.checked = !c.checked;
        SetDatePickerValue(picker, c.fields, today);
        EXPECT_EQ(picker.dateValue, c.date) << qPrintable(c.fields.month + "/" + c.fields.day + "/" + c.fields.year);
        EXPECT_EQ(picker.checked, c.checked) << qPrintable(c.fields.year);
    }
}

// ---- The document base applies the rules by Tag ---------------------------------

class BindingTest : public ::testing::Test
{
protected:
    void SetUp() override { doc = TXMLFile::Create<TestDocument>(); }
    std::unique_ptr<TestDocument> doc;
};

TEST_F(BindingTest, UnboundAndOtherControlsAreLeftAlone)
{
    doc->SetFieldValue(1, QStringLiteral("kept"));
    for (int tag : {0, -1}) {
        FakeControl edit(Kind::LineEdit, tag);
        edit.textValue = QStringLiteral("typed");
        doc->ReadControl(edit);
        doc->WriteControl(edit);
        EXPECT_EQ(edit.textValue, QStringLiteral("typed"));
    }
    FakeControl other(Kind::Other, 1);
    other.textValue = QStringLiteral("typed");
    doc->ReadControl(other);
    doc->WriteControl(other);
    EXPECT_EQ(other.textValue, QStringLiteral("typed"));
    EXPECT_EQ(doc->GetFieldValue(1), QStringLiteral("kept"));
}

TEST_F(BindingTest, DatePickerFillsTheFieldAtItsTagAndTheTwoAfter)
{
    FakeControl picker(Kind::DatePicker, 4);
    picker.dateValue = QDate(2009, 7, 4);
    doc->ReadControl(picker);
    EXPECT_EQ(doc->GetNodeText(QStringLiteral("Body/Date/Month")), QStringLiteral("07"));
    EXPECT_EQ(doc->GetNodeText(QStringLiteral("Body/Date/Day")), QStringLiteral("04"));
    EXPECT_EQ(doc->GetNodeText(QStringLiteral("Body/Date/Year")), QStringLiteral("2009"));

    FakeControl other(Kind::DatePicker, 4);
    other.checkBox = true;
    doc->WriteControl(other);
    EXPECT_EQ(other.dateValue, QDate(2009, 7, 4));
    EXPECT_TRUE(other.checked);

    other.checked = false;
    doc->ReadControl(other);
    EXPECT_EQ(doc->GetNodeText(QStringLiteral("Body/Date/Year")), QString());
    FakeControl third(Kind::DatePicker, 4);
    third.checkBox = true;
    third.checked = true;
    const DaySpan today;
    doc->WriteControl(third);
    EXPECT_TRUE(today.contains(third.dateValue)) << third.dateValue.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(third.checked);
}

TEST_F(BindingTest, ControlsAreVisitedDepthFirstInChildOrder)
{
    // Two controls showing field 1: the one visited last wins.
    FakeControl root;
    root.add(Kind::LineEdit, 1).textValue = QStringLiteral("outer first");
    FakeControl &group = root.add(Kind::Other);
    group.add(Kind::LineEdit, 1).textValue = QStringLiteral("inner");
    doc->ReadFromControls(root);
    EXPECT_EQ(doc->GetFieldValue(1), QStringLiteral("inner"));

    root.add(Kind::LineEdit, 1).textValue = QStringLiteral("outer last");
    doc->ReadFromControls(root);
    EXPECT_EQ(doc->GetFieldValue(1), QStringLiteral("outer last"));
}

TEST_F(BindingTest, ControlsRoundTripThroughAFile)
{
    auto fill = [](FakeControl &root) {
        root.add(Kind::LineEdit, 1);
        FakeControl &group = root.add(Kind::Other);
        group.add(Kind::ComboBox, 2).withItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        group.add(Kind::Memo, 3);
        group.add(Kind::DatePicker, 4).checkBox = true;
    };
    FakeControl window;
    fill(window);
    window.children[0]->textValue = QStringLiteral("Name & <Co>");
    FakeControl &group = *window.children[1];
    group.children[0]->selected = 1;
    group.children[1]->textValue = QStringLiteral("line 1\r\nline 2");
    group.children[2]->checked = true;
    group.children[2]->dateValue = QDate(2011, 11, 1);
    doc->ReadFromControls(window);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.xml"));
    doc->SaveToFile(file, QStringLiteral("UTF-8"));
    auto loaded = TXMLFile::CreateFromFile<TestDocument>(file);
    FakeControl shown;
    fill(shown);
    loaded->WriteToControls(shown);

    EXPECT_EQ(shown.children[0]->textValue, QStringLiteral("Name & <Co>"));
    const FakeControl &shownGroup = *shown.children[1];
    EXPECT_EQ(shownGroup.children[0]->selected, 1);
    EXPECT_EQ(shownGroup.children[1]->textValue, QStringLiteral("line 1\r\nline 2"));
    EXPECT_TRUE(shownGroup.children[2]->checked);
    EXPECT_EQ(shownGroup.children[2]->dateValue, QDate(2011, 11, 1));
}
