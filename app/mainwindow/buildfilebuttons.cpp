#include "app/mainwindow/buildfilebuttons.h"

#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/signingcommands.h"

#include <QLineEdit>
#include <QToolButton>

BuildFileButtons::BuildFileButtons(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

void BuildFileButtons::install()
{
    const auto wire = [this](QToolButton *button, void (BuildFileButtons::*browse)()) {
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this, browse);
    };
    wire(m_window.pages().btnBuildKEP(), &BuildFileButtons::BrowseBuildKEP);
    wire(m_window.pages().btnBuildPFX(), &BuildFileButtons::BrowseBuildPFX);
}

void BuildFileButtons::BrowseBuildKEP()
{
    if (const std::optional<QString> chosen = SigningCommands(m_window).PickKEPFile(QString(), 0))
        m_window.pages().editBuildKEP()->setText(*chosen);
}

void BuildFileButtons::BrowseBuildPFX()
{
    if (const std::optional<QString> chosen = SigningCommands(m_window).PickPFXFile())
        m_window.pages().editBuildPFX()->setText(*chosen);
}
