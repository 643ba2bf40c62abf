// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/vocabularies.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vocabularies;

namespace {

// The comparator answers strictly "less", so neighbours that differ only in case count as equal
// and pass in either order.
bool sortedIgnoringCase(const QStringList &list)
{
    return std::is_sorted(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

// Takes its own copy, because removeDuplicates edits the list it is called on. It returns the
// number of entries removed, and it compares with case, so two spellings of one entry do not count
// as duplicates here.
bool hasDuplicates(QStringList list)
{
    return list.removeDuplicates() != 0;
}

} // namespace

TEST(Vocabularies, ListsHaveTheirSizesEndsAndNoDuplicates)
{
    struct Case
    {
        const char *name;
        const QStringList &list;
        qsizetype count;
        QString first;
        QString last;
    };
    // The 163 currency entries include the empty one at the front, so 162 codes follow it.
    const Case cases[] = {
        {"ProgramTypes", ProgramTypes(), 6, "Shareware", "Data Only"},
        {"ReleaseStatuses", ReleaseStatuses(), 6, "Major Update", "Media Only"},
        {"InstallSupportKinds", InstallSupportKinds(), 4, "Install and Uninstall", "Uninstall Only"},
        {"ExpireBases", ExpireBases(), 3, "Days", "Either/Or"},
        {"CurrencyCodes", CurrencyCodes(), 163, "", "ZWD"},
        {"OperatingSystems", OperatingSystems(), 33, "Android", "Not Applicable"},
        {"Languages", Languages(), 11, "English", "Portuguese"},
        {"CategoryClasses", CategoryClasses(), 155, "Audio & Multimedia::Audio Encoders/Decoders",
         "Web Development::XML/CSS Tools"},
        {"SpecificCategories", SpecificCategories(), 11, "Audio", "Utilities"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A wrong size ends the test at once, because first() and last() must not be called on an
        // empty list. The lists after it then go unchecked.
        ASSERT_EQ(c.list.size(), c.count);
        EXPECT_EQ(c.list.first(), c.first);
        EXPECT_EQ(c.list.last(), c.last);
        EXPECT_FALSE(hasDuplicates(c.list));
    }
}

TEST(Vocabularies, OrdersAreTheStoredOnes)
{
    // The two sorted combo boxes hold lists already in case-insensitive order.
    EXPECT_TRUE(sortedIgnoringCase(CategoryClasses()));
    EXPECT_TRUE(sortedIgnoringCase(SpecificCategories()));

    // The currency list is not quite alphabetical: CZK stands before CUP.
    const QStringList &codes = CurrencyCodes();
    // A missing code gives -1. Without CZK the left side would be 0, and index 0 holds the empty
    // entry, so the check cannot pass by accident.
    EXPECT_EQ(codes.indexOf("CZK") + 1, codes.indexOf("CUP"));
    EXPECT_EQ(codes.at(1), "AED");
    EXPECT_EQ(codes.indexOf("USD"), 148);
    // Starts at 1 because entry 0 is the empty choice, which has no three letters.
    for (qsizetype i = 1; i < codes.size(); ++i)
        EXPECT_EQ(codes.at(i).size(), 3) << i;

    const QStringList &os = OperatingSystems();
    EXPECT_EQ(os.indexOf("WinVista") + 1, os.indexOf("WinVista x64"));
    EXPECT_EQ(os.indexOf("WinXP") + 1, os.indexOf("Other"));
    EXPECT_EQ(os.at(2), "Handheld/Mobile Other");

    // Fixed positions: an entry inserted or moved ahead of these fails here even if the list size
    // were adjusted.
    EXPECT_EQ(ProgramTypes().indexOf("Commercial"), 4);
    EXPECT_EQ(ReleaseStatuses().indexOf("Beta"), 3);
}

TEST(Vocabularies, CategoryClassesKeepColonsInsideSubcategories)
{
    const QStringList &classes = CategoryClasses();
    EXPECT_TRUE(classes.contains("Desktop::Screen Savers: Art"));
    EXPECT_TRUE(classes.contains("Development::Basic, VB, VB DotNet"));
    EXPECT_TRUE(classes.contains("Development::C / C++ / C#"));
    for (const QString &entry : classes) {
        // Exactly one "::" splits an entry into class and subcategory. The single colon in "Screen
        // Savers: Art" is part of the subcategory's text.
        EXPECT_EQ(entry.count("::"), 1) << qPrintable(entry);
        // "Miscellaneous" is the result when no rule matches, so each listed class has to be
        // covered by a rule.
        EXPECT_NE(SpecificCategoryOf(entry), "Miscellaneous") << qPrintable(entry);
    }
}

TEST(Vocabularies, SpecificCategoryFollowsTheFirstMatchingRule)
{
    // Order matters where rules overlap: "Desktop::Screen Savers: Art" must meet the screen saver
    // rule before the one that sends "Desktop::Icons" to Utilities. Matching ignores case, and
    // "Servers" without a subcategory matches no rule although "Servers::Web Servers" does. An
    // empty class stays empty and does not become Miscellaneous.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"Audio & Multimedia::Speech", "Audio"},
        {"Business::Other", "Business"},
        {"Web Development::HTML Tools", "Development Tools"},
        {"Development::Delphi", "Development Tools"},
        {"Education::Kids", "Education"},
        {"Games & Entertainment::Kids", "Games"},
        {"Graphic Apps::CAD", "Graphics"},
        {"Home & Hobby::Religion", "Home/Hobby"},
        {"Communications::Telephony", "Internet"},
        {"Network & Internet::Browsers", "Internet"},
        {"Servers::Web Servers", "Internet"},
        {"Desktop::Screen Savers: Art", "Screen Savers"},
        {"Desktop::Screen Savers: Nature", "Screen Savers"},
        {"Desktop::Icons", "Utilities"},
        {"Desktop::Themes & Wallpaper", "Utilities"},
        {"Security & Privacy::Other", "Utilities"},
        {"System Utilities::Printer", "Utilities"},
        {"system utilities::printer", "Utilities"},
        {"Hardware::Drivers", "Miscellaneous"},
        {"Servers", "Miscellaneous"},
    };
    for (const auto &[categoryClass, expected] : cases)
        EXPECT_EQ(SpecificCategoryOf(categoryClass), expected) << qPrintable(categoryClass);
}
