/*
 * Ties command names to the handlers for the options dialog, the update check, the About window
 * and the publisher's pages. install passes the table that actions builds to the window's
 * MainActions, and the handlers run later, when a command is triggered.
 */
#include "app/mainwindow/infocommands.h"

#include "app/busycursor.h"
#include "app/mainwindow/mainactions.h"
#include "app/dialogs/taboutform.h"
#include "app/mainwindow/tfrmmain.h"
#include "app/dialogs/tfrmoptions.h"
#include "core/dmmain.h"
#include "core/publisheraddresses.h"
#include "commands/updatecheck.h"

InfoCommands::InfoCommands(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

void InfoCommands::install()
{
    // The Options and About handlers capture this, so the object has to live as long as they can
    // be called.
    m_window.actions().setHandlers(actions());
}

CommandActions InfoCommands::actions()
{
    CommandActions handled = {
        {QStringLiteral("actionOptions"), [this] { Options(); }},
        {QStringLiteral("actionCheckForUpdate"), [] { CheckForUpdate(); }},
        {QStringLiteral("actionAbout"), [this] { TAboutForm::execute(&m_window); }},
    };

    // The publisher's pages; Submit leads to the list of KEP-enabled sites.
    const struct {
        const char *command;
        PublisherAddress::Kind address;
    } pages[] = {
        {"actionKEPInfo", PublisherAddress::KEPHome},
        {"actionFindExtensions", PublisherAddress::Extensions},
        {"actionNewsgroup", PublisherAddress::Newsgroup},
        {"actionKEPSites", PublisherAddress::KEPSites},
        {"btnSubmit", PublisherAddress::KEPSites},
    };
    // Each handler copies the address kind, since the pages table is gone once this method
    // returns.
    for (const auto &page : pages)
        handled.push_back({QString::fromLatin1(page.command), [kind = page.address] { OpenPublisherPage(kind); }});
    return handled;
}

void InfoCommands::Options()
{
    // Font and validation are applied again only when the dialog reports true; otherwise the
    // window stays as it is.
    if (TfrmOptions::execute(dmMain->Settings(), m_window.popupHints(), &m_window)) {
        m_window.ApplyDisplayFont();
        m_window.applyLiveValidationSetting();
    }
}

void InfoCommands::CheckForUpdate()
{
    // The window waits for the server; the cursor says so while it does.
    UpdateCheck::RunUpdateCheck(true, [](const QString &address) {
        // Lives until the fetch returns or throws, so its scope covers the download and not the
        // rest of the check.
        const BusyCursor busy;
        return UpdateCheck::FetchPublishedDocument(address);
    });
}

void InfoCommands::OpenPublisherPage(PublisherAddress::Kind address)
{
    // The address is read from the settings at each call, not when the handlers are set up.
    dmMain->ShellOpen(PublisherAddress::read(dmMain->Settings(), address));
}
