#pragma once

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

    /// Options...: the dialog, and the display font again after OK.
    void Options();
    /// Check for Update...: the update check, telling also when nothing is new.
    static void CheckForUpdate();

private:
    TfrmMain &m_window;
};
