// The rules of the window that need no window: file-name stems, the
// language list, recent lists and the character counter.
#include "app/mainwindow/recentmenus.h"
#include "commands/documentcommands.h"
#include "documents/languagelist.h"
#include "editor/recentfiles.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

// Letters are lowercased, a blank becomes an underscore, "+" becomes "p", and other punctuation is
// dropped without leaving a gap: "Super Edit+ 2" gives "super_editp_2".
TEST(FileNameStem, FollowsTheCharacterRules)
{
    const struct
    {
        const char *name;
        // Both columns are UTF-8 bytes. A hex escape takes in every hex digit after it, so a
        // letter from a to f directly behind one needs a split literal.
        const char *stem;
    } cases[] = {
        {"Acme Tools, Inc.", "acme_tools_inc"},
        {"Super Edit+ 2", "super_editp_2"},
        {"C++ Tool", "cpp_tool"},
        {"a-b!c@d#e$f%g^h&i*j(k)l=m|n\\o{p}q[r]s\"t?u/v<w>x,y.z`A:B'C;D", "abcdefghijklmnopqrstuvwxyzabcd"},
        {"\xe6\x97\xa5\xe6\x9c\xac", ""},   // characters the code page lacks become "?", which goes
        {"Caf\xc3\xa9 Cr\xc3\xa8me", "caf\xc3\xa9_cr\xc3\xa8me"}, // the code page holds these
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentCommands::FileNameStem(QString::fromUtf8(c.name)), QString::fromUtf8(c.stem)) << c.name;
}

TEST(LanguageList, ReadsSortsAndPutsEnglishFirst)
{
    // English is put in front even if the input lacks it, and the line end after the last entry
    // adds no empty one. The next case holds its own "English", which stays as a second entry,
    // sorted without regard to case after "C".
    EXPECT_EQ(LanguageList::fromBytes("Spanish\nFrench\n"), QStringList({"English", "French", "Spanish"}));
    // Every line end counts, lines stay as they are, an empty line is an entry.
    EXPECT_EQ(LanguageList::fromBytes("b\r\na \rC\n\nEnglish"), QStringList({"English", "", "a ", "b", "C", "English"}));
    EXPECT_EQ(LanguageList::fromBytes(""), QStringList({"English"}));
}

TEST(LanguageList, KeysAndTabNames)
{
    const struct
    {
        const char *entry;
        // Each character other than an ASCII letter or digit turns into one underscore before
        // "_Menu" is appended, so the two-byte "\xc3\xaa" yields just one.
        const char *key;
        // The part of the key before its first underscore, so "Chinese_Traditional_Menu" gives
        // "Chinese" and a key that starts with an underscore gives an empty name.
        const char *tab;
        // A leading digit makes a key invalid; a leading underscore does not.
        bool valid;
    } cases[] = {
        {"French", "French_Menu", "French", true},
        {"ChineseSimplified", "ChineseSimplified_Menu", "ChineseSimplified", true},
        {"Chinese Traditional", "Chinese_Traditional_Menu", "Chinese", true},
        {"Portugu\xc3\xaas (BR)", "Portugu_s__BR__Menu", "Portugu", true},
        {"(Other)", "_Other__Menu", "", true},
        {"3 Letters", "3_Letters_Menu", "3", false},
        {"", "_Menu", "", true},
    };
    for (const auto &c : cases) {
        const QString key = LanguageList::languageKey(QString::fromUtf8(c.entry));
        EXPECT_EQ(key, QString::fromUtf8(c.key)) << c.entry;
        EXPECT_EQ(LanguageList::tabName(key), QString::fromUtf8(c.tab)) << c.entry;
        EXPECT_EQ(LanguageList::isValidKey(key), c.valid) << c.entry;
    }
}

TEST(LanguageList, CounterCountsLineBreaksTwiceAndBlankSeparatedWords)
{
    EXPECT_EQ(LanguageList::counterText(QStringLiteral("Abc Defgh"), 40), QStringLiteral("9/40 Character(s), 2 Word(s)"));
    // A line break is CR LF (two characters) and separates no words.
    EXPECT_EQ(LanguageList::counterText(QStringLiteral("one\ntwo"), 250), QStringLiteral("8/250 Character(s), 1 Word(s)"));
    // Only blanks separate words, and a run of them counts once: "a\tb" is one word and "c" the
    // other, while all ten characters count.
    EXPECT_EQ(LanguageList::counterText(QStringLiteral("  a\tb   c "), 45), QStringLiteral("10/45 Character(s), 2 Word(s)"));
    EXPECT_EQ(LanguageList::counterText(QString(), 80), QStringLiteral("0/80 Character(s), 0 Word(s)"));
}

TEST(RecentFileList, KeepsFiveMostRecentAndMovesCaseInsensitively)
{
    RecentFileList list;
    // The sixth add pushes out f1, the oldest.
    for (int i = 1; i <= 6; ++i)
        list.add(QStringLiteral("/d/f%1.cml").arg(i));
    EXPECT_EQ(list.entries(), QStringList({"/d/f6.cml", "/d/f5.cml", "/d/f4.cml", "/d/f3.cml", "/d/f2.cml"}));

    list.add(QStringLiteral("/D/F3.CML")); // the entry moves; its spelling stays
    EXPECT_EQ(list.entries(), QStringList({"/d/f3.cml", "/d/f6.cml", "/d/f5.cml", "/d/f4.cml", "/d/f2.cml"}));

    // A stored list longer than five is taken as it is.
    list.assign({"a", "b", "c", "d", "e", "f", "g"});
    EXPECT_EQ(list.entries().size(), 7);
}

TEST(RecentFileList, MenuCaptionsNumberAndKeepAmpersands)
{
    // Font metrics need a running QGuiApplication, so this test depends on one even without a
    // window.
    const QFontMetrics metrics{QFont()};
    // The index starts at 0 but the caption at 1. The doubled ampersand makes Qt show it literally
    // instead of taking "D" as the access key.
    EXPECT_EQ(RecentMenus::menuCaption(0, QStringLiteral("/a/R&D.cml"), metrics), QStringLiteral("&1 /a/R&&D.cml"));
    // Position 8 is the last with a digit; letters follow from 9.
    EXPECT_EQ(RecentFileList::accelerator(8), QStringLiteral("9"));
    EXPECT_EQ(RecentFileList::accelerator(9), QStringLiteral("A"));
    const QString longPath = QStringLiteral("/home/someone/Documents/Vantrel/") + QString(200, u'x') + QStringLiteral(".cml");
    const QString caption = RecentMenus::menuCaption(0, longPath, metrics);
    // The cut depends on the font, so only the ellipsis (U+2026) and the surviving file ending are
    // checked.
    EXPECT_TRUE(caption.contains(QChar(0x2026))) << qPrintable(caption);
    EXPECT_TRUE(caption.endsWith(QStringLiteral(".cml")));
}
