#pragma once

#include "commands/commandaction.h"
#include "core/userdialogs.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class EditorState;
class TValidateErrList;

/// The outcome of one verification: the fields that failed their pattern,
/// the messages of the broken consistency rules and the report.
struct VerificationResult
{
    struct PatternError
    {
        QString fieldName;
        QString documentation;
    };

    std::vector<PatternError> patternErrors;
    QStringList consistencyMessages;
    /// The report as a list of lines (see ValidationReport::build).
    QStringList reportLines;

    /// Pattern errors plus broken rules.
    int errorTotal() const { return int(patternErrors.size()) + int(consistencyMessages.size()); }
    /// The report as the report window gets it: the lines joined with CR LF.
    QString reportHtml() const;
    /// One line per error: "FieldName: Documentation" for each pattern
    /// error in order, then each broken rule's message.
    QStringList errorLines() const;
};

/// The HTML of the validation report, line by line. A fragment (no html,
/// head or body); the texts come from the message table.
namespace ValidationReport {

/// The marker the summary shows for an empty field.
QString emptyMarker();

/// The report lines: the head with its three in-page links, the errors
/// section (pattern errors, then one line per broken rule, each ending in
/// "<p>" CR LF), the preview (the filled page as one line, left out when
/// there is none) and the summary (its introduction and summaryLines).
QStringList build(const QString &programName, const TValidateErrList &errors,
                  const QStringList &consistencyMessages, const std::optional<QString> &preview,
                  const QStringList &summaryLines);

} // namespace ValidationReport

/// The editor's "&Verify Entries..." and the verification step of Build.
/// verifyEntriesReport() is the whole verification without showing
/// anything, for a front end without a window (vantrel-cli). The commands
/// keep nothing of their own between calls.
class VerifyCommands
{
public:
    /// The commands on editor.
    static VerifyCommands of(EditorState &editor) { return VerifyCommands(editor); }

    explicit VerifyCommands(EditorState &editor);

    /// The window's action this command handles: actionVerifyEntries on editor.
    static CommandActions actions(EditorState &editor);

    /// Interactive: shows the report in a new report window and marks the
    /// entries verified; true when no error was found. fromBuild: shows
    /// nothing when there is no error (true); otherwise asks whether to see
    /// the report (OK: shows it, false) or to go on (Ignore: true).
    bool VerifyEntries(bool fromBuild);

    /// How Build's verification step ended.
    enum class BuildStep { GoOn, Stopped, StoppedByErrors };
    /// Build's verification step, VerifyEntries(true): errorsAnswer, when
    /// given, answers the question about the errors found in advance (Ok
    /// stops and shows the report, Ignore goes on), so nothing is asked.
    BuildStep verifyForBuild(std::optional<UserDialogs::Answer> errorsAnswer = std::nullopt);

    /// Checks the names (nothing when they are blank; the message was
    /// shown), composes the KEP document from the window with the pattern
    /// checks, applies the consistency rules to the window's program values
    /// and builds the report with its preview and summary. Shows no report
    /// and changes no editor state.
    std::optional<VerificationResult> verifyEntriesReport();

private:
    EditorState &m_editor;
};
