#pragma once

#include "commands/commandaction.h"
#include "core/userdialogs.h"

#include <QString>

#include <optional>

class EditorState;

/// What a caller without a window gives Build in advance instead of being
/// asked.
struct BuildAnswers
{
    /// The answer to the question about errors found (Ok stops and shows the
    /// report, Ignore goes on); nothing: asked.
    std::optional<UserDialogs::Answer> errors;
    /// The PFX password, taken as it is in place of the Build Options'
    /// password field (or the PIN of their key on a token); nothing: the
    /// field's (a "?" asks), or the PIN is asked for.
    std::optional<QString> password;
};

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

    /// How a build ended: built, stopped by the errors verification found,
    /// or stopped by another step (which said why, or was cancelled).
    enum class Outcome { Built, StoppedByErrors, Stopped };
    /// Build with the answers given in advance.
    Outcome Build(const BuildAnswers &answers);

private:
    EditorState &m_editor;
};
