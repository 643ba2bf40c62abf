// SPDX-License-Identifier: GPL-3.0-or-later
#include "signing/signingservice.h"

#include "core/atomicfile.h"
#include "core/filename.h"
#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/passwordstore.h"
#include "core/userdialogs.h"
#include "signing/inksealclient.h"
#include "signing/pkcs11tokens.h"

#include <sys/stat.h>

namespace {

SigningResult success(SigningResult::Box box = SigningResult::Box::None, const QString &message = QString())
{
    return {true, box, message, false};
}

SigningResult failure(SigningResult::Box box, const QString &message)
{
    return {false, box, message, false};
}

// How the library begins every refusal of a wrong PIN.
const QString WrongPinMessage = QStringLiteral("Error: The PIN is wrong");

/// Why the library must not be handed the file: it is there and is no
/// regular file. Empty otherwise; a missing file is the library's to report.
QString specialFileReason(const QString &path)
{
    struct stat info{};
    // stat follows links, so a link to a pipe is judged by the pipe. An empty path stands for an
    // optional file that was not given.
    if (path.isEmpty() || ::stat(FileName::toNative(path).constData(), &info) != 0)
        return {};
    return InputLimits::notRegularReason(info.st_mode);
}

bool isBlankOrControl(QChar c)
{
    // Covers U+0000 to U+0020, so tabs and line breaks count, but a no-break space (U+00A0) does
    // not.
    return c.unicode() <= 0x20;
}

} // namespace

SigningService::SigningService(QString trustedCertsPath)
    : m_trustedCerts(std::move(trustedCertsPath))
{
}

QString SigningService::shippedTrustedCerts(const QString &exeFolder)
{
    // The parts are joined as they are, so exeFolder must end with its separator: "/opt/app/"
    // gives "/opt/app/CAcerts.pem".
    return exeFolder + QStringLiteral("CAcerts.pem");
}

SigningResult SigningService::signFile(const QString &kepPath, const QString &pfxPath,
                                       const QString &password, bool build,
                                       const QString &outPath) const
{
    return signFile(kepPath, SigningKey{pfxPath, password, QString(), QString(), QString()}, build, outPath);
}

// Signs, then verifies the signed file against the trusted certificates. A failed verification is
// returned as a failure although the signed file is already in place, and its message says that
// the signing itself succeeded. With build set, full success asks for no box.
SigningResult SigningService::signFile(const QString &kepPath, const SigningKey &key, bool build,
                                       const QString &outPath) const
{
    const QString target = outPath.isEmpty() ? kepPath : outPath;
    // The library opens the files itself and replaces the target by name: a
    // named pipe is refused before it could wait for ever, and a link is
    // written through to its end, so every link of a chain stays.
    const bool keyIsFile = !Pkcs11Tokens::isUri(key.key);
    QString written;
    QString error;
    // The checks stop at the first refusal, whose reason is left in error for the message. A token
    // URI is no path and is passed over. resolveTarget comes last and fills written, the path the
    // library signs into, while target remains the name used for messages and verification.
    if (!(error = specialFileReason(kepPath)).isEmpty() || (keyIsFile && !(error = specialFileReason(key.key)).isEmpty())
        || !(error = specialFileReason(key.chainFile)).isEmpty() || !AtomicFile::resolveTarget(target, &written, &error))
        return failure(SigningResult::Box::Warning, Msg::SignFailed.arg(error));
    // A PFX file with neither chain nor digest goes through the plain PFX call; a token URI, a
    // chain file or a digest needs the wider one.
    const bool asBefore = keyIsFile && key.chainFile.isEmpty() && key.digest.isEmpty();
    const int signedFile = asBefore
        ? InkSeal::SignFilePfx(kepPath, written, key.key, key.secret)
        : InkSeal::SignFileKey(kepPath, written, key.key, key.secret, key.chainFile, key.digest);
    if (signedFile != 0) {
        const QString reason = InkSeal::LastSignError();
        // The entry name is set only for a PIN held in the password store. Dropping a wrong one
        // makes the next attempt ask the user; repeating it could lock the token, as tokens
        // commonly allow few wrong tries.
        if (!key.rememberedPinEntry.isEmpty() && reason.startsWith(WrongPinMessage))
            passwordStore().forget(key.rememberedPinEntry);
        QString text = Msg::SignFailed.arg(reason);
        // The build has written the KEP file already; say that it stays unsigned.
        if (build)
            text += Msg::SignMessageSeparator + Msg::SignBuildLeftUnsigned.arg(target);
        SigningResult failed = failure(SigningResult::Box::Warning, text);
        // The library's words when the PFX key does not open with the password.
        failed.keyNotOpened = InkSeal::LastSignError().contains(QLatin1String("private key"));
        return failed;
    }
    if (InkSeal::VerifyFile(target, m_trustedCerts, QString()) != 0)
        return failure(SigningResult::Box::Warning,
                       Msg::SignSucceeded + Msg::SignMessageSeparator
                           + Msg::SignVerifyFailed.arg(InkSeal::LastSignError()));
    if (build)
        return success();
    return success(SigningResult::Box::Information,
                   Msg::SignSucceeded + Msg::SignMessageSeparator + Msg::SignVerifySucceeded);
}

// Success asks for a box here too, unlike signing for a build.
SigningResult SigningService::verifyFile(const QString &kepPath, const QString &crlPath) const
{
    if (const QString reason = specialFileReason(kepPath); !reason.isEmpty())
        return failure(SigningResult::Box::Warning, Msg::SignVerifyFailed.arg(reason));
    if (InkSeal::VerifyFile(kepPath, m_trustedCerts, crlPath) != 0)
        return failure(SigningResult::Box::Warning, Msg::SignVerifyFailed.arg(InkSeal::LastSignError()));
    return success(SigningResult::Box::Information, Msg::SignVerifySucceeded);
}

SigningResult SigningService::signForBuild(const BuildOptions &options) const
{
    const BuildSigningPlan plan = planBuildSigning(options);
    // An outcome means that there is nothing left to do: no key is configured, the options were
    // refused or a prompt was cancelled.
    if (plan.outcome)
        return *plan.outcome;
    return signFile(plan.kepFile, plan.key, true);
}

// Gathers what signing needs, prompts included, without signing anything. The caller must look at
// outcome first: only when it is unset are kepFile and key ready for signFile. A token URI takes
// precedence over a PFX file when both are set.
BuildSigningPlan SigningService::planBuildSigning(const BuildOptions &options,
                                                 const std::optional<QString> &pin) const
{
    BuildSigningPlan plan;
    const bool onToken = !options.keyUri.isEmpty();
    if (!onToken && options.pfxFile.isEmpty()) {
        // No key at all counts as success, so a build without signing passes silently. This comes
        // before the test of the KEP file name, which such a build therefore does not need.
        plan.outcome = success();
        return plan;
    }
    if (options.kepFile.isEmpty()) {
        SigningResult refused = failure(SigningResult::Box::Error, Msg::SignBuildTargetMissing);
        refused.showBuildOptions = true;
        plan.outcome = refused;
        return plan;
    }
    plan.kepFile = options.kepFile;
    plan.key.chainFile = options.chainFile;
    plan.key.digest = options.digest;
    if (onToken) {
        plan.key.key = options.keyUri;
        // A PIN passed in replaces both the stored one and the prompt, even when it is empty. It
        // carries no entry name, so a refusal by the token removes nothing from the password
        // store.
        if (pin)
            plan.key.secret = *pin;
        else if (!obtainPin(plan.key))
            plan.outcome = failure(SigningResult::Box::None, QString());
        return plan;
    }
    plan.key.key = options.pfxFile;
    plan.key.secret = options.password;
    if (asksForPassword(plan.key.secret)) {
        const std::optional<QString> typed = queryPassword();
        if (!typed) {
            // With no box and no text, report shows nothing after the user has cancelled.
            plan.outcome = failure(SigningResult::Box::None, QString());
            return plan;
        }
        // The answer is not tested again, so a password that really is "?" can be entered at the
        // prompt.
        plan.key.secret = *typed;
    }
    return plan;
}

// The URI goes in unchanged, so two spellings of the same key have separate entries.
QString SigningService::pinEntry(const QString &keyUri)
{
    return QStringLiteral("PKCS#11 PIN for ") + keyUri;
}

// Fills key.secret from the password store or else from the user. Any status but Done leads to the
// prompt, an unreachable keyring included; false means that the prompt was cancelled.
bool SigningService::obtainPin(SigningKey &key)
{
    const QString entry = pinEntry(key.key);
    const PasswordStore::Result remembered = passwordStore().read(entry);
    if (remembered.status == PasswordStore::Status::Done) {
        key.secret = remembered.password;
        // Lets signFile forget the stored PIN if the token refuses it.
        key.rememberedPinEntry = entry;
        return true;
    }
    const std::optional<UserDialogs::PinAnswer> typed = userDialogs().askPin(Pkcs11Tokens::tokenLabel(key.key));
    if (!typed)
        return false;
    key.secret = typed->pin;
    // The PIN is stored before it has been tried, and the entry name lets signFile take it back if
    // it proves wrong. When storing fails, the PIN still serves this signing and no entry is
    // noted.
    if (typed->remember && passwordStore().store(entry, typed->pin).status == PasswordStore::Status::Done)
        key.rememberedPinEntry = entry;
    return true;
}

bool SigningService::asksForPassword(const QString &typed)
{
    qsizetype begin = 0;
    qsizetype end = typed.size();
    while (begin < end && isBlankOrControl(typed[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(typed[end - 1]))
        --end;
    // Blank or empty text ends with begin equal to end, so the length test also keeps typed[begin]
    // within the text.
    return end - begin == 1 && typed[begin] == QLatin1Char('?');
}

std::optional<QString> SigningService::queryPassword()
{
    return userDialogs().askPassword(Msg::SignPasswordCaption, Msg::SignPasswordPrompt);
}

// Goes by the box alone, not by success or failure, so a silent result of either kind may be
// passed in.
void SigningService::report(const SigningResult &result)
{
    switch (result.box) {
    case SigningResult::Box::None:
        break;
    case SigningResult::Box::Information:
        userDialogs().information(result.message);
        break;
    case SigningResult::Box::Warning:
        userDialogs().warning(result.message);
        break;
    case SigningResult::Box::Error:
        userDialogs().error(result.message);
        break;
    }
}
