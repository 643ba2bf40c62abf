#pragma once

class EditorState;
class SigningService;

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

    /// VerifyEntries(true), GenerateKEP(true), then signing; "KEP file
    /// successfully built." when all three went through. True then.
    bool Build();

    /// The signing step with the Build Options page's fields: no PFX file
    /// means no signing (true); a blank target brings the page to the front
    /// with its message; a password field of "?" asks. A failed signature
    /// leaves the generated file unsigned and says so.
    bool SignKepFile();

    /// Signing and verification against the shipped "CAcerts.pem" of the
    /// program folder.
    static SigningService signingService();

private:
    EditorState &m_editor;
};
