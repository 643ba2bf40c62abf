/*
 * Checks the editor's current entries, turns the outcome into an HTML report and decides whether a
 * build may go on. Both verification commands get their result from verifyEntriesReport(), which
 * composes a KEP document from the window, collects pattern errors and consistency messages along
 * the way and hands them to ValidationReport::build(). The commands differ only in what they do
 * with that result: one shows the report, the other may first put a question. An empty result
 * means the name check failed, and the callers then stop without showing a report.
 */
#include "commands/verifycommands.h"

#include "editor/editorstate.h"
#include "commands/kepcomposer.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "kep/htmlpage.h"
#include "kep/xmlkepfile.h"
#include "validation/consistency.h"
#include "validation/validateerrlist.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

} // namespace

// ---- VerificationResult ------------------------------------------------------

QString VerificationResult::reportHtml() const
{
    return reportLines.join(CRLF);
}

QStringList VerificationResult::errorLines() const
{
    QStringList lines;
    for (const PatternError &error : patternErrors)
        lines.append(error.fieldName + QStringLiteral(": ") + error.documentation);
    lines.append(consistencyMessages);
    return lines;
}

// ---- ValidationReport --------------------------------------------------------

QString ValidationReport::emptyMarker()
{
    return QStringLiteral("<b><font color=\"#ff0000\">%1</font></b>").arg(Msg::ReportFieldEmpty);
}

QStringList ValidationReport::build(const QString &programName, const TValidateErrList &errors,
                                    const QStringList &consistencyMessages,
                                    const std::optional<QString> &preview, const QStringList &summaryLines)
{
    QStringList lines;
    // The three link targets must stay equal to the anchor names further down (errors, preview,
    // summary), or the links in the head lead nowhere.
    lines << QStringLiteral("<h2><b>") + Msg::ReportTitle + programName + QStringLiteral("</b></h2>")
          << QStringLiteral("<p>")
          << QStringLiteral("<a href=\"#errors\">") + Msg::ReportErrorsHeading + QStringLiteral("</a><br>")
          << QStringLiteral("<a href=\"#preview\">") + Msg::ReportPreviewHeading + QStringLiteral("</a><br>")
          << QStringLiteral("<a href=\"#summary\">") + Msg::ReportSummaryHeading + QStringLiteral("</a><br>")
          << QStringLiteral("</p>")
          << QStringLiteral("<a name=\"errors\"></a>")
          << QStringLiteral("<h3><b>") + Msg::ReportErrorsHeading + QStringLiteral("</b></h3>");

    if (errors.Count() == 0) {
        lines << QStringLiteral("<b>%1</b>").arg(Msg::ReportNoPatternErrors);
    } else {
        lines << QStringLiteral("<b><font color=\"#ff0000\">%1:</font></b><p>").arg(Msg::ReportPatternErrorsIntro);
        for (int i = 0; i < errors.Count(); ++i) {
            const TValidateError &error = errors.Items(i);
            // Three separate arguments, so a "%" inside a value is left alone.
            lines << QStringLiteral("<b>%1</b>%2 %3<br>").arg(error.FieldName, Msg::ReportDoesNotMatch,
                                                             error.Documentation);
        }
    }
    lines << QStringLiteral("<p>");
    // Each message brings its own CR LF and reportHtml() adds another when it joins the lines, so
    // the HTML source has a blank line after every message.
    for (const QString &message : consistencyMessages)
        lines << message + QStringLiteral("<p>") + CRLF;

    lines << QStringLiteral("<hr>")
          << QStringLiteral("<a name=\"preview\"></a>")
          << QStringLiteral("<h3><b>") + Msg::ReportPreviewHeading + QStringLiteral("</b></h3>");
    // Without a preview the anchor and heading above still stand, so the link in the head keeps
    // its target.
    if (preview)
        lines << *preview;

    lines << QStringLiteral("<a name=\"summary\"></a>")
          << QStringLiteral("<h3><b>") + Msg::ReportSummaryHeading + QStringLiteral("</b></h3>")
          << Msg::ReportSummaryIntro + QStringLiteral("<p>");
    lines << summaryLines;
    return lines;
}

// ---- VerifyCommands ------------------------------------------------------------

VerifyCommands::VerifyCommands(EditorState &editor)
    : m_editor(editor)
{
}

CommandActions VerifyCommands::actions(EditorState &editor)
{
    // The action holds a reference to editor, which must therefore outlive it. A new
    // VerifyCommands is made at each trigger, and the returned bool is dropped.
    return {{QStringLiteral("actionVerifyEntries"), [&editor] { VerifyCommands(editor).VerifyEntries(false); }}};
}

std::optional<VerificationResult> VerifyCommands::verifyEntriesReport()
{
    if (!m_editor.CheckNamesForGeneration())
        return std::nullopt;
    m_editor.StoreIncludeFlags();

    // Lives until this function returns, so it has ended before a caller shows the report or asks
    // its question.
    const BusyScope busy(m_editor);
    auto kep = TXMLFile::Create<TXMLKEPFile>();
    TValidateErrList errors;
    ConsistencyValues values;
    // One pass fills all three: the document for preview and summary, the pattern errors, and the
    // values the consistency rules need.
    ComposeFromWindow(m_editor, *kep, &errors, &values);

    VerificationResult result;
    for (int i = 0; i < errors.Count(); ++i)
        result.patternErrors.push_back({errors.Items(i).FieldName, errors.Items(i).Documentation});
    CheckConsistency(values, result.consistencyMessages);

    // Stays empty when the template cannot be loaded and filled; the report then has no page in
    // it, but this does not count as an error.
    std::optional<QString> preview;
    QStringList scratch;
    if (kep->LoadAndFillTemplate(scratch, dmMain->ExeFolder()))
        preview = scratch.join(CRLF);

    QStringList summary;
    kep->BuildSummaryTable(summary, ValidationReport::emptyMarker());

    result.reportLines = ValidationReport::build(m_editor.programName(), errors, result.consistencyMessages,
                                                 preview, summary);
    return result;
}

bool VerifyCommands::VerifyEntries(bool fromBuild)
{
    // Stopped and StoppedByErrors both become false here; a caller that must tell them apart uses
    // verifyForBuild() directly.
    if (fromBuild)
        return verifyForBuild() == BuildStep::GoOn;
    const std::optional<VerificationResult> result = verifyEntriesReport();
    if (!result)
        return false;
    m_editor.showReport(result->reportHtml());
    // Set even when errors were found: with two pattern errors and one broken rule the entries
    // count as verified, yet the result is false.
    m_editor.SetEntriesVerified(true);
    return result->errorTotal() == 0;
}

VerifyCommands::BuildStep VerifyCommands::verifyForBuild(std::optional<UserDialogs::Answer> errorsAnswer)
{
    const std::optional<VerificationResult> result = verifyEntriesReport();
    if (!result)
        return BuildStep::Stopped;
    const int total = result->errorTotal();
    // Without errors an answer given in advance goes unused.
    if (total == 0)
        return BuildStep::GoOn;
    const QString question = Msg::ReportBuildErrors.arg(total);
    // Either way errorsAnswer holds a value afterwards, which the dereference below relies on.
    if (errorsAnswer)
        userDialogs().answeredInAdvance(question, *errorsAnswer);
    else
        errorsAnswer = userDialogs().askOkIgnore(question);
    if (*errorsAnswer == UserDialogs::Answer::Ignore)
        return BuildStep::GoOn;
    // Reached with any answer but Ignore. Unlike the interactive command, this path does not mark
    // the entries verified.
    m_editor.showReport(result->reportHtml());
    return BuildStep::StoppedByErrors;
}
