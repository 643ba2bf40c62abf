/*
 * Collects what signing and verifying need from dialogs and hands it to SigningService, whose
 * result is then reported. The Sign and Verify commands and the browse buttons share the two
 * pickers, so a file chosen through one is remembered in the settings for the others. A cancelled
 * dialog ends the command at that point without a report. Signing for Build takes a separate path
 * through BuildCommand and asks nothing here. install connects the commands and buttons to these
 * methods.
 */
#include "app/mainwindow/signingcommands.h"

#include "app/busycursor.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/buildcommand.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "signing/signingservice.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString LastKEPFileKey = QStringLiteral("_LastKEPFile");

// Looks at the text alone, not at the disk: "/data/kep.xml" has a name part, while "/data/" and an
// empty path have none.
bool hasFileNamePart(const QString &path)
{
    return !QFileInfo(path).fileName().isEmpty();
}

} // namespace

SigningCommands::SigningCommands(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

void SigningCommands::install()
{
    MainActions &actions = m_window.actions();
    actions.setHandler(QStringLiteral("actionSignKEP"), [this] { SignKepFile(false); });
    actions.setHandler(QStringLiteral("actionSignVerify"), [this] { VerifyCommand(); });

    // Takes a pointer to a member function, so that both browse buttons are enabled and connected
    // in the same way.
    const auto wire = [this](QToolButton *button, void (SigningCommands::*browse)()) {
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this, browse);
    };
    wire(m_window.pages().btnBuildKEP(), &SigningCommands::BrowseBuildKEP);
    wire(m_window.pages().btnBuildPFX(), &SigningCommands::BrowseBuildPFX);
}

SigningService SigningCommands::service()
{
    return BuildCommand::signingService();
}

std::optional<QString> SigningCommands::PickKEPFile(const QString &title, int helpTopic)
{
    // The help system that would show helpTopic has no place in the dialog
    // interface; the topic is kept for it.
    Q_UNUSED(helpTopic);
    QString proposed;
    const QString program = m_window.programName();
    if (!program.isEmpty())
        proposed = settings().ReadString(program, LastKEPFileKey);
    if (proposed.isEmpty())
        proposed = settings().ReadStringSetting(Setting::LastDIZSave);
    // This also catches a stored value that is just a folder, such as "/data/", which passes the
    // isEmpty test above; it goes straight to the default name without trying LastDIZSave.
    if (!hasFileNamePart(proposed))
        proposed = Msg::SignDefaultKEPName;

    UserDialogs::FileRequest request;
    request.title = title;
    request.filter = Msg::SignKEPFilter;
    request.proposedName = proposed;
    request.folder = dmMain->DataFolder();
    // An open dialog that also takes a name not there yet: a Build target is
    // written later, and a missing file to sign or verify is the library's to report.
    request.mustExist = false;
    const std::optional<QString> chosen = userDialogs().openFileName(request);
    // Cancelling leaves the remembered file as it was.
    if (chosen)
        settings().WriteStringSetting(Setting::LastDIZSave, *chosen);
    return chosen;
}

std::optional<QString> SigningCommands::PickPFXFile()
{
    QString proposed = settings().ReadStringSetting(Setting::LastPFXFile);
    // With no usable name the proposal stays empty, as a certificate has no default name to fall
    // back on.
    if (!hasFileNamePart(proposed))
        proposed.clear();

    UserDialogs::FileRequest request;
    request.title = Msg::SignPickPFX;
    request.filter = Msg::SignPFXFilter;
    request.proposedName = proposed;
    request.folder = dmMain->DataFolder();
    const std::optional<QString> chosen = userDialogs().openFileName(request);
    if (chosen)
        settings().WriteStringSetting(Setting::LastPFXFile, *chosen);
    return chosen;
}

bool SigningCommands::SignKepFile(bool build)
{
    // Build branches off before any dialog is opened.
    if (build)
        return BuildCommand(m_window).SignKepFile();
    // The inputs are asked for in turn, and each cancel returns false before anything is signed.
    // Files picked before the cancel have already been recorded in the settings.
    const std::optional<QString> kep = PickKEPFile(Msg::SignPickKEPToSign, SigningHelpTopic);
    if (!kep)
        return false;
    const std::optional<QString> pfx = PickPFXFile();
    if (!pfx)
        return false;
    const std::optional<QString> password = SigningService::queryPassword();
    if (!password)
        return false;
    SigningResult result;
    {
        // The block ends the busy cursor before the page is switched and the result is reported.
        const BusyCursor busy;
        result = service().signFile(*kep, *pfx, *password, false);
    }
    // The switch comes before the report, so the page to correct is already in front when the
    // message appears.
    if (result.showBuildOptions)
        m_window.showPage(m_window.pages().tsBuildOptions());
    SigningService::report(result);
    return result.ok;
}

void SigningCommands::VerifyCommand()
{
    const std::optional<QString> kep = PickKEPFile(Msg::SignPickKEPToVerify, SigningHelpTopic);
    if (!kep)
        return;
    SigningResult result;
    {
        const BusyCursor busy;
        result = service().verifyFile(*kep);
    }
    SigningService::report(result);
}

void SigningCommands::BrowseBuildKEP()
{
    // The choice is recorded as LastDIZSave too, so the Sign command can propose it later; on
    // cancel the field keeps its text.
    if (const std::optional<QString> chosen = PickKEPFile(QString(), 0))
        m_window.pages().editBuildKEP()->setText(*chosen);
}

void SigningCommands::BrowseBuildPFX()
{
    if (const std::optional<QString> chosen = PickPFXFile())
        m_window.pages().editBuildPFX()->setText(*chosen);
}
