// The questions a command line answers are recognised by their message
// format: each placeholder stands for any text, the rest must match exactly.
#include "cli/clidialogs.h"

#include <gtest/gtest.h>

TEST(CliDialogsFormat, PlaceholdersStandForAnyTextTheRestMatchesExactly)
{
    const struct
    {
        const char *format;
        const char *text;
        bool matches;
    } cases[] = {
        {"Save changes to %1?", "Save changes to Orbit Notes?", true},
        {"Save changes to %1?", "Save changes to ?", true},
        {"Save changes to %1?", "Save changes to Orbit Notes", false},
        {"Save changes to %1?", "Please save changes to x?", false},
        {"No placeholder.", "No placeholder.", true},
        {"No placeholder.", "No placeholder. ", false},
        {"%1 errors in %2.", "3 errors in a.xml in b.", true},
        {"a%1b%2c", "abc", true},
        {"ab%1ba", "aba", false}, // the two ends may not share characters
        {"100% sure: %1", "100% sure: yes", true},
        {"100% sure: %1", "100 sure: yes", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CliDialogs::matchesFormat(QString::fromUtf8(c.format), QString::fromUtf8(c.text)), c.matches)
            << c.format << " / " << c.text;
}
