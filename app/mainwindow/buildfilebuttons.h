#pragma once

#include <QObject>

class TfrmMain;

/// The browse buttons of the Build Options page: btnBuildKEP and btnBuildPFX
/// ask with the signing commands' file dialogs and put the choice into
/// editBuildKEP and editBuildPFX, as typing would.
class BuildFileButtons : public QObject
{
    Q_OBJECT

public:
    /// Becomes a child of the window.
    explicit BuildFileButtons(TfrmMain &window);

    /// Wires and enables the two buttons. Call once.
    void install();

    void BrowseBuildKEP();
    void BrowseBuildPFX();

private:
    TfrmMain &m_window;
};
