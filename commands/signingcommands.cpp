/*
 * Collects what signing and verification need, hands it to SigningService and reports the result.
 * The interactive Sign command ends in signKepFile, the Build step in signBuildTarget, and Verify
 * in verifySignature; these three pass their SigningResult to report, whose return value is the
 * caller's answer. m_editor is null when the object was made from a certificate path, and the
 * paths usable without a window test for that.
 */
#include "commands/signingcommands.h"

#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "editor/editorstate.h"

#include <QFileInfo>

namespace {

// Same text as KepFiles::LastKEPFileKey; changing only one of them would make the two name
// different settings.
const QString LastKEPFileKey = QStringLiteral("_LastKEPFile");

bool hasFileNamePart(const QString &path)
{
    return !QFileInfo(path).fileName().isEmpty();
}

} // namespace

// Calls service(), which reads the program folder from dmMain, so dmMain must be set up before
// construction. The other constructor does not touch it.
SigningCommands::SigningCommands(EditorState &editor)
    : m_editor(&editor)
    , m_service(service())
{
}

SigningCommands::SigningCommands(const QString &trustedCerts)
    : m_service(trustedCerts)
{
}

CommandActions SigningCommands::actions(EditorState &editor)
{
    // The lambdas hold the editor by reference, so it must outlive the returned actions. A fresh
    // SigningCommands is made whenever an action runs.
    return {
        {QStringLiteral("actionSignKEP"), [&editor] { SigningCommands(editor).SignKepFile(false); }},
        {QStringLiteral("actionSignVerify"), [&editor] { SigningCommands(editor).VerifyCommand(); }},
    };
}

SigningService SigningCommands::service()
{
    return SigningService(SigningService::shippedTrustedCerts(dmMain->ExeFolder()));
}

std::optional<QString> SigningCommands::PickKEPFile(const QString &title, int helpTopic)
{
    // The help system that would show helpTopic has no place in the dialog
    // interface; the topic is kept for it.
    Q_UNUSED(helpTopic);
    QString proposed;
    const QString program = m_editor ? m_editor->programName() : QString();
    if (!program.isEmpty())
        proposed = settings().ReadString(program, LastKEPFileKey);
    // Only an empty entry falls back to LastDIZSave; an entry without a file-name part goes
    // straight to the default name below.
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
    // Cancelling leaves the setting as it was.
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

// A cancelled question returns false before anything is signed, though file choices made up to
// then stay recorded in the settings.
bool SigningCommands::SignKepFile(bool build)
{
    if (build)
        return signBuildTarget();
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
        // The key is named before obtainPin is called, because that call receives the whole
        // SigningKey.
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
    // The empty output file means the chosen KEP file is signed in place.
    return signKepFile({*kep, key, QString()});
}

std::optional<QString> SigningCommands::PickTokenKey()
{
    const auto field = [this](const char *name) {
        // Without an editor the three names are empty, and the chooser is still opened.
        return m_editor ? m_editor->fieldText(QString::fromLatin1(name)) : QString();
    };
    return userDialogs().chooseTokenKey({field("Company_Name"), field("Author_First_Name"), field("Author_Last_Name")});
}

bool SigningCommands::signKepFile(const SignRequest &request)
{
    SigningResult result;
    {
        // The inner block ends the busy scope before report runs, so messages are not shown while
        // the editor is still marked busy.
        std::optional<BusyScope> busy;
        if (m_editor)
            busy.emplace(*m_editor);
        result = m_service.signFile(request.kepFile, request.key, false, request.outputFile);
    }
    return report(result);
}

// Needs the constructor that takes an editor: m_editor is used here without a null test.
bool SigningCommands::signBuildTarget(const std::optional<QString> &password)
{
    BuildOptions options = m_editor->buildOptions();
    // A password given in advance is taken as it is: the field is not read,
    // so not even a "?" in it asks.
    if (password)
        options.password.clear();
    BuildSigningPlan plan = m_service.planBuildSigning(options, password);
    // The plan supplies the key, so the given password can only be put in afterwards. It is not
    // needed when the plan already carries an outcome.
    if (password && !plan.outcome)
        plan.key.secret = *password;
    SigningResult result;
    // An outcome set by the plan is final: signing is skipped and that result is reported as it
    // stands.
    if (plan.outcome) {
        result = *plan.outcome;
    } else {
        const BusyScope busy(*m_editor);
        result = m_service.signFile(plan.kepFile, plan.key, true);
    }
    return report(result);
}

void SigningCommands::VerifyCommand()
{
    const std::optional<QString> kep = PickKEPFile(Msg::SignPickKEPToVerify, SigningHelpTopic);
    if (kep)
        verifySignature(*kep);
}

bool SigningCommands::verifySignature(const QString &kepFile, const QString &crlFile)
{
    SigningResult result;
    {
        std::optional<BusyScope> busy;
        if (m_editor)
            busy.emplace(*m_editor);
        result = m_service.verifyFile(kepFile, crlFile);
    }
    return report(result);
}

bool SigningCommands::report(const SigningResult &result)
{
    // The page is brought forward before the message is reported, so the fields concerned are
    // already in front.
    if (result.showBuildOptions && m_editor)
        m_editor->showPage(EditorPage::BuildOptions);
    SigningService::report(result);
    return result.ok;
}
