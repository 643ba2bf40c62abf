#include "commands/buildcommand.h"

#include "editor/editorstate.h"
#include "commands/kepcommands.h"
#include "commands/verifycommands.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "signing/signingservice.h"

BuildCommand::BuildCommand(EditorState &editor)
    : m_editor(editor)
{
}

bool BuildCommand::Build()
{
    if (!VerifyCommands(m_editor).VerifyEntries(true))
        return false;
    if (!KepCommands(m_editor).GenerateKEP(true))
        return false;
    if (!SignKepFile())
        return false;
    userDialogs().information(Msg::SignBuildFinished);
    return true;
}

SigningService BuildCommand::signingService()
{
    return SigningService(SigningService::shippedTrustedCerts(dmMain->ExeFolder()));
}

bool BuildCommand::SignKepFile()
{
    const SigningService signing = signingService();
    const BuildSigningPlan plan = signing.planBuildSigning(m_editor.buildOptions());
    SigningResult result;
    if (plan.outcome) {
        result = *plan.outcome;
    } else {
        const BusyScope busy(m_editor);
        result = signing.signFile(plan.kepFile, plan.pfxFile, plan.password, true);
    }
    if (result.showBuildOptions)
        m_editor.showPage(EditorState::Page::BuildOptions);
    SigningService::report(result);
    return result.ok;
}
