#include "app/buildcommand.h"

#include "app/kepcommands.h"
#include "app/mainactions.h"
#include "app/mainwindowpages.h"
#include "app/tfrmmain.h"
#include "app/verifycommands.h"
#include "documents/dmmain.h"
#include "documents/messages.h"
#include "documents/userdialogs.h"
#include "signing/signingservice.h"

#include <QLineEdit>

BuildCommand &BuildCommand::of(TfrmMain &window)
{
    if (auto *command = window.findChild<BuildCommand *>(QString(), Qt::FindDirectChildrenOnly))
        return *command;
    return *new BuildCommand(window);
}

BuildCommand::BuildCommand(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

bool BuildCommand::Build()
{
    if (!VerifyCommands::of(m_window).VerifyEntries(true))
        return false;
    if (!KepCommands::of(m_window).GenerateKEP(true))
        return false;
    if (!SignKepFile())
        return false;
    userDialogs().information(Msg::SignBuildFinished);
    return true;
}

bool BuildCommand::SignKepFile()
{
    const MainWindowPages &pages = m_window.pages();
    BuildOptions options;
    options.kepFile = pages.editBuildKEP()->text();
    options.pfxFile = pages.editBuildPFX()->text();
    options.password = pages.editBuildPwd()->text();

    const SigningService service(SigningService::shippedTrustedCerts(dmMain->ExeFolder()));
    const SigningResult result = service.signForBuild(options);
    if (result.showBuildOptions)
        m_window.showPage(pages.tsBuildOptions());
    SigningService::report(result);
    return result.ok;
}

void installKepCommands(TfrmMain &window)
{
    MainActions &actions = window.actions();
    TfrmMain *w = &window;
    actions.setHandler(QStringLiteral("actionImportKEP"), [w] { KepCommands::of(*w).ImportKEP(); });
    actions.setHandler(QStringLiteral("actionVerifyEntries"), [w] { VerifyCommands::of(*w).VerifyEntries(false); });
    actions.setHandler(QStringLiteral("actionGenKEP"), [w] { KepCommands::of(*w).GenerateKEP(false); });
    actions.setHandler(QStringLiteral("actionGenHTM"), [w] { KepCommands::of(*w).GenerateHTML(); });
    actions.setHandler(QStringLiteral("actionBuild"), [w] { BuildCommand::of(*w).Build(); });
}
