#pragma once

#include "commands/commandaction.h"
#include "signing/signingservice.h"

#include <QString>

#include <optional>

class EditorState;

/// What the Sign command signs when a caller without a window gives it the
/// inputs: the KEP file, the key (a PFX file and its password, or a key on a
/// token and its PIN, with a chain and a digest), and where the signed file
/// goes (empty: in place).
struct SignRequest
{
    QString kepFile;
    SigningKey key;
    QString outputFile;
};

/// The signing commands of the window and vantrel-cli: Sign and Verify on
/// any KEP file, and the signing step of Build. The flows and their messages
/// are SigningService's; these commands gather the inputs, from the user
/// through userDialogs() (the file dialogs propose the program's last KEP
/// file), from the Build Options, or as arguments. They keep nothing of
/// their own between calls.
class SigningCommands
{
public:
    /// The help topic of the signing dialogs.
    static constexpr int SigningHelpTopic = 10390;

    /// The commands on editor, verifying against the shipped "CAcerts.pem"
    /// of the program folder.
    explicit SigningCommands(EditorState &editor);
    /// The commands without an editor (vantrel-cli's sign and
    /// verify-signature), verifying against trustedCerts. They need no
    /// application context for signKepFile() and verifySignature().
    explicit SigningCommands(const QString &trustedCerts);

    /// The window's actions these commands handle: actionSignKEP and
    /// actionSignVerify on editor.
    static CommandActions actions(EditorState &editor);

    /// Asks for a KEP file, proposing the program's last KEP file, else the
    /// last one of any program, else "kep_file.xml", in DataFolder; the file
    /// need not exist. The choice is recorded as LastDIZSave. Nothing when
    /// cancelled.
    std::optional<QString> PickKEPFile(const QString &title, int helpTopic);
    /// Asks for the PFX file, proposing LastPFXFile; the choice is recorded
    /// there. Nothing when cancelled.
    std::optional<QString> PickPFXFile();

    /// Asks for a key on a token with the key chooser, marking the
    /// certificates that name the program's company or author. Nothing when
    /// cancelled.
    std::optional<QString> PickTokenKey();

    /// Signs a KEP file in place and verifies it. The Sign command (build
    /// false) asks for the file, then whether to sign with a PFX file (the
    /// certificate and its password) or a key on a token (the key chooser
    /// and the token's PIN); Build takes them from the Build Options and
    /// shows nothing on success.
    /// True when the file was signed and verified, or when Build has no
    /// certificate to sign with.
    bool SignKepFile(bool build);

    /// The Verify command: asks for the file and says what its signature is worth.
    void VerifyCommand();

    /// Sign with the inputs given: signs, then verifies the signed file, with
    /// the Sign command's messages. Asks nothing.
    bool signKepFile(const SignRequest &request);

    /// The Build's signing step with the Build Options. A password given
    /// takes the place of the password field (or the token's PIN) as it is:
    /// nothing is asked.
    bool signBuildTarget(const std::optional<QString> &password = std::nullopt);

    /// Verify on a given file, with the Verify command's messages; crlFile
    /// (empty: none) is the revocation list the check also consults. True
    /// when the signature verified.
    bool verifySignature(const QString &kepFile, const QString &crlFile = QString());

    /// Signing and verification against the shipped "CAcerts.pem" of the
    /// program folder.
    static SigningService service();

private:
    /// Shows the result, with the Build Options page in front when it asks for that.
    bool report(const SigningResult &result);

    EditorState *m_editor = nullptr;
    SigningService m_service;
};
