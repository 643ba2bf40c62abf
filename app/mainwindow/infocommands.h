#pragma once

#include "commands/commandaction.h"
#include "core/publisheraddresses.h"

#include <QObject>

class TfrmMain;

/// The window's commands around the program itself: Options, the update
/// check, the About window and the publisher's pages (and the Company
/// page's logo and link, which run KEP Info).
class InfoCommands : public QObject
{
    Q_OBJECT

public:
    /// Becomes a child of the window.
    explicit InfoCommands(TfrmMain &window);

    /// Sets the handlers of the commands. Call once.
    void install();
    /// The window's actions this class handles: actionOptions,
    /// actionCheckForUpdate, actionAbout, the publisher's pages (actionKEPInfo,
    /// actionFindExtensions, actionNewsgroup, actionKEPSites) and btnSubmit.
    CommandActions actions();

    /// Options...: the dialog, and the display font again after OK.
    void Options();
    /// Check for Update...: the update check, telling also when nothing is new.
    static void CheckForUpdate();
    /// KEP Info..., Find Available Extensions..., KEP Support Newsgroup...,
    /// KEP Sites... and Submit: the address from the settings on the desktop.
    static void OpenPublisherPage(PublisherAddress::Kind address);

private:
    TfrmMain &m_window;
};
