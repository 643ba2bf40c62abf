#pragma once

#include <QObject>

class TfrmMain;

/// The main window's "&Build": verify, generate and sign the current
/// program's KEP file by its Build Options, each step ending the build when
/// it fails or is cancelled (the step has said why, or the user cancelled).
class BuildCommand : public QObject
{
    Q_OBJECT

public:
    /// The command of window, made on first use and owned by it.
    static BuildCommand &of(TfrmMain &window);

    explicit BuildCommand(TfrmMain &window);

    /// VerifyEntries(true), GenerateKEP(true), then signing; "KEP file
    /// successfully built." when all three went through. True then.
    bool Build();

    /// The signing step, SigningCommands::SignKepFile(true) with the Build
    /// Options page's fields: no PFX file
    /// means no signing (true); a blank target brings the page to the front
    /// with its message; a password field of "?" asks. A failed signature
    /// leaves the generated file unsigned and says so.
    bool SignKepFile();

private:
    TfrmMain &m_window;
};

/// Gives the window's KEP commands their handlers: actionImportKEP,
/// actionVerifyEntries, actionGenKEP, actionGenHTM and actionBuild. Call
/// while the window sets up its commands, before the menus are laid out.
void installKepCommands(TfrmMain &window);
