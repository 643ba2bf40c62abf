/*
 * Runs a build as three steps in a fixed order: verification, generation of the KEP file, then
 * signing. All three work on the same EditorState, and the first that does not go through ends the
 * build, so signing is never reached without a generated file. Answers given in advance go to
 * verification and signing only.
 */
#include "commands/buildcommand.h"

#include "commands/kepcommands.h"
#include "commands/signingcommands.h"
#include "commands/verifycommands.h"
#include "core/messages.h"
#include "core/userdialogs.h"

BuildCommand::BuildCommand(EditorState &editor)
    : m_editor(editor)
{
}

CommandActions BuildCommand::actions(EditorState &editor)
{
    return {{QStringLiteral("actionBuild"), [&editor] { BuildCommand(editor).Build(); }}};
}

bool BuildCommand::Build()
{
    // Both kinds of stop become false here; a caller that must tell them apart uses the other
    // overload.
    return Build(BuildAnswers{}) == Outcome::Built;
}

BuildCommand::Outcome BuildCommand::Build(const BuildAnswers &answers)
{
    switch (VerifyCommands(m_editor).verifyForBuild(answers.errors)) {
    case VerifyCommands::BuildStep::GoOn:
        break;
    case VerifyCommands::BuildStep::StoppedByErrors:
        return Outcome::StoppedByErrors;
    case VerifyCommands::BuildStep::Stopped:
        return Outcome::Stopped;
    }
    if (!KepCommands(m_editor).GenerateKEP(true))
        return Outcome::Stopped;
    if (!SigningCommands(m_editor).signBuildTarget(answers.password))
        return Outcome::Stopped;
    userDialogs().information(Msg::SignBuildFinished);
    return Outcome::Built;
}
