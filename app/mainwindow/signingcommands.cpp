#include "app/mainwindow/signingcommands.h"

#include "app/busycursor.h"
#include "app/dialogs/tokenkeydialog.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/buildcommand.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "signing/pkcs11tokens.h"
#include "signing/signingservice.h"

#include <QCheckBox>
#include <QRadioButton>

#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString LastKEPFileKey = QStringLiteral("_LastKEPFile");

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

    const auto wire = [this](QToolButton *button, void (SigningCommands::*browse)()) {
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this, browse);
    };
    MainWindowPages &pages = m_window.pages();
    wire(pages.btnBuildKEP(), &SigningCommands::BrowseBuildKEP);
    wire(pages.btnBuildPFX(), &SigningCommands::BrowseBuildPFX);
    wire(pages.btnBuildKey(), &SigningCommands::ChooseBuildKey);
    wire(pages.btnBuildChain(), &SigningCommands::BrowseBuildChain);

    // An empty key URI is the PFX file: choosing the token asks for a key,
    // choosing the PFX file again forgets it.
    connect(pages.rbSignWithToken(), &QRadioButton::clicked, this, [this] {
        if (m_window.pages().editBuildKeyURI()->text().isEmpty())
            ChooseBuildKey();
        showSignWith();
    });
    connect(pages.rbSignWithPFX(), &QRadioButton::clicked, this, [this] {
        m_window.pages().editBuildKeyURI()->clear();
        showSignWith();
    });
    connect(pages.editBuildKeyURI(), &QLineEdit::textChanged, this, &SigningCommands::showSignWith);
    showSignWith();
}

void SigningCommands::showSignWith()
{
    MainWindowPages &pages = m_window.pages();
    const bool onToken = !pages.editBuildKeyURI()->text().isEmpty();
    pages.rbSignWithToken()->setChecked(onToken);
    pages.rbSignWithPFX()->setChecked(!onToken);
    for (QWidget *pfx : std::initializer_list<QWidget *>{pages.editBuildPFX(), pages.btnBuildPFX(), pages.editBuildPwd()})
        pfx->setEnabled(!onToken);
    for (QWidget *token : std::initializer_list<QWidget *>{pages.editBuildChain(), pages.btnBuildChain(),
                                                           pages.chkBuildSha256()})
        token->setEnabled(onToken);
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
    if (chosen)
        settings().WriteStringSetting(Setting::LastDIZSave, *chosen);
    return chosen;
}

std::optional<QString> SigningCommands::PickPFXFile()
{
    QString proposed = settings().ReadStringSetting(Setting::LastPFXFile);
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
    if (build)
        return BuildCommand(m_window).SignKepFile();
    const std::optional<QString> kep = PickKEPFile(Msg::SignPickKEPToSign, SigningHelpTopic);
    if (!kep)
        return false;
    const std::optional<UserDialogs::SigningKeyKind> kind = userDialogs().askSigningKeyKind();
    if (!kind)
        return false;
    SigningKey key;
    if (*kind == UserDialogs::SigningKeyKind::TokenKey) {
        const std::optional<QString> uri = PickTokenKey();
        if (!uri)
            return false;
        key.key = *uri;
        if (!SigningService::obtainPin(key))
            return false;
    } else {
        const std::optional<QString> pfx = PickPFXFile();
        if (!pfx)
            return false;
        const std::optional<QString> password = SigningService::queryPassword();
        if (!password)
            return false;
        key.key = *pfx;
        key.secret = *password;
    }
    SigningResult result;
    {
        const BusyCursor busy;
        result = service().signFile(*kep, key, false);
    }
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
    if (const std::optional<QString> chosen = PickKEPFile(QString(), 0))
        m_window.pages().editBuildKEP()->setText(*chosen);
}

void SigningCommands::BrowseBuildPFX()
{
    if (const std::optional<QString> chosen = PickPFXFile())
        m_window.pages().editBuildPFX()->setText(*chosen);
}

void SigningCommands::BrowseBuildChain()
{
    UserDialogs::FileRequest request;
    request.title = Msg::SignPickChain;
    request.filter = Msg::SignChainFilter;
    request.proposedName = m_window.pages().editBuildChain()->text();
    request.folder = dmMain->DataFolder();
    if (const std::optional<QString> chosen = userDialogs().openFileName(request))
        m_window.pages().editBuildChain()->setText(*chosen);
}

std::optional<QString> SigningCommands::PickTokenKey()
{
    const TokenKeyDialog::Identity identity{m_window.fieldText(QStringLiteral("Company_Name")),
                                            m_window.fieldText(QStringLiteral("Author_First_Name")),
                                            m_window.fieldText(QStringLiteral("Author_Last_Name"))};
    TokenKeyDialog dialog(identity, [] { return Pkcs11Tokens::list(); }, &m_window);
    if (dialog.exec() != QDialog::Accepted || dialog.keyUri().isEmpty())
        return std::nullopt;
    return dialog.keyUri();
}

void SigningCommands::ChooseBuildKey()
{
    if (const std::optional<QString> chosen = PickTokenKey()) {
        m_window.pages().editBuildKeyURI()->setText(*chosen);
        // The token's name and the key's come first; the rest scrolls.
        m_window.pages().editBuildKeyURI()->setCursorPosition(0);
    }
}
