// The spell-checking engine: word splitting with the options, the checker
// on small fixture dictionaries, the user's files, the CLI's report lines.
#include "core/vantrelerror.h"
#include "spelling/dictionarycatalog.h"
#include "spelling/spellchecker.h"
#include "spelling/spellingreport.h"
#include "spelling/spelloptions.h"
#include "spelling/wordscanner.h"
#include "asnobody.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Exercises spell checking from the scanner upwards: splitting text into words, finding issues and
// suggestions, choosing a dictionary, keeping files per login, and writing report lines. The
// checker tests build their SpellChecker on fixture dictionaries and a temporary settings folder.
// A second checker made on the same folder stands for the next session, so what it knows of the
// first one's work must have come from disk. Option changes reach a living checker through
// setOptions().
QT_BEGIN_NAMESPACE
// Lists read as text in a failure.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '"' << list.join(QStringLiteral("|")).toStdString() << '"';
}
// GoogleTest finds PrintTo() through the namespace of the argument's type, so these overloads have
// to stand in Qt's namespace, which may or may not be the global one.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The macro has to expand to a string literal, as the compiler joins it with the folder name.
const QString FixtureDictionaries = QStringLiteral(VANTREL_TEST_DATA_DIR "/dictionaries");

// Collects the words by asking again from the end of the last one until the scanner finds none.
// The loop ends only if each word found lies beyond pos; an empty word at pos would repeat for
// ever.
QStringList wordsOf(const QString &text, const SpellOptions &options)
{
    const WordScanner scanner(options);
    QStringList words;
    int pos = 0;
    while (const std::optional<TextRange> word = scanner.nextWord(text, pos)) {
        words.append(text.mid(word->start, word->length));
        pos = word->end();
    }
    return words;
}

// The flags are given by position, so a case that sets a later one must spell out those before it:
// {text, words, false, true} switches on digits alone. The defaults equal those of SpellOptions.
struct ScanCase
{
    const char *text;
    const char *words; // joined by "|"
    bool checkCapitals = false;
    bool checkDigits = false;
    bool ignoreAddresses = true;
};

void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.text;
}

class WordScannerTest : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(WordScannerTest, FindsTheWordsTheOptionsLetThrough)
{
    const ScanCase &c = GetParam();
    SpellOptions options;
    options.checkCapitals = c.checkCapitals;
    options.checkDigits = c.checkDigits;
    options.ignoreAddresses = c.ignoreAddresses;
    // Splitting an empty string gives a list with one empty entry, so a case without words needs
    // the empty list instead.
    const QString expected = QString::fromUtf8(c.words);
    EXPECT_EQ(wordsOf(QString::fromUtf8(c.text), options),
              expected.isEmpty() ? QStringList() : expected.split(u'|'))
        << c.text;
}

// The same text recurs under different options to show what each one admits. "x64" needs only
// checkDigits, whereas "MP3" counts as capitals as well and needs both. A single capital such as
// "I" is not held back. Apostrophes stay inside a word but are dropped at its edges, so 'n' gives
// n.
INSTANTIATE_TEST_SUITE_P(Cases, WordScannerTest, ::testing::Values(
    ScanCase{"Don't stop, well-known café!", "Don't|stop|well|known|café"},
    ScanCase{"rock 'n' roll’s end", "rock|n|roll’s|end"},
    ScanCase{"Version 3.1 has 42 fixes", "Version|has|fixes"},
    ScanCase{"MP3 and x64 builds", "and|builds"},
    ScanCase{"MP3 and x64 builds", "and|x64|builds", false, true},
    ScanCase{"MP3 and x64 builds", "MP3|and|x64|builds", true, true},
    ScanCase{"An XML file I wrote", "An|file|I|wrote"},
    ScanCase{"An XML file I wrote", "An|XML|file|I|wrote", true},
    ScanCase{"See https://exampel.com/pagge, www.exampel.org or (mail@exampel.net).", "See|or"},
    ScanCase{"Put it in /usr/shre/fiel or ~/Documnets", "Put|it|in|or"},
    ScanCase{"See www.exampel.org now", "See|www|exampel|org|now", false, false, false},
    ScanCase{"", ""},
    ScanCase{" -- 123 ... ", ""}));

struct CheckerFixture : ::testing::Test
{
    QTemporaryDir settings;
    SpellOptions options;

    // Uses the options as they stand at the time of the call. The login selects the user's files,
    // so calling again with the same login opens the same words and corrections, and another login
    // gets its own.
    std::unique_ptr<SpellChecker> makeChecker(const QString &login = QStringLiteral("alice"))
    {
        return std::make_unique<SpellChecker>(options, DictionaryCatalog({FixtureDictionaries}),
                                              SpellUserFiles(settings.path(), login));
    }

    // Turns issues into the text their ranges cover, with a prefix for repeats, so one list
    // comparison checks kind, range and order together.
    static QStringList issueTexts(SpellChecker &checker, const QString &text, const QString &dictionary = "en_US")
    {
        QStringList found;
        for (const SpellIssue &issue : checker.issues(text, dictionary))
            found.append((issue.kind == SpellIssue::Kind::Repeated ? QStringLiteral("repeated:") : QString())
                         + text.mid(issue.range.start, issue.range.length));
        return found;
    }
};

TEST_F(CheckerFixture, FindsUnknownAndRepeatedWordsWithTheirRanges)
{
    auto checker = makeChecker();
    // A repeat's range starts at the white space before the second word, hence the blank in
    // "repeated: the". Deleting that range leaves "over the lazy" with single spacing.
    EXPECT_EQ(issueTexts(*checker, QStringLiteral("The quikc brown fox jumps over the the lazy dogs.")),
              (QStringList{"quikc", "repeated: the"}));
    // A repeat needs nothing but white space between the two.
    EXPECT_EQ(issueTexts(*checker, QStringLiteral("the, the well-well")), QStringList());
    // Repeats are found regardless of case and across a line break. The range starts at 3 and is 5
    // long: both line end characters and the second word.
    EXPECT_EQ(issueTexts(*checker, QStringLiteral("The\r\nthe")), QStringList{"repeated:\r\nthe"});

    options.repeatedWords = false;
    checker->setOptions(options);
    EXPECT_EQ(issueTexts(*checker, QStringLiteral("the the")), QStringList());
}

TEST_F(CheckerFixture, AbbreviationsAreTriedWithTheirPeriodWhenTheOptionSaysSo)
{
    auto checker = makeChecker();
    // "etc." passes because it is looked up together with its period, while the last "etc" has
    // none and is reported. The fixture dictionary does not know "and", so it shows up in both
    // runs.
    EXPECT_EQ(issueTexts(*checker, QStringLiteral("dogs etc. and etc")), (QStringList{"and", "etc"}));
    options.abbreviations = false;
    checker->setOptions(options);
    EXPECT_EQ(issueTexts(*checker, QStringLiteral("dogs etc. and etc")), (QStringList{"etc", "and", "etc"}));
}

TEST_F(CheckerFixture, SuggestsTheTaughtCorrectionFirstAndKeepsItForTheNextSession)
{
    auto checker = makeChecker();
    // value(0) yields an empty string when there are no suggestions, so the comparison fails
    // cleanly instead of reading past the list.
    EXPECT_EQ(checker->suggestions(QStringLiteral("quikc"), "en_US").value(0), QStringLiteral("quick"));
    checker->learnCorrection(QStringLiteral("quikc"), QStringLiteral("quack"));
    EXPECT_EQ(checker->suggestions(QStringLiteral("quikc"), "en_US").first(), QStringLiteral("quack"));

    auto next = makeChecker();
    // Only the corrections file links the two checkers, so this shows that teaching a correction
    // saves it.
    EXPECT_EQ(next->correctionFor(QStringLiteral("quikc")), QStringLiteral("quack"));
    // The file holds one correction per line, the wrong word and the right one parted by a tab.
    EXPECT_EQ(readFile(settings.filePath("alice_sp.adl")), QByteArray("quikc\tquack\n"));
}

TEST_F(CheckerFixture, AddedWordsPassInEveryDictionaryAndInTheNextSession)
{
    auto checker = makeChecker();
    // An added word has to reach dictionaries that are already in memory, not just those loaded
    // afterwards.
    checker->requireDictionary(QStringLiteral("fr_FR")); // loaded before the word is added
    checker->addToDictionary(QStringLiteral("Vantrel"));
    EXPECT_TRUE(checker->isKnown(QStringLiteral("Vantrel"), "en_US"));
    EXPECT_TRUE(checker->isKnown(QStringLiteral("Vantrel"), "fr_FR"));
    EXPECT_EQ(readFile(settings.filePath("alice.adu")), QByteArray("Vantrel\n"));

    EXPECT_TRUE(makeChecker()->isKnown(QStringLiteral("Vantrel"), "en_US"));
    // Another login has a dictionary of its own.
    EXPECT_FALSE(makeChecker(QStringLiteral("bob"))->isKnown(QStringLiteral("Vantrel"), "en_US"));
}

TEST_F(CheckerFixture, IgnoredWordsPassForTheSessionOnly)
{
    auto checker = makeChecker();
    checker->ignoreAll(QStringLiteral("quikc"));
    EXPECT_EQ(issueTexts(*checker, QStringLiteral("quikc fox quikc")), QStringList());
    // The ignored words live in the checker alone, so a new one on the same settings folder
    // reports the word again.
    EXPECT_EQ(issueTexts(*makeChecker(), QStringLiteral("quikc")), QStringList{"quikc"});
}

TEST_F(CheckerFixture, AnUnwritableUserDictionaryIsReportedAndAddsNothing)
{
    auto checker = makeChecker();
    // Without write permission on the folder, the user dictionary, which does not exist yet,
    // cannot be created.
    ASSERT_EQ(chmod(QFile::encodeName(settings.path()).constData(), 0500), 0);
    {
        // The guard ends with this block, so the permissions below are restored with the original
        // rights.
        const AsNobody nobody;
        ASSERT_TRUE(nobody.ok());
        try {
            checker->addToDictionary(QStringLiteral("Vantrel"));
            ADD_FAILURE() << "no error";
        } catch (const VantrelError &error) {
            EXPECT_TRUE(error.message().contains(settings.filePath("alice.adu"))) << qPrintable(error.message());
        }
    }
    // The folder must be writable again before QTemporaryDir can remove what is in it.
    chmod(QFile::encodeName(settings.path()).constData(), 0700);
    // A word that could not be saved must not pass in memory either, or it would be accepted now
    // and reported in the next session.
    EXPECT_FALSE(checker->isKnown(QStringLiteral("Vantrel"), "en_US"));
}

TEST_F(CheckerFixture, AMissingDictionarySaysWhichAndHowToInstallIt)
{
    auto checker = makeChecker();
    try {
        checker->issues(QStringLiteral("text"), QStringLiteral("de_DE"));
        ADD_FAILURE() << "no error";
    } catch (const VantrelError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("\"de_DE\""))) << qPrintable(error.message());
        // The package name is derived from the dictionary name: de_DE becomes de-de, in lower case
        // and with a hyphen.
        EXPECT_TRUE(error.message().contains(QStringLiteral("apt-get install hunspell-de-de")))
            << qPrintable(error.message());
    }
}

TEST_F(CheckerFixture, DescriptionLanguagesUseTheirOwnDictionaryWhenOneIsInstalled)
{
    auto checker = makeChecker();
    // Takes a language name, not a dictionary name. An empty name, a language without an installed
    // dictionary and an unknown language all fall back to the main dictionary, so no caller has to
    // handle a missing one.
    EXPECT_EQ(checker->dictionaryFor(QString()), QStringLiteral("en_US"));
    EXPECT_EQ(checker->dictionaryFor(QStringLiteral("French")), QStringLiteral("fr_FR"));
    EXPECT_EQ(checker->dictionaryFor(QStringLiteral("German")), QStringLiteral("en_US")); // none installed
    EXPECT_EQ(checker->dictionaryFor(QStringLiteral("NoSuchLanguage")), QStringLiteral("en_US"));
    EXPECT_EQ(issueTexts(*checker, QStringLiteral("Le renard brun saute"), checker->dictionaryFor("French")),
              QStringList());

    // This option outranks the language: French now gets the main dictionary although its own is
    // installed.
    options.mainDictionaryOnly = true;
    checker->setOptions(options);
    EXPECT_EQ(checker->dictionaryFor(QStringLiteral("French")), QStringLiteral("en_US"));
}

TEST(DictionaryCatalogTest, AnEarlierFolderHidesTheSameNameAndHalfDictionariesAreLeftOut)
{
    QTemporaryDir user;
    // These files share a name with a fixture dictionary. As the user's folder comes first in the
    // list, they must win.
    writeFile(user.filePath("fr_FR.aff"), "SET UTF-8\n");
    writeFile(user.filePath("fr_FR.dic"), "1\nbonjour\n");
    writeFile(user.filePath("xx_XX.dic"), "1\nword\n"); // no .aff beside it
    const DictionaryCatalog catalog({user.path(), FixtureDictionaries});
    QStringList names;
    for (const DictionaryInfo &info : catalog.available())
        names.append(info.name);
    // The expected order goes by name, not by folder: en_US comes first although it is found only
    // in the second folder.
    EXPECT_EQ(names, (QStringList{"en_US", "fr_FR"}));
    EXPECT_EQ(catalog.find("fr_FR")->dicFile, user.filePath("fr_FR.dic"));
    // Names are matched against the catalog and not used as paths, so a name that climbs out of
    // the folder finds nothing.
    EXPECT_FALSE(catalog.find("../fr_FR").has_value());
    EXPECT_EQ(DictionaryCatalog::displayName("en_US"), QStringLiteral("English (United States)"));
}

TEST(SpellUserFilesTest, FileNamesComeFromASafeFormOfTheLoginName)
{
    // Characters other than ASCII letters, digits, dot, hyphen and underscore each become one
    // underscore: in "Zoë Ünal" the ë, the blank and the Ü give three in a row. A name of dots
    // alone or an empty one would not make a usable file name, so "user" is put in.
    const struct
    {
        const char *login;
        const char *safe;
    } cases[] = {{"alice", "alice"}, {"j.doe-2_x", "j.doe-2_x"}, {"../../etc/x", ".._.._etc_x"},
                 {"..", "user__"}, {"", "user"}, {"Zoë Ünal", "Zo___nal"}};
    for (const auto &c : cases)
        EXPECT_EQ(SpellUserFiles::safeFileName(QString::fromUtf8(c.login)), QString::fromUtf8(c.safe)) << c.login;

    // With the slash replaced, the login can no longer lead out of the settings folder. The
    // configuration file has no login in its name because all logins share it.
    const SpellUserFiles files(QStringLiteral("/s"), QStringLiteral("../x"));
    EXPECT_EQ(files.userDictionaryFile(), QStringLiteral("/s/.._x.adu"));
    EXPECT_EQ(files.correctionsFile(), QStringLiteral("/s/.._x_sp.adl"));
    EXPECT_EQ(files.configFile(), QStringLiteral("/s/Spell.cfg"));
}

TEST(SpellUserFilesTest, OptionsAreKeptPerLoginWithTheirDefaults)
{
    QTemporaryDir folder;
    const SpellUserFiles alice(folder.path(), QStringLiteral("alice"));
    const SpellOptions defaults;
    // Nothing has been written yet, so reading a missing file must give the defaults and not fail.
    EXPECT_EQ(alice.readOptions(), defaults);
    EXPECT_TRUE(defaults.spellAsYouType && defaults.correctAsYouType && defaults.ignoreAddresses
                && defaults.abbreviations && defaults.repeatedWords);
    EXPECT_FALSE(defaults.checkCapitals || defaults.checkDigits || defaults.mainDictionaryOnly);

    // Changes one flag from off to on, one from on to off, and a text, so a value that is not
    // stored shows up as its default.
    SpellOptions changed;
    changed.checkDigits = true;
    changed.spellAsYouType = false;
    changed.mainDictionary = QStringLiteral("fr_FR");
    alice.writeOptions(changed);
    alice.writeDialogPosition({120, 80});
    alice.writeOptions(changed); // keeps the dialog's place
    EXPECT_EQ(alice.readOptions(), changed);
    EXPECT_EQ(alice.readDialogPosition(), QPoint(120, 80));
    // The shared file exists by now, but a login without a section in it still gets the defaults.
    EXPECT_EQ(SpellUserFiles(folder.path(), QStringLiteral("bob")).readOptions(), defaults);
    EXPECT_TRUE(readFile(folder.filePath("Spell.cfg")).contains("[alice]"));
}

TEST_F(CheckerFixture, TheReportHasOneLinePerUnknownWordOfEachFieldInFieldOrder)
{
    auto checker = makeChecker();
    // Each entry holds the field name, its text and its language; an empty language means the main
    // dictionary. The French field adds no line because its words are known there. In the second
    // field "dgo" occurs twice but is listed once, and the repeated "the" is no unknown word, so
    // three lines remain.
    const QStringList lines = SpellingReport::unknownWordLines(
        *checker, {{"Program_Name", "Quikc fox", ""},
                   {"Char_Desc_45", "The fox the the dgo, the dgo", ""},
                   {"FrenchxChar_Desc_45", "Le renard brun", "French"},
                   {"Keywords", "zzzzqqq", ""}});
    // Stops the test on a wrong count, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 3) << qPrintable(lines.join('\n'));
    // The suggestion takes on the capital of the misspelt word.
    EXPECT_TRUE(lines[0].startsWith("Program_Name: Quikc (Quick")) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].startsWith("Char_Desc_45: dgo (")) << qPrintable(lines[1]);
    EXPECT_TRUE(lines[1].contains("dog")) << qPrintable(lines[1]);
    // A word without suggestions keeps its empty parentheses, so the lines share one form.
    EXPECT_EQ(lines[2], QStringLiteral("Keywords: zzzzqqq ()"));
}

} // namespace
