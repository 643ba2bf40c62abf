/*
 * Refuses generation with an error message unless company name and program name are both filled
 * in.
 */
#include "commands/editorstate.h"

#include "documents/messages.h"
#include "documents/userdialogs.h"

bool EditorState::CheckNamesForGeneration()
{
    if (!companyName().isEmpty() && !programName().isEmpty())
        return true;
    userDialogs().error(Msg::NamesBlankForGeneration);
    return false;
}
