// Verify Entries: the report line by line, both modes, and the failures.
#include "commandstest.h"

#include "commands/verifycommands.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "validation/validateerrlist.h"


namespace {

using Answer = UserDialogs::Answer;

ScriptedDialogs::Match exactly(const QString &text)
{
    return ScriptedDialogs::exactly(text);
}

// The lines every report starts with, up to the errors section.
QStringList head(const QString &programName)
{
    // The name goes into the heading as it stands: LinesWithoutErrors passes "Tide <Clock>" and
    // expects the angle brackets unescaped. The list holds eight lines, and ReportFromTheWindow
    // relies on that count when it splits the report at index 8.
    return {"<h2><b>Validation Report for " + programName + "</b></h2>",
            "<p>",
            "<a href=\"#errors\">Validation Errors</a><br>",
            "<a href=\"#preview\">Preview</a><br>",
            "<a href=\"#summary\">Summary</a><br>",
            "</p>",
            "<a name=\"errors\"></a>",
            "<h3><b>Validation Errors</b></h3>"};
}

// The adjacent literals join into one string, so the introduction counts as a single report line.
// Splitting it in two would shift the offsets that ReportFromTheWindow counts from the preview
// heading.
const QString SummaryIntro = QStringLiteral(
    "This section lists out all of the fields that will be saved into the XML file. Empty fields will appear "
    "in red bold text. It is recommended to leave as few fields as possible empty.<p>");

class VerifyTest : public CommandsTest
{
protected:
    // Each call builds a new VerifyCommands on the same editor. Whatever has to outlast a call,
    // such as the verified flag, is therefore checked on editor() and not on the command object.
    VerifyCommands commands() { return VerifyCommands(editor()); }

    /// A specification that the filled fields pass, except where a test
    /// makes a field fail.
    void useSmallSpec()
    {
        // Each row gives a field name, a pattern and the text shown when the pattern fails. The
        // first pattern takes "2.4" but not "v2.4", the second refuses any semicolon, and the
        // third needs at least one character that is not white space.
        writeSpec({{"Program_Version", "^\\d+(\\.\\d+)*$", "Digits and dots only."},
                   {"Keywords", "^[^;]*$", "Separate keywords with commas."},
                   {"Company_Name", "\\S", "Enter a name."}});
    }
};

} // namespace

TEST(ValidationReport, LinesWithoutErrors)
{
    const TValidateErrList errors;
    QStringList expected = head("Tide <Clock>");
    // Without errors of either kind the section shrinks to this sentence and a "<p>" before the
    // rule.
    expected << "<b>No pattern-matching errors found.</b>"
             << "<p>"
             << "<hr>"
             << "<a name=\"preview\"></a>"
             << "<h3><b>Preview</b></h3>"
             << "<p>page\r\nline</p>"
             << "<a name=\"summary\"></a>"
             << "<h3><b>Summary</b></h3>"
             << SummaryIntro
             << "<table>"
             << "</table>";
    // The preview text contains a line break but stays one element of the list, so build must not
    // split it. The two table lines follow the introduction unchanged.
    EXPECT_EQ(ValidationReport::build("Tide <Clock>", errors, {}, QStringLiteral("<p>page\r\nline</p>"),
                                      {"<table>", "</table>"}),
              expected);
}

TEST(ValidationReport, LinesWithPatternAndConsistencyErrors)
{
    TValidateErrList errors;
    errors.Add("Program_Version", "Digits and dots only.");
    // The percent sign and the tags must come out as they went in, which shows that the
    // description is neither escaped nor altered when it is put into the line.
    errors.Add("English/Keywords", "100% <b>commas</b>");
    // An empty description still yields a line for the field, ending in "pattern: " and the break
    // tag.
    errors.Add("Country", "");
    QStringList expected = head("Tide Clock");
    expected << "<b><font color=\"#ff0000\">The following fields failed to match specification:</font></b><p>"
             << "<b>Program_Version</b> does not match pattern: Digits and dots only.<br>"
             << "<b>English/Keywords</b> does not match pattern: 100% <b>commas</b><br>"
             << "<b>Country</b> does not match pattern: <br>"
             << "<p>"
             << Msg::ConsistencyCostDollars + "<p>\r\n"
             << Msg::ConsistencyExpireCount + "<p>\r\n"
             << "<hr>"
             << "<a name=\"preview\"></a>"
             << "<h3><b>Preview</b></h3>"
             << "<a name=\"summary\"></a>"
             << "<h3><b>Summary</b></h3>"
             << SummaryIntro;
    // With std::nullopt for the preview only its body line drops out; the anchor and the heading
    // stay. In the same way an empty summary list leaves the introduction as the last line.
    EXPECT_EQ(ValidationReport::build("Tide Clock", errors,
                                      {Msg::ConsistencyCostDollars, Msg::ConsistencyExpireCount}, std::nullopt, {}),
              expected);
    // Pins the marker's text here, because ReportFromTheWindow builds its expected row from
    // emptyMarker() itself and would not notice a change.
    EXPECT_EQ(ValidationReport::emptyMarker(), "<b><font color=\"#ff0000\">Field EMPTY</font></b>");
}

TEST_F(VerifyTest, ReportFromTheWindow)
{
    useSmallSpec();
    fillNames();
    // The leading "v" breaks the version pattern, and the semicolon on the next line breaks the
    // one for Keywords.
    setField("Program_Version", "v2.4");
    setField("Keywords", "tide; clock");
    setField("Char_Desc_80", "A <b>bold</b> clock");
    // Choosing Shareware sets off the ConsistencyCostDollars rule, which is not part of the
    // specification written above.
    selectItem("Program_Type", "Shareware");

    const std::optional<VerificationResult> result = commands().verifyEntriesReport();
    ASSERT_TRUE(result);
    // Two pattern errors and one consistency error make three; the total counts both kinds.
    EXPECT_EQ(result->errorTotal(), 3);
    // Pattern errors come first, as field name, colon and description, and the consistency message
    // follows without a field name. Keywords was set by its bare name but is reported with its
    // language in front.
    EXPECT_EQ(result->errorLines(), QStringList({"Program_Version: Digits and dots only.",
                                                 "English/Keywords: Separate keywords with commas.",
                                                 Msg::ConsistencyCostDollars}));
    const QStringList &lines = result->reportLines;
    // Stops the test before the fixed indexes below could run past the end of a short report.
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines.mid(0, 8), head("Tide Clock"));
    // Starts right after the eight head lines. The six lines are the heading, two pattern errors,
    // the "<p>", one consistency message and the rule.
    EXPECT_EQ(lines.mid(8, 6), QStringList({
        "<b><font color=\"#ff0000\">The following fields failed to match specification:</font></b><p>",
        "<b>Program_Version</b> does not match pattern: Digits and dots only.<br>",
        "<b>English/Keywords</b> does not match pattern: Separate keywords with commas.<br>",
        "<p>",
        Msg::ConsistencyCostDollars + "<p>\r\n",
        "<hr>"}));

    // The preview is the filled page in one line, with the value escaped;
    // the summary carries the value as it stands.
    const qsizetype preview = lines.indexOf("<h3><b>Preview</b></h3>");
    ASSERT_GT(preview, 0);
    EXPECT_TRUE(lines[preview + 1].contains("A &lt;b&gt;bold&lt;/b&gt; clock"));
    EXPECT_TRUE(lines[preview + 1].contains("\r\n"));
    EXPECT_EQ(lines[preview + 2], "<a name=\"summary\"></a>");
    EXPECT_EQ(lines[preview + 4], SummaryIntro);
    // Counted from the preview heading: +1 is the page, +2 the anchor, +3 the summary heading, +4
    // the introduction and +5 the start of the table.
    EXPECT_EQ(lines[preview + 5], "<table>");
    EXPECT_EQ(lines.last(), "</table>");
    EXPECT_TRUE(lines.contains("<tr><td valign=\"top\"><b>Char_Desc_80</b></td><td>A <b>bold</b> clock</td></tr>"));
    EXPECT_TRUE(lines.contains("<tr><td valign=\"top\"><b>Program_Name</b></td><td>Tide Clock</td></tr>"));
    // Address_1 holds no value in this test, so its cell carries the marker instead of staying
    // blank.
    EXPECT_TRUE(lines.contains("<tr><td valign=\"top\"><b>Address_1</b></td><td>" + ValidationReport::emptyMarker()
                               + "</td></tr>"));
    // The join adds a line break between elements, so a consistency line that already ends in one
    // is followed by a blank line in the HTML.
    EXPECT_EQ(result->reportHtml(), lines.join("\r\n"));

    // Nothing was shown and nothing changed.
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_FALSE(editor().EntriesVerified());
}

TEST_F(VerifyTest, InteractiveAlwaysShowsTheReportAndMarksTheEntriesVerified)
{
    useSmallSpec();
    fillNames();
    // With false the command runs interactively: it returns true because there are no errors, yet
    // still opens the report.
    EXPECT_TRUE(commands().VerifyEntries(false));
    EXPECT_TRUE(editor().EntriesVerified());
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports().first().contains(Msg::ReportNoPatternErrors));

    // A consistency rule alone is an error; a second report opens beside the first.
    selectItem("Program_Type", "Shareware");
    // Changing a selection clears the flag set by the first run, so the check after the next call
    // proves that the second run set it again.
    EXPECT_FALSE(editor().EntriesVerified());
    EXPECT_FALSE(commands().VerifyEntries(false));
    // The flag records that the entries were checked, not that they passed: it is set although the
    // call returned false.
    EXPECT_TRUE(editor().EntriesVerified());
    ASSERT_EQ(reports().size(), 2);
    const QString second = reports().last();
    // The sentence about pattern errors stays in the report next to the consistency message, as
    // the two kinds are judged separately.
    EXPECT_TRUE(second.contains(Msg::ReportNoPatternErrors));
    EXPECT_TRUE(second.contains(Msg::ConsistencyCostDollars));
}

TEST_F(VerifyTest, BuildModeAsksOnlyWhenThereAreErrors)
{
    useSmallSpec();
    fillNames();
    // In build mode entries without errors return true with no question and no report.
    EXPECT_TRUE(commands().VerifyEntries(true));
    EXPECT_TRUE(reports().isEmpty());

    selectItem("Program_Type", "Shareware"); // one broken rule, no pattern error
    // The question carries the number of errors, here 1. Ignore makes the call return true, so the
    // build goes on, and no report opens.
    dialogs().expectOkIgnore(exactly(Msg::ReportBuildErrors.arg(1)), Answer::Ignore);
    EXPECT_TRUE(commands().VerifyEntries(true));
    dialogs().verify();
    EXPECT_TRUE(reports().isEmpty());

    // "v2" does not start with a digit, so one pattern error joins the broken rule and the count
    // rises to 2.
    setField("Program_Version", "v2");
    // The question is written out in full here, so a change to the message's wording fails the
    // test even though the earlier check uses the constant.
    dialogs().expectOkIgnore(exactly("2 error(s) found in KEP data.\r\n\r\nWould you like to see the validation "
                                     "report?\r\n(To continue to build, click Ignore.)"),
                             Answer::Ok);
    // Ok opens the report and returns false, which holds the build back.
    EXPECT_FALSE(commands().VerifyEntries(true));
    EXPECT_EQ(reports().size(), 1);
    // Build mode leaves the flag unset even when the report was opened, unlike the interactive
    // mode.
    EXPECT_FALSE(editor().EntriesVerified());
}

TEST_F(VerifyTest, WithoutTheSpecificationOrTheTemplate)
{
    fillNames();
    // This value would fail the version pattern of the small specification, so a total of 0 below
    // shows that no patterns were applied.
    setField("Program_Version", "not checked");
    removeFromExeFolder("kep_spec.xml");
    removeFromExeFolder("vantrel.tml");
    // A missing specification is only an information message, while a missing template is an error
    // message. Neither stops the report, which is still returned.
    dialogs()
        .expectInformation(Msg::KepSpecNotFound.arg(exeFolder() + "kep_spec.xml"))
        .expectError(exactly(Msg::KEPTemplateMissing.arg("vantrel.tml")));
    const std::optional<VerificationResult> result = commands().verifyEntriesReport();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->errorTotal(), 0);
    const QStringList &lines = result->reportLines;
    const qsizetype preview = lines.indexOf("<h3><b>Preview</b></h3>");
    ASSERT_GT(preview, 0);
    // Without the template there is no page line, so the summary anchor moves up to +1 from the +2
    // of a full report.
    EXPECT_EQ(lines[preview + 1], "<a name=\"summary\"></a>");
}

TEST_F(VerifyTest, ASpecificationThatCannotBeReadStopsTheVerification)
{
    fillNames();
    // The file exists but its elements are not closed. Unlike an absent file, which only skips the
    // pattern check, this one ends the command with an exception.
    writeBytes(exeFolder() + "kep_spec.xml", "<KEP_Field_Specification><Fields>");
    EXPECT_THROW(commands().VerifyEntries(false), VantrelError);
    // The exception leaves before a report opens or the flag is set, so a failed check cannot pass
    // for a finished one.
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_FALSE(editor().EntriesVerified());
}
