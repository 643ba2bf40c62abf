// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class TfrmMain;

/// The buttons of the Build Options page: btnBuildKEP, btnBuildPFX and
/// btnBuildChain ask with the signing commands' file dialogs, btnBuildKey
/// with the key chooser, and put the choice into their fields, as typing
/// would. The "Sign with" choice follows the key URI: a key on a token when
/// there is one, the PFX file otherwise.
class BuildFileButtons : public QObject
{
    Q_OBJECT

public:
    /// Becomes a child of the window.
    explicit BuildFileButtons(TfrmMain &window);

    /// Wires and enables the buttons and the "Sign with" choice. Call once.
    void install();

    void BrowseBuildKEP();
    void BrowseBuildPFX();
    void BrowseBuildChain();
    /// The key chooser of "Key on a token": its choice goes to editBuildKeyURI.
    void ChooseBuildKey();

private:
    void connectButtons();
    void showSignWith();

    TfrmMain &m_window;
};
