/*
 * Binds the Options and update-check actions of the main window to their handlers; install() has
 * to run once before either action does anything here, and the Options handler captures this, so
 * the object must live as long as the action can fire.
 */
#include "app/infocommands.h"

#include "app/busycursor.h"
#include "app/mainactions.h"
#include "app/tfrmmain.h"
#include "app/tfrmoptions.h"
#include "documents/dmmain.h"
#include "kep/updatecheck.h"

InfoCommands::InfoCommands(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

void InfoCommands::install()
{
    MainActions &actions = m_window.actions();
    actions.setHandler(QStringLiteral("actionOptions"), [this] { Options(); });
    actions.setHandler(QStringLiteral("actionCheckForUpdate"), [] { CheckForUpdate(); });
}

void InfoCommands::Options()
{
    if (TfrmOptions::execute(dmMain->Settings(), m_window.popupHints(), &m_window))
        m_window.ApplyDisplayFont();
}

void InfoCommands::CheckForUpdate()
{
    // The window waits for the server; the cursor says so while it does.
    UpdateCheck::RunUpdateCheck(true, [](const QString &address) {
        // Scoped to this lambda, so it ends as the fetch returns and before RunUpdateCheck() goes
        // on with the result.
        const BusyCursor busy;
        return UpdateCheck::FetchPublishedDocument(address);
    });
}
