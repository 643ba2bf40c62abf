/*
 * Small specification files are written to temporary folders and loaded into a TKEPFieldValidator,
 * then values are put to it and both its verdict and the explanation it hands back are checked.
 * ScriptedDialogs stands in for message boxes: expected boxes are queued on it before the calls
 * that raise them, and a box nobody queued fails the test. Loading errors are checked as
 * exceptions, except that a missing file leads to an information box and no validator. The last
 * tests need no specification: they check the list that collects errors and the rules that compare
 * several fields with one another.
 */
#include "specfile.h"
#include "scripteddialogs.h"

#include "core/vantrelerror.h"
#include "validation/consistency.h"
#include "validation/kepfieldvalidator.h"
#include "validation/validateerrlist.h"

#include <QDir>

#include <gtest/gtest.h>

// Readable failure output for Qt strings (found by argument-dependent lookup).
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// ---- Matching rules --------------------------------------------------------

struct MatchCase
{
    // Handed to SCOPED_TRACE, so a failing row is reported with its reason and not just its
    // position.
    const char *what;
    // Written as a regular expression, before the XML escaping that SpecFile adds.
    QString pattern;
    // Unicode text; characters outside Windows-1252 are allowed, because the conversion is part of
    // what is tested.
    QString value;
    // The verdict expected from ValidateField, which also returns true for fields no entry
    // governs.
    bool passes;
};

// Pattern and value are both compared as Windows-1252 bytes. For example, a Chinese character has
// no byte there and turns into a question mark, so the value "ca" plus that character matches a
// pattern asking for a literal "?".
TEST(FieldValidator, PatternIsSearchedInTheCodePageValue)
{
    // Several rows depend on matching options and not on the pattern text. By default "$" would
    // also match before a final line feed, so "abc\n" would pass "^abc$"; here it must fail.
    // Likewise a plain dot would stop at the line feed, and "^first.*last$" could not span three
    // lines.
    const MatchCase cases[] = {
        {"unanchored: a digit anywhere", "[0-9]", "abc1", true},
        {"unanchored: no digit at all", "[0-9]", "abc", false},
        {"letters are compared with case", "^abc$", "ABC", false},
        {"dot crosses line breaks, anchors at the ends", "^first.*last$", "first\r\nmiddle\r\nlast", true},
        {"^ and $ never match at inner line breaks", "^middle$", "first\r\nmiddle\r\nlast", false},
        {"$ does not match before a final line feed", "^abc$", "abc\n", false},
        {"empty value against optional parts", "^(?:[0-9]+)?$", "", true},
        {"empty value against a required part", "^[0-9]+$", "", false},
        {"Perl classes and counted repetition", "^\\w+\\s\\d{2}$", "word 42", true},
        {"alternation and groups", "^(?:Days|Uses|Either/Or)$", "Either/Or", true},
        {"a character outside the code page becomes ?", "^ca\\?$", QStringLiteral("ca\u4E2D"), true},
        {"the euro sign is byte 0x80 of Windows-1252", "^\\x80$", QStringLiteral("\u20AC"), true},
        {"a non-ASCII pattern meets the same code page", QStringLiteral("^caf\u00E9$"), QStringLiteral("caf\u00E9"), true},
    };
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own folder and a file with a single entry, so no row can be decided by
        // the pattern of another. The texts are escaped on writing, so the parser gives the
        // pattern back unchanged.
        SpecFile spec({{QStringLiteral("Field"), c.pattern, QStringLiteral("Explained")}});
        TKEPFieldValidator validator(spec.path());
        ScriptedDialogs dialogs; // any box would fail the test

        // The explanation comes back through this argument whether or not the value passes, which
        // is why it is compared for passing rows too.
        QString documentation;
        EXPECT_EQ(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("Field"), c.value, documentation),
                  c.passes);
        EXPECT_EQ(documentation, QStringLiteral("Explained"));
    }
}

// ---- Entries and lookup ----------------------------------------------------

TEST(FieldValidator, FirstEntryOfAnExactNameGoverns)
{
    // Raw XML is needed here because the entry constructor writes all three child elements for
    // each field and could produce neither the missing explanation nor the comment and the unknown
    // element between entries.
    SpecFile spec(QByteArray(
        "<Spec><Fields>"
        "<Field><Name>Program_Name</Name><RegEx>^first$</RegEx><RegExDocumentation>Line one\nline two</RegExDocumentation></Field>"
        "<Field><Name>Program_Name</Name><RegEx>^second$</RegEx><RegExDocumentation>Second</RegExDocumentation></Field>"
        "<Field><Name>program_version</Name><RegEx>^never$</RegEx><RegExDocumentation>Lower</RegExDocumentation></Field>"
        "<Field><Name>No_Documentation</Name><RegEx>^x$</RegEx></Field>"
        "<!-- a comment between entries --><Unread>text</Unread>"
        "</Fields></Spec>"));
    TKEPFieldValidator validator(spec.path());
    ScriptedDialogs dialogs;
    // A text that is in none of the entries, so the first call has to overwrite it.
    QString doc = QStringLiteral("stale");

    EXPECT_TRUE(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("Program_Name"), QStringLiteral("first"), doc));
    // The file holds a single line feed between the two lines; the explanation comes back with a
    // carriage return and line feed.
    EXPECT_EQ(doc, QStringLiteral("Line one\r\nline two"));
    // "second" would satisfy the second Program_Name entry. Its refusal, with the first entry's
    // explanation, shows that later duplicates are neither tried as a fallback nor merged.
    EXPECT_FALSE(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("Program_Name"), QStringLiteral("second"), doc));
    EXPECT_EQ(doc, QStringLiteral("Line one\r\nline two"));

    // The section is informational only.
    EXPECT_TRUE(validator.ValidateField(QStringLiteral("Company_Info"), QStringLiteral("Program_Name"), QStringLiteral("first"), doc));

    // Names differing in letter case govern nothing.
    EXPECT_TRUE(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("Program_Version"), QStringLiteral("1.0"), doc));
    // The previous call left an explanation in doc. A field without an entry passes and clears it,
    // so a caller does not see the text of another field.
    EXPECT_EQ(doc, QString());
    EXPECT_EQ(validator.FindField(QStringLiteral("program_name")), nullptr);

    // An entry without an explanation still applies its pattern: "y" fails "^x$", and the
    // explanation is empty.
    EXPECT_FALSE(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("No_Documentation"), QStringLiteral("y"), doc));
    EXPECT_EQ(doc, QString());

    const TKEPFieldValidator::Entry *entry = validator.FindField(QStringLiteral("Program_Name"));
    // Stops the test on null, because the next line reads through the pointer.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->RegEx, QStringLiteral("^first$"));
}

// Entries count only inside the Fields element. If the one under Other were read, "value" would
// fail "^never$" and the count would be 1.
TEST(FieldValidator, WithoutFieldsElementEveryFieldPasses)
{
    SpecFile spec(QByteArray("<Spec><Other><Field><Name>A</Name><RegEx>^never$</RegEx></Field></Other></Spec>"));
    TKEPFieldValidator validator(spec.path());
    QString doc;
    EXPECT_TRUE(validator.ValidateField(QStringLiteral("Company_Info"), QStringLiteral("A"), QStringLiteral("value"), doc));
    EXPECT_EQ(validator.EntryCount(), 0);
}

// ---- Broken patterns and broken files -------------------------------------

TEST(FieldValidator, BrokenOrEmptyPatternShowsTheBoxEachTimeAndPasses)
{
    // "([0-9]" opens a group that it does not close, so it cannot compile. An empty pattern would
    // be valid for a regular expression engine, yet it is expected to be reported as an error as
    // well.
    SpecFile spec({{QStringLiteral("Broken"), QStringLiteral("([0-9]"), QStringLiteral("Digits")},
                   {QStringLiteral("Empty"), QString(), QStringLiteral("Nothing")}});
    TKEPFieldValidator validator(spec.path());
    // The boxes are queued in the order of the calls below. A plain text is met by a message that
    // begins with it, which leaves room for the engine's wording; exactly() demands the whole
    // text. The "%2" in the value matters because a message built by successive arg() calls would
    // replace it with the next argument.
    ScriptedDialogs dialogs;
    // The value is shown as typed, even when it looks like a placeholder.
    dialogs.expectError(QStringLiteral("RegEx Error.\r\rName: Broken\rValue: 50%2\rRegEx: ([0-9]\rError: "))
        .expectError(QStringLiteral("RegEx Error.\r\rName: Broken\rValue: 50%2\rRegEx: ([0-9]\rError: "))
        .expectError(ScriptedDialogs::exactly(
            QStringLiteral("RegEx Error.\r\rName: Empty\rValue: abc\rRegEx: \rError: The pattern is empty.")));

    QString doc;
    // The same call is made twice on purpose: a broken pattern is reported for each value, not
    // just on first use, and the value passes both times.
    EXPECT_TRUE(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("Broken"), QStringLiteral("50%2"), doc));
    EXPECT_TRUE(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("Broken"), QStringLiteral("50%2"), doc));
    EXPECT_TRUE(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("Empty"), QStringLiteral("abc"), doc));
    dialogs.verify();
    // The engine's own message follows "Error: ".
    EXPECT_GT(dialogs.messages().first().size(),
              QStringLiteral("RegEx Error.\r\rName: Broken\rValue: 50%2\rRegEx: ([0-9]\rError: ").size());
}

// Three kinds of bad content must fail in the constructor: a wrongly closed element, an empty file
// and a Name with an element inside it. Each error carries the fixed prefix followed by the
// parser's own message.
TEST(FieldValidator, UnloadableFileRaisesTheLoadMessage)
{
    const QString prefix = QStringLiteral("Cannot load KEP Specification.\r\nError: ");
    for (const QByteArray &xml : {QByteArray("<Spec><Fields></Spec>"), QByteArray(""),
                                  QByteArray("<Spec><Fields><Field><Name>A<b/></Name></Field></Fields></Spec>")}) {
        SpecFile spec(xml);
        try {
            TKEPFieldValidator validator(spec.path());
            // Reached only if the constructor returned normally, so bad content that loads quietly
            // is a failure too.
            ADD_FAILURE() << "loaded: " << xml.constData();
        } catch (const VantrelError &e) {
            EXPECT_TRUE(e.message().startsWith(prefix)) << e.what();
            EXPECT_GT(e.message().size(), prefix.size()) << "the parser's message is missing";
        }
    }
    // Used directly, the constructor throws for a missing file. Turning that case into a box is
    // left to LoadForVerification.
    EXPECT_THROW(TKEPFieldValidator(QStringLiteral("/nonexistent/kep_spec.xml")), VantrelError);
}

// Three outcomes are kept apart: no file gives an information box and null, a good file gives a
// validator without any box, and a file that exists but cannot be parsed throws.
TEST(FieldValidator, VerificationGoesOnWithoutAMissingFile)
{
    QTemporaryDir empty;
    const QString expected = QStringLiteral("File not found: \"%1\".\r\rVerification will proceed without field pattern validation.")
                                 .arg(QDir(empty.path()).filePath(QStringLiteral("kep_spec.xml")));
    {
        // The block ends this fake's life before noBoxes is created, so the expected box belongs
        // to the missing file alone.
        ScriptedDialogs dialogs;
        dialogs.expectInformation(ScriptedDialogs::exactly(expected));
        EXPECT_EQ(TKEPFieldValidator::LoadForVerification(empty.path()), nullptr);
    }

    SpecFile good({{QStringLiteral("A"), QStringLiteral("^a$"), QStringLiteral("An a")}});
    ScriptedDialogs noBoxes;
    // The caller passes a folder, not a file. This finds the file because SpecFile writes it under
    // the same name, kep_spec.xml.
    const auto validator = TKEPFieldValidator::LoadForVerification(good.folder());
    ASSERT_NE(validator, nullptr);
    EXPECT_NE(validator->FindField(QStringLiteral("A")), nullptr);

    SpecFile broken(QByteArray("<Spec>"));
    EXPECT_THROW(TKEPFieldValidator::LoadForVerification(broken.folder()), VantrelError);
}

TEST(ValidateErrList, KeepsEntriesInOrderOfAddition)
{
    TValidateErrList errors;
    // Entries are added through the ValidationErrors interface and read back through the list
    // itself, so both views must share the same storage.
    ValidationErrors &sink = errors;
    sink.Add(QStringLiteral("Company_Name"), QStringLiteral("first"));
    // An empty explanation still makes an entry; the count below must be 2.
    sink.Add(QStringLiteral("English/Keywords"), QString());
    ASSERT_EQ(errors.Count(), 2);
    EXPECT_EQ(errors.Items(0).FieldName, QStringLiteral("Company_Name"));
    EXPECT_EQ(errors.Items(0).Documentation, QStringLiteral("first"));
    EXPECT_EQ(errors.Items(1).FieldName, QStringLiteral("English/Keywords"));
}

// ---- Consistency rules -----------------------------------------------------

struct ConsistencyCase
{
    // Filled by position: program type, cost in dollars, other cost, code of the other cost,
    // expire flag, expire count.
    ConsistencyValues values;
    // Only the messages the check adds, in rule order; the text already in the list is put in
    // front when comparing.
    QStringList messages;
};

// Each rule looks at its own fields, so several can break at once. In the last row a Commercial
// program has no dollar cost, an other cost of "5" without a code, and the expire flag without a
// count, which gives all three messages. "COMMERCIAL" and "Commercial" are treated alike, while
// Demo and Freeware need no cost.
TEST(CheckConsistency, OneMessagePerBrokenRuleInRuleOrder)
{
    const QString cost = QStringLiteral("For the Program Type selected you should also have a Cost entered in the US Dollars field.");
    const QString code = QStringLiteral("As you have entered a Program Cost (Other), you need to enter a Cost Other Code, too.");
    const QString expire = QStringLiteral("Your program Has Expire Info checked but have no days or uses specified.");
    const std::vector<ConsistencyCase> cases = {
        {{"Shareware", "19.95", "", "", false, ""}, {}},
        {{"Shareware", "", "", "", false, ""}, {cost}},
        {{"data only", "", "", "", false, ""}, {cost}},
        {{"COMMERCIAL", "", "", "", false, ""}, {cost}},
        {{"Freeware", "", "", "", false, ""}, {}},
        {{"", "", "", "", false, ""}, {}},
        {{"Freeware", "", "17,50", "", false, ""}, {code}},
        {{"Freeware", "", "17,50", "EUR", false, ""}, {}},
        {{"Freeware", "", "", "EUR", false, ""}, {}},
        {{"Freeware", "", "", "", true, ""}, {expire}},
        {{"Freeware", "", "", "", true, "30"}, {}},
        {{"Demo", "", "", "", true, ""}, {expire}},
        {{"Commercial", "", "5", "", true, ""}, {cost, code, expire}},
    };
    for (const ConsistencyCase &c : cases) {
        // The list starts with one text to show that CheckConsistency appends and does not clear
        // what earlier checks left.
        QStringList messages{QStringLiteral("earlier")};
        CheckConsistency(c.values, messages);
        EXPECT_EQ(messages, QStringList{QStringLiteral("earlier")} + c.messages) << c.values.ProgramType.toStdString();
    }
}

// The values are fetched by field name through a callback, so the source can be anything that
// answers a name with a text. Every field has a different value here, so two swapped names would
// show up.
TEST(CheckConsistency, ValuesByFieldName)
{
    const QHash<QString, QString> fields = {
        {"Program_Type", "Shareware"}, {"Program_Cost_Dollars", "10"}, {"Program_Cost_Other", "9"},
        {"Program_Cost_Other_Code", "EUR"}, {"Has_Expire_Info", "Y"}, {"Expire_Count", "30"}};
    const ConsistencyValues values = ConsistencyValues::fromFields([&](const QString &name) { return fields.value(name); });
    EXPECT_EQ(values.ProgramType, QStringLiteral("Shareware"));
    EXPECT_EQ(values.CostDollars, QStringLiteral("10"));
    EXPECT_EQ(values.CostOther, QStringLiteral("9"));
    EXPECT_EQ(values.CostOtherCode, QStringLiteral("EUR"));
    EXPECT_TRUE(values.HasExpireInfo);
    EXPECT_EQ(values.ExpireCount, QStringLiteral("30"));
    // Answers "N" to every name: the flag depends on the text, and a field that is merely filled
    // in does not set it.
    EXPECT_FALSE(ConsistencyValues::fromFields([](const QString &) { return QStringLiteral("N"); }).HasExpireInfo);
}

} // namespace
