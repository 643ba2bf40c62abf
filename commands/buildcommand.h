#pragma once

#include "commands/commandaction.h"

class EditorState;

/// The editor's "&Build": verify, generate and sign the current program's
/// KEP file by its Build Options, each step ending the build when it fails
/// or is cancelled (the step has said why, or the user cancelled). It keeps
/// nothing of its own between calls.
class BuildCommand
{
public:
    /// The command on editor.
    static BuildCommand of(EditorState &editor) { return BuildCommand(editor); }

    explicit BuildCommand(EditorState &editor);

    /// The window's action this command handles: actionBuild on editor.
    static CommandActions actions(EditorState &editor);

    /// VerifyEntries(true), GenerateKEP(true), then SignKepFile(true); "KEP
    /// file successfully built." when all three went through. True then.
    bool Build();

private:
    EditorState &m_editor;
};
