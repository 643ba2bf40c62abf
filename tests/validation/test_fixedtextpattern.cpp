// SPDX-License-Identifier: GPL-3.0-or-later
// Patterns that only choose among fixed texts are answered without the
// engine: the answers must be the engine's, for every such shipped pattern.
#include "core/codepage.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "validation/fixedtextpattern.h"
#include "validation/kepfieldvalidator.h"

#include <gtest/gtest.h>

// Must come before the include: pcre2.h uses it to map the generic function names to the 8-bit
// library, which treats each Windows-1252 byte as one character.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

/// What the validator's engine says, with the validator's options.
bool engineMatches(const QByteArray &pattern, const QByteArray &subject)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    // DOTALL lets a dot match line breaks and DOLLAR_ENDONLY keeps "$" from matching before a
    // final line feed. The two NEVER options stop a pattern from switching to Unicode, so bytes
    // above 0x7F stay single characters.
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()), PCRE2_SIZE(pattern.size()),
                                     PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP, &error,
                                     &offset, nullptr);
    EXPECT_NE(code, nullptr) << pattern.constData();
    // Room for one pair of offsets is enough, because only the verdict is used. If a pattern has
    // more groups than fit, pcre2_match returns 0, which is still a match; hence the test for rc
    // >= 0.
    pcre2_match_data *data = pcre2_match_data_create(1, nullptr);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.constData()), PCRE2_SIZE(subject.size()),
                               0, 0, data, nullptr);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    // Any other negative code is an engine error, such as a limit reached, and must not pass for
    // "no match".
    EXPECT_TRUE(rc >= 0 || rc == PCRE2_ERROR_NOMATCH) << rc;
    return rc >= 0;
}

/// Values near the texts of a pattern: each text, cut, lengthened, in
/// other case, with line breaks, and lists of them.
QList<QByteArray> subjectsNear(const QByteArray &pattern)
{
    // A fixed stock of words that is tried on every pattern, including texts that belong to other
    // fields.
    QList<QByteArray> words{"", ",", "x", "Other", "English", "USD", "Audio", "Audio & Multimedia::Speech"};
    QByteArray word;
    // Cuts the pattern at its special characters: "^(?:Red|A|Blue)?$" gives Red and Blue. Runs of
    // one character are dropped, and a run is stored only when a special character follows it, as
    // the closing "$" does.
    for (char c : pattern) { // the literal runs of the pattern
        if (QByteArrayView("^$()?:|*,").contains(c)) {
            if (word.size() > 1)
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    QList<QByteArray> subjects;
    for (const QByteArray &w : std::as_const(words)) {
        // The variants aim at the borders of a match: the added line breaks test the end anchor,
        // the shortened word tests prefixes, and the word joined to itself by a comma is right for
        // a list pattern but wrong for a single choice.
        subjects << w << w + "\n" << w + "\r\n" << w.toLower() << w.toUpper() << w.left(w.size() - 1) << w + " "
                 << " " + w << w + "," << w + "," + w << w + ",x" << "Audio & Multimedia::" + w;
    }
    subjects << "English,French" << "English, French" << "Linux,Linux Console" << "Win7 x32,Win7 x64,WinXP";
    return subjects;
}

QStringList shippedFieldNames()
{
    QStringList names = TXMLProgram::DescriptionNames();
    for (const FieldDef &f : TXMLCompany::Fields())
        names << QString::fromLatin1(f.name);
    for (const FieldDef &f : TXMLProgram::Fields())
        names << QString::fromLatin1(f.name);
    // Names without an entry may be included, since the caller skips those FindField does not
    // know.
    return names;
}

TEST(FixedTextPattern, AnswersAsTheEngineForEveryShippedChoicePattern)
{
    TKEPFieldValidator spec(QStringLiteral(VANTREL_SOURCE_DIR "/data/kep_spec.xml"));
    // Counts the patterns really compared. Without it the test would also pass if recognise()
    // declined every one of them.
    int recognised = 0;
    for (const QString &name : shippedFieldNames()) {
        const TKEPFieldValidator::Entry *entry = spec.FindField(name);
        if (!entry)
            continue;
        // Both matchers must get the code page bytes, not the Unicode text of the entry.
        const QByteArray pattern = CodePage::toWindows1252(entry->RegEx);
        const std::optional<FixedTextPattern> fixed = FixedTextPattern::recognise(pattern);
        if (!fixed)
            continue;
        ++recognised;
        // matches() returns an optional, and an empty one equals neither true nor false, so
        // declining one of these short subjects fails the comparison as well.
        for (const QByteArray &subject : subjectsNear(pattern))
            EXPECT_EQ(fixed->matches(subject), engineMatches(pattern, subject))
                << pattern.left(80).constData() << " on \"" << subject.constData() << '"';
    }
    EXPECT_GT(recognised, 0) << "the vocabulary lists are choice patterns";
}

// Each pattern is one step away from the accepted form: an anchor missing, "+" in place of "*", a
// semicolon as separator, a class, a count or an escape such as \d. In "(?:A|B)(?:,(?:A|C))*" the
// first and the repeated choice differ, so it is not a list over one set of texts.
TEST(FixedTextPattern, LeavesEveryOtherPatternToTheEngine)
{
    for (const char *pattern : {"^(?:A|B)?", "(?:A|B)?$", "^(?:A|B)+$", "^(?:A.B)?$", "^(?i:A|B)$", "^(?:A|B)?$|C",
                                "^(?:A)|(?:B)?$", "^(?:(?:A|B)(?:;(?:A|B))*)?$",
                                "^(?:(?:A|B)(?:,(?:A|C))*)?$", "^(?:[AB])?$",
                                "^(?:A{2})?$", "^(?:A\\d)?$", "^(?:A\\)?$", "(*UTF)^(?:A)?$", "^(?:(?:A|B)(?:,(?:A|B))+)?$"})
        EXPECT_FALSE(FixedTextPattern::recognise(pattern)) << pattern;
}

// The cases cover choices that cannot be decided by the first text that fits. With the entries
// "A,B" and "A", the value "A,A,B" must be read as "A" followed by "A,B". In "(?:A|AB)C|ABD" the
// value "ABC" needs the longer prefix after "A" has failed.
TEST(FixedTextPattern, AnswersSmallChoicesAsTheEngine)
{
    const struct
    {
        const char *pattern;
        QList<QByteArray> subjects;
    } cases[] = {
        {"^(?:A|B::(?:One|Two)|C)?$", {"", "A", "B::One", "B::Two", "B::", "B::Three", "C", "AC", "a"}},
        {"^(?:A|B::(?:One|Two)|C)$", {"", "A", "B::Two", "B::TwoC"}},
        {"^(?:(?:Red|Green|Green Blue)(?:,(?:Red|Green|Green Blue))*)?$",
         {"", "Red", "Red,Green", "Green Blue,Red", "Red,", ",Red", "Red,,Green", "Green Blu", "Red,Red"}},
        {"^(?:)?$", {"", "x"}},
        {"^(?:(?:A,B|A)(?:,(?:A,B|A))*)?$", {"A", "A,B", "A,B,A", "A,A,B", "B", "A,", "A,B,"}},
        {"^(?:(?:A|AB)C|ABD)$", {"AC", "ABC", "ABD", "AD", "ABCD"}},
        {"^(?:C\\+\\+ / C#|C\\.\\(x\\))?$", {"C++ / C#", "C / C#", "C\\+\\+ / C#", "C.(x)", "CC(x)"}},
        {"^(?:A\\|B)?$", {"A|B", "A", "B"}},
    };
    for (const auto &c : cases) {
        const std::optional<FixedTextPattern> fixed = FixedTextPattern::recognise(c.pattern);
        // Stops the test when the pattern is not recognised, because the loop below reads through
        // the optional.
        ASSERT_TRUE(fixed) << c.pattern;
        for (const QByteArray &subject : c.subjects)
            EXPECT_EQ(fixed->matches(subject), engineMatches(c.pattern, subject)) << c.pattern << " on " << subject.constData();
    }
}

TEST(FixedTextPattern, LeavesLongValuesToTheEngine)
{
    const std::optional<FixedTextPattern> fixed = FixedTextPattern::recognise("^(?:(?:A|B)(?:,(?:A|B))*)?$");
    ASSERT_TRUE(fixed);
    // Grows by two bytes from a length of 1 and so ends at 4001. The value does fit the pattern;
    // the empty answer means "undecided", not "no match".
    QByteArray list = "A";
    while (list.size() < 4000)
        list += ",B";
    EXPECT_FALSE(fixed->matches(list).has_value());
}

} // namespace
