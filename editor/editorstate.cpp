/*
 * Stops generation with an error dialog while the company or program name is empty.
 */
#include "editor/editorstate.h"

#include "core/messages.h"
#include "core/userdialogs.h"

bool EditorState::CheckNamesForGeneration()
{
    if (!companyName().isEmpty() && !programName().isEmpty())
        return true;
    userDialogs().error(Msg::NamesBlankForGeneration);
    return false;
}
