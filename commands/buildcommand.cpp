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
    if (!VerifyCommands(m_editor).VerifyEntries(true))
        return false;
    if (!KepCommands(m_editor).GenerateKEP(true))
        return false;
    if (!SigningCommands(m_editor).SignKepFile(true))
        return false;
    userDialogs().information(Msg::SignBuildFinished);
    return true;
}
