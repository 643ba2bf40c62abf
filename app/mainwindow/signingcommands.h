#pragma once

#include <QObject>
#include <QString>

#include <optional>

class SigningService;
class TfrmMain;

/// The window's signing commands: Sign and Verify on any KEP file the user
/// picks, the browse buttons of the Build Options page and the signing step
/// of Build. The flows and their messages are SigningService's; this class
/// gathers the inputs from the window and the dialogs.
class SigningCommands : public QObject
{
    Q_OBJECT

public:
    /// The help topic of the signing dialogs.
    static constexpr int SigningHelpTopic = 10390;

    /// Becomes a child of the window.
    explicit SigningCommands(TfrmMain &window);

    /// Sets the handlers of actionSignKEP and actionSignVerify and wires and
    /// enables the browse buttons btnBuildKEP and btnBuildPFX. Call once,
    /// before the menus and toolbars are built.
    void install();

    /// Asks for a KEP file, proposing the program's last KEP file, else the
    /// last one of any program, else "kep_file.xml", in DataFolder; the file
    /// need not exist. The choice is recorded as LastDIZSave. Nothing when
    /// cancelled.
    std::optional<QString> PickKEPFile(const QString &title, int helpTopic);
    /// Asks for the PFX file, proposing LastPFXFile; the choice is recorded
    /// there. Nothing when cancelled.
    std::optional<QString> PickPFXFile();

    /// Signs a KEP file in place and verifies it. The Sign command (build
    /// false) asks for the file, the certificate and the password; Build
    /// takes them from the Build Options page and shows nothing on success.
    /// True when the file was signed and verified, or when Build has no
    /// certificate to sign with.
    bool SignKepFile(bool build);

    /// The Verify command.
    void VerifyCommand();

    /// The browse buttons of the Build Options page.
    void BrowseBuildKEP();
    void BrowseBuildPFX();

    /// Verification against the shipped "CAcerts.pem" of the program folder.
    static SigningService service();

private:
    TfrmMain &m_window;
};
