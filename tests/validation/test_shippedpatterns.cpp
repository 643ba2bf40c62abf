// The field patterns the editor ships (data/kep_spec.xml) against the
// documents, the lists of the program page and the input limits.
#include "specfile.h"
#include "scripteddialogs.h"

#include "core/codepage.h"
#include "documents/vocabularies.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "validation/kepfieldvalidator.h"
#include "validation/validateerrlist.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

// Readable failure output for Qt strings (found by argument-dependent lookup).
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// VANTREL_SOURCE_DIR has to be a string literal supplied by the build. The tests read the
// specification, the language file and the examples from the source tree, so the tree must be
// present when they run.
const QString kSourceDir = QStringLiteral(VANTREL_SOURCE_DIR);

QString shippedSpec()
{
    return kSourceDir + QStringLiteral("/data/kep_spec.xml");
}

// The test framework creates a new fixture for each test, so every test starts with a freshly
// loaded specification and a fake that expects no box.
class ShippedPatterns : public ::testing::Test
{
protected:
    // True is not proof that a pattern accepted the value: ValidateField also returns true for a
    // field without an entry and for a pattern that does not compile. The first test below rules
    // out the missing entry, and m_dialogs catches the broken pattern.
    bool passes(const QString &field, const QString &value)
    {
        QString documentation;
        return m_validator.ValidateField(QStringLiteral("Program_Info"), field, value, documentation);
    }

    // Declared before the validator, and members are built in that order, so the fake is already
    // in place while the specification loads.
    ScriptedDialogs m_dialogs; // a pattern that does not compile would show a box
    TKEPFieldValidator m_validator{shippedSpec()};
};

// The names that must have an entry: all company fields, the program fields from index 2 on, and
// the descriptions. The descriptions are bare names without a language, which is how the entries
// are looked up.
QStringList governedFieldNames()
{
    QStringList names;
    for (const FieldDef &f : TXMLCompany::Fields())
        names << QString::fromLatin1(f.name);
    for (const FieldDef &f : TXMLProgram::Fields())
        if (f.index >= 2)
            names << QString::fromLatin1(f.name);
    return names + TXMLProgram::DescriptionNames();
}

TEST_F(ShippedPatterns, EveryFieldHasAnEntryWithAPatternAndAnExplanation)
{
    for (const QString &name : governedFieldNames()) {
        const TKEPFieldValidator::Entry *entry = m_validator.FindField(name);
        // Ends the test at the first missing entry, since the following checks read through the
        // pointer.
        ASSERT_NE(entry, nullptr) << name.toStdString();
        EXPECT_FALSE(entry->RegEx.isEmpty()) << name.toStdString();
        // The report shows the explanation as HTML, unescaped.
        EXPECT_TRUE(entry->RegExDocumentation.endsWith(QLatin1Char('.'))) << name.toStdString();
        EXPECT_FALSE(entry->RegExDocumentation.contains(QLatin1Char('<')) || entry->RegExDocumentation.contains(QLatin1Char('&')))
            << name.toStdString();
        // The verdict is ignored on purpose, because some fields refuse the empty value. The call
        // is made to have the pattern compiled.
        passes(name, QString()); // compiles, or the dialog fake fails the test
    }
}

// Ties the patterns to the lists in Vocabularies: an entry added there but not to the
// specification fails here. The reverse is not noticed, as a pattern may accept a text that no
// list contains.
TEST_F(ShippedPatterns, ListFieldsAcceptExactlyTheirEntries)
{
    struct ListField
    {
        const char *field;
        QStringList entries;
    };
    const std::vector<ListField> lists = {
        {"Program_Type", Vocabularies::ProgramTypes()},
        {"Program_Release_Status", Vocabularies::ReleaseStatuses()},
        {"Program_Install_Support", Vocabularies::InstallSupportKinds()},
        {"Expire_Based_On", Vocabularies::ExpireBases()},
        {"Program_Cost_Other_Code", Vocabularies::CurrencyCodes()},
        {"Program_Specific_Category", Vocabularies::SpecificCategories()},
        {"Program_Category_Class", Vocabularies::CategoryClasses()},
        {"Program_OS_Support", Vocabularies::OperatingSystems()},
        {"Program_Language", Vocabularies::Languages()},
    };
    for (const ListField &list : lists) {
        const QString field = QString::fromLatin1(list.field);
        // The empty value stands for no selection and must pass for each of these fields, even if
        // its list has no empty entry.
        EXPECT_TRUE(passes(field, QString())) << list.field << ": none selected";
        for (const QString &entry : list.entries) {
            EXPECT_TRUE(passes(field, entry)) << list.field << ": " << entry.toStdString();
            // The variants below are meant for real texts; an empty entry has only the empty value
            // to test.
            if (entry.isEmpty())
                continue;
            // One character more must be refused, which shows that the pattern is anchored at its
            // end and does not just find the entry somewhere in the value.
            EXPECT_FALSE(passes(field, entry + QLatin1Char('x'))) << list.field << ": " << entry.toStdString();
            // An entry already in capitals, such as a currency code, is equal to its upper-case
            // form and would rightly pass, so it is left out.
            if (entry.toUpper() != entry)
                EXPECT_FALSE(passes(field, entry.toUpper())) << list.field << ": " << entry.toStdString();
        }
    }
}

// Fields with several selections hold the entries joined by commas without spaces. The complete
// lists are joined as well, so the pattern must cope with every box ticked at once.
TEST_F(ShippedPatterns, CheckListsTakeCommaJoinedEntries)
{
    // The language list of the program page grows by the shipped language file.
    QStringList languages = Vocabularies::Languages();
    QFile languageFile(kSourceDir + QStringLiteral("/data/language.dsc"));
    ASSERT_TRUE(languageFile.open(QIODevice::ReadOnly));
    // The file is decoded from Windows-1252 before it is split. The pair of carriage return and
    // line feed comes first in the expression so that it counts as one break, and blank lines are
    // skipped because they name no language.
    for (const QString &line : CodePage::fromWindows1252(languageFile.readAll()).split(QRegularExpression("\r\n|\r|\n")))
        if (!line.isEmpty())
            languages << line;
    for (const QString &language : languages)
        EXPECT_TRUE(passes(QStringLiteral("Program_Language"), language)) << language.toStdString();

    EXPECT_TRUE(passes(QStringLiteral("Program_OS_Support"), Vocabularies::OperatingSystems().join(QLatin1Char(','))));
    EXPECT_TRUE(passes(QStringLiteral("Program_Language"), languages.join(QLatin1Char(','))));
    // One entry is the beginning of another. After the comma a matcher may take "WinVista" first
    // and is then stuck at the space, so it has to go back and try "WinVista x64".
    EXPECT_TRUE(passes(QStringLiteral("Program_OS_Support"), QStringLiteral("WinVista,WinVista x64")));
    // The first four have known names but wrong separators: a space after the comma, a comma at
    // the end or at the start, and two in a row. The last two are names that are not entries.
    for (const char *bad : {"Linux, Unix", "Linux,", ",Linux", "Linux,,Unix", "Win95", "Windows XP"})
        EXPECT_FALSE(passes(QStringLiteral("Program_OS_Support"), QString::fromLatin1(bad))) << bad;
}

// Each row checks one field by itself, so rules between fields have no place here: "31" is a valid
// day whatever the month.
TEST_F(ShippedPatterns, FieldsStateTheirForm)
{
    struct Case
    {
        const char *field;
        // UTF-8 text. The euro row is split into two literals because a hex escape takes in all
        // hex digits that follow, and "\xAC15" would be read as a single escape.
        const char *value;
        bool passes;
    };
    // For most forms an accepted value is set beside a near miss, so a pattern that becomes too
    // loose or too strict fails a row. For the month, "07" passes, "7" lacks its leading zero and
    // "13" is out of range. New rows should follow the same scheme.
    const Case cases[] = {
        // Fields every download site needs.
        {"Company_Name", "", false},
        {"Company_Name", "   ", false},
        {"Company_Name", "Brightwater Labs", true},
        {"Program_Name", "", false},
        {"Program_Version", "", false},
        {"Program_Release_Month", "", false},
        {"Program_Release_Day", "", false},
        {"Program_Release_Year", "", false},
        {"Author_Email", "", false},
        {"Char_Desc_45", "", false},
        {"Char_Desc_80", " ", false},
        {"Primary_Download_URL", "", false},
        // Optional fields accept the empty value.
        {"Address_1", "", true},
        {"Contact_Email", "", true},
        {"Company_WebSite_URL", "", true},
        {"Program_Cost_Dollars", "", true},
        {"Application_Info_URL", "", true},
        {"Keywords", "", true},
        {"Char_Desc_2000", "", true},
        {"Expire_Month", "", true},
        // One line where the control has one.
        {"Company_Name", "Two\r\nlines", false},
        {"Char_Desc_250", "Two\r\nlines", true},
        // E-mail addresses.
        {"Author_Email", "jane.doe+kep@mail.example.co.uk", true},
        {"Author_Email", "jane.doe@example", false},
        {"Author_Email", "jane doe@example.com", false},
        {"Sales_Email", "@example.com", false},
        // Web addresses.
        {"Company_WebSite_URL", "https://www.example.com/", true},
        {"Company_WebSite_URL", "www.example.com", false},
        {"Application_Order_URL", "http://shop.example.com/buy?item=12&qty=1", true},
        {"Application_Order_URL", "https://example.com/a b", false},
        {"Primary_Download_URL", "ftp://ftp.example.com/pub/tool.zip", true},
        {"Application_Info_URL", "ftp://ftp.example.com/", false},
        // Numbers, dates and flags.
        {"Program_Version", "3.0.4 beta", true},
        {"Program_Version", "2024.1-rc2", true},
        {"Program_Version", "v.1.0", false},
        {"Program_Version", "1..0", false},
        {"Program_Release_Month", "07", true},
        {"Program_Release_Month", "7", false},
        {"Program_Release_Month", "13", false},
        {"Program_Release_Day", "31", true},
        {"Program_Release_Day", "00", false},
        {"Program_Release_Year", "2024", true},
        {"Program_Release_Year", "24", false},
        {"Expire_Year", "20245", false},
        {"Program_Cost_Dollars", "19.95", true},
        {"Program_Cost_Dollars", "20", true},
        {"Program_Cost_Dollars", "$19.95", false},
        {"Program_Cost_Dollars", "19,95", false},
        {"Program_Cost_Other", "17,50 EUR", true},
        {"Program_Cost_Other", "\xE2\x82\xAC" "15", true},
        {"Program_Cost_Other", "free", false},
        {"File_Size_Bytes", "1234567", true},
        {"File_Size_Bytes", "1,234,567", false},
        {"File_Size_Bytes", "0", false},
        {"File_Size_MB", "1.18", true},
        {"File_Size_K", "1205", true},
        {"Expire_Count", "30", true},
        {"Expire_Count", "thirty", false},
        {"Has_Expire_Info", "Y", true},
        {"Has_Expire_Info", "N", true},
        {"Has_Expire_Info", "y", false},
        {"Includes_DirectX", "", true},
        // Telephone numbers and postal codes.
        {"Support_Phone", "+1 (555) 010-0199 ext. 12", true},
        {"Support_Phone", "call us", false},
        {"Zip_Postal_Code", "SW1A 1AA", true},
        {"Zip_Postal_Code", "12345-6789", true},
        {"Zip_Postal_Code", "#123", false},
        // Keywords.
        {"Keywords", "editor, xml, kep", true},
        {"Keywords", "editor,,xml", false},
        {"Keywords", "editor,", false},
        // File names of old files.
        {"Filename_Long", "tool-setup-2.1.exe", true},
        {"Filename_Long", "bin/tool.exe", false},
    };
    // The check does not stop at a failing row, so one run reports every field that is wrong.
    for (const Case &c : cases)
        EXPECT_EQ(passes(QString::fromLatin1(c.field), QString::fromUtf8(c.value)), c.passes)
            << c.field << " = \"" << c.value << "\"";
}

/// A value of the field's form with exactly n characters.
QString valueOfLength(const QString &field, int n)
{
    // "@example.com" has 12 characters, so for n = 40 there are 28 letters in front of it. n must
    // be greater than 12 to leave a name before the sign.
    if (field.endsWith(QLatin1String("_Email")))
        return QString(n - 12, QLatin1Char('a')) + QStringLiteral("@example.com");
    if (field.endsWith(QLatin1String("_URL")))
        return QStringLiteral("https://example.com/") + QString(n - 20, QLatin1Char('a'));
    // The decimals take 3 characters, so n = 10 gives "1111111.99".
    if (field == QLatin1String("Program_Cost_Dollars"))
        return QString(n - 3, QLatin1Char('1')) + QStringLiteral(".99");
    // A row of digits fits the form of all three kinds of field at any length, where letters alone
    // might be refused for their form.
    if (field.endsWith(QLatin1String("_Phone")) || field == QLatin1String("Zip_Postal_Code")
        || field == QLatin1String("Program_Version"))
        return QString(n, QLatin1Char('1'));
    // Fields without a special form get plain letters. A field with a stricter pattern needs its
    // own branch above, otherwise it fails at its limit.
    return QString(n, QLatin1Char('x'));
}

// Two values are tried per field, differing by one character. The one at the limit must pass,
// which proves that its form is right, so the refusal of the longer one can only come from its
// length.
TEST_F(ShippedPatterns, NoValueLongerThanItsControlTakes)
{
    std::vector<std::pair<QString, int>> limits;
    for (const FieldDef &f : TXMLCompany::Fields())
        limits.emplace_back(QString::fromLatin1(f.name), f.maxLength);
    // Program fields without a length limit are left out. Company fields are not filtered, so one
    // without a limit is caught by the assertion in the loop.
    for (const FieldDef &f : TXMLProgram::Fields())
        if (f.index >= 2 && f.maxLength > 0)
            limits.emplace_back(QString::fromLatin1(f.name), f.maxLength);
    // Description limits are not part of the field tables and are asked for by name.
    for (const QString &name : TXMLProgram::DescriptionNames())
        limits.emplace_back(name, TXMLProgram::DescriptionMaxLength(name));

    for (const auto &[field, limit] : limits) {
        ASSERT_GT(limit, 0) << field.toStdString();
        EXPECT_TRUE(passes(field, valueOfLength(field, limit))) << field.toStdString() << " at " << limit;
        EXPECT_FALSE(passes(field, valueOfLength(field, limit + 1))) << field.toStdString() << " above " << limit;
    }
}

// ---- The documents' walks through the validator ---------------------------

TEST(FieldValidatorWalks, CompanyThenProgramFieldsThenDescriptionsPerLanguage)
{
    // Every pattern accepts only "ok", so each governed field that does not hold it is reported,
    // while fields without an entry pass. Program_Version stands before Program_Name here, but the
    // expected result has them the other way round: the documents set the order, not the
    // specification.
    SpecFile spec({{"Company_Name", "^ok$", "Company name"},
                   {"State_Province", "^ok$", "State"},
                   {"Program_Version", "^ok$", "Version"},
                   {"Program_Name", "^ok$", "Name"},
                   {"Keywords", "^ok$", "Keywords"},
                   {"Char_Desc_80", "^ok$", "Eighty"}});
    TKEPFieldValidator validator(spec.path());
    auto company = TXMLFile::Create<TXMLCompany>();
    auto program = TXMLFile::Create<TXMLProgram>();
    // French is set before English, yet English is expected first in the result. "mots" fails its
    // pattern, and "ok" makes the English Char_Desc_80 the one description that passes.
    program->SetNodeText(QStringLiteral("Program_Descriptions/French/Keywords"), QStringLiteral("mots"));
    program->SetNodeText(QStringLiteral("Program_Descriptions/English/Char_Desc_80"), QStringLiteral("ok"));

    TValidateErrList errors;
    company->Validate(validator, errors);
    program->Validate(validator, errors);

    QStringList got;
    for (int i = 0; i < errors.Count(); ++i)
        got << errors.Items(i).FieldName + QLatin1Char(':') + errors.Items(i).Documentation;
    // Company fields come first because that document is validated first into the shared list.
    // Description errors carry their language in front of the name, and French/Char_Desc_80 is
    // reported although it was never set: a language that is present has all its governed
    // descriptions checked.
    EXPECT_EQ(got, (QStringList{"Company_Name:Company name", "State_Province:State", "Program_Name:Name",
                                "Program_Version:Version", "English/Keywords:Keywords",
                                "French/Keywords:Keywords", "French/Char_Desc_80:Eighty"}));
}

// ---- The shipped example documents -----------------------------------------

QString exampleFile(const QString &pattern)
{
    // Takes a wildcard such as "*.cml" and returns the first match by name, so the choice does not
    // depend on the order the file system gives. Without a match the result is empty, which the
    // caller must check.
    const QDir examples(kSourceDir + QStringLiteral("/data/examples"));
    const QStringList found = examples.entryList({pattern}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : examples.filePath(found.first());
}

QStringList validateExamples(TXMLCompany &company, TXMLProgram &program)
{
    // Each call loads the specification and starts an empty error list, so the second run cannot
    // contain errors of the first.
    TKEPFieldValidator validator(shippedSpec());
    TValidateErrList errors;
    company.Validate(validator, errors);
    program.Validate(validator, errors);
    QStringList names;
    for (int i = 0; i < errors.Count(); ++i) {
        names << errors.Items(i).FieldName;
        // The entries know no language, so the part before the slash is removed:
        // "English/Keywords" becomes "Keywords", and a name without a slash stays whole.
        const QString bare = errors.Items(i).FieldName.section(QLatin1Char('/'), -1);
        // The lookup must succeed for a reported name, because a field without an entry passes and
        // does not get into the list.
        EXPECT_EQ(errors.Items(i).Documentation, validator.FindField(bare)->RegExDocumentation);
    }
    return names;
}

// The unchanged examples must give no errors at all. This makes the second result meaningful,
// since each name in it then comes from one of the edits in between.
TEST(ShippedExamples, PassTheShippedPatternsAndABrokenCopyDoesNot)
{
    const QString companyFile = exampleFile(QStringLiteral("*.cml"));
    const QString programFile = exampleFile(QStringLiteral("*.pml"));
    ASSERT_FALSE(companyFile.isEmpty()) << "no example company file";
    ASSERT_FALSE(programFile.isEmpty()) << "no example program file";
    // Nothing is queued, so a box shown while the examples load or are validated fails the test.
    ScriptedDialogs dialogs;
    auto company = TXMLFile::CreateFromFile<TXMLCompany>(companyFile);
    auto program = TXMLFile::CreateFromFile<TXMLProgram>(programFile);

    EXPECT_EQ(validateExamples(*company, *program), QStringList());

    // Each edit breaks a different kind of rule: an address without "@", a text of 31 characters
    // that is too long for its field, a month that does not exist, and two required values made
    // empty.
    company->SetFieldValue(company->FieldIndex(QStringLiteral("Author_Email")), QStringLiteral("nobody"));
    company->SetFieldValue(company->FieldIndex(QStringLiteral("State_Province")), QString(31, QLatin1Char('x')));
    program->SetFieldValue(program->FieldIndex(QStringLiteral("Program_Release_Month")), QStringLiteral("13"));
    program->SetFieldValue(program->FieldIndex(QStringLiteral("Primary_Download_URL")), QString());
    program->SetNodeText(QStringLiteral("Program_Descriptions/English/Char_Desc_80"), QString());
    // A language shown without its short descriptions.
    program->SetNodeText(QStringLiteral("Program_Descriptions/Klingon/Keywords"), QStringLiteral("tlhIngan"));

    // The names follow the order of the documents, not of the edits: State_Province was changed
    // after Author_Email but comes first. Klingon received only keywords, so its two required
    // short descriptions are reported, while the longer ones may stay empty.
    EXPECT_EQ(validateExamples(*company, *program),
              (QStringList{"State_Province", "Author_Email", "Program_Release_Month", "Primary_Download_URL",
                           "English/Char_Desc_80", "Klingon/Char_Desc_45", "Klingon/Char_Desc_80"}));
}

} // namespace
