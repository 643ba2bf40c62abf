/*
 * Runs the command line's signing, signature checking and token listing, and turns the outcome
 * into an exit status. Each command first checks the --settings path, then resolves its file
 * arguments, and only after that does the work, so a bad path ends the run before a key is used.
 * signingKey gathers key, chain, digest and secret for signing; InstalledDialogs must be alive
 * while SigningCommands runs, since that is where its messages go.
 */
#include "cli/signcommands.h"

#include "cli/clicommandline.h"
#include "cli/clidialogs.h"
#include "cli/clierror.h"
#include "cli/clifiles.h"
#include "cli/passwordsource.h"
#include "commands/signingcommands.h"
#include "core/messages.h"
#include "signing/pkcs11tokens.h"

#include <cstdio>

namespace {

// The dialogs of one signing command, installed while it runs.
class InstalledDialogs
{
public:
    // m_dialogs is already constructed when this body runs, and the destructor body puts the
    // previous dialogs back before m_dialogs is destroyed, so the installed pointer refers to a
    // live object throughout.
    InstalledDialogs() { m_previous = setUserDialogs(&m_dialogs); }
    ~InstalledDialogs() { setUserDialogs(m_previous); }
    InstalledDialogs(const InstalledDialogs &) = delete;
    InstalledDialogs &operator=(const InstalledDialogs &) = delete;

private:
    CliDialogs m_dialogs;
    UserDialogs *m_previous = nullptr;
};

// Without --ca, the certificates are looked up from the program's own folder. An empty --ca value
// counts as not given.
QString trustedCerts(const CliCommandLine &line)
{
    const QString ca = line.value(QStringLiteral("--ca"));
    return ca.isEmpty() ? SigningService::shippedTrustedCerts(CliFiles::programFolder())
                        : CliFiles::inputFile(ca);
}

// These commands read no setting, but a --settings file that cannot be read
// is bad input all the same.
void checkSettingsFile(const CliCommandLine &line)
{
    if (!line.settingsFile().isEmpty())
        CliFiles::inputFile(line.settingsFile());
}

// --pfx, or --key naming a PFX file or a key on a token; the secret that
// goes with it.
SigningKey signingKey(const CliCommandLine &line)
{
    SigningKey key;
    // --pfx wins when both are given.
    const QString named = line.has(QStringLiteral("--pfx")) ? line.value(QStringLiteral("--pfx"))
                                                            : line.value(QStringLiteral("--key"));
    const bool onToken = Pkcs11Tokens::isUri(named);
    // A PIN inside the URI is refused before any PIN source is read or prompted for.
    if (onToken && Pkcs11Tokens::uriHoldsPin(named))
        throw usageError(Msg::CliUsagePinInUri);
    // A token URI is no path, so it skips the file check and is passed on as typed.
    key.key = onToken ? named : CliFiles::inputFile(named);
    if (line.has(QStringLiteral("--chain")))
        key.chainFile = CliFiles::inputFile(line.value(QStringLiteral("--chain")));
    key.digest = line.value(QStringLiteral("--digest"));
    if (onToken) {
        PasswordSource pin(line.value(QStringLiteral("--pin-file")), PasswordSource::Secret::TokenPin);
        key.secret = pin.password();
    } else {
        PasswordSource password(line.value(QStringLiteral("--password-file")));
        key.secret = password.password();
    }
    return key;
}

void printLine(const QString &text)
{
    std::fputs(CliDialogs::printable(text + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

void printToken(const TokenInfo &token)
{
    printLine(Msg::CliTokenTitle.arg(token.label));
    printLine(Msg::CliTokenModule.arg(token.module));
    printLine(Msg::CliTokenSerial.arg(token.serial));
    // The PIN pad is tested first, so a token with both pinPad and needsPin set is reported as
    // having a pad.
    printLine(token.pinPad ? Msg::CliTokenPinPad : token.needsPin ? Msg::CliTokenPinNeeded : Msg::CliTokenPinNotNeeded);
    if (token.pinRefused)
        printLine(Msg::CliTokenPinRefused);
    if (token.certificates.isEmpty())
        printLine(Msg::CliTokenNoCertificates);
    for (const TokenCertificate &cert : token.certificates) {
        printLine(Msg::CliTokenCertificate.arg(cert.organization));
        printLine(Msg::CliTokenIssuer.arg(cert.issuer));
        printLine(Msg::CliTokenValidUntil.arg(cert.validUntil.date().toString(Qt::ISODate)));
        printLine(Msg::CliTokenUri.arg(cert.keyUri));
    }
}

} // namespace

int runSign(const CliCommandLine &line)
{
    checkSettingsFile(line);
    const QString kep = CliFiles::inputFile(line.fileArgument());
    const QString ca = trustedCerts(line);
    const QString output = line.has(QStringLiteral("--output"))
        ? CliFiles::outputFile(line.value(QStringLiteral("--output")))
        : QString();
    // Last of the inputs, because it may prompt: a wrong file or output path is reported before
    // the user types a secret.
    const SigningKey key = signingKey(line);

    const InstalledDialogs dialogs;
    return SigningCommands(ca).signKepFile({kep, key, output}) ? ExitStatus::Success : ExitStatus::Failed;
}

// The environment variable for the PIN is not consulted here, unlike in signing. Finding no token
// is still a success.
int runTokens(const CliCommandLine &line)
{
    checkSettingsFile(line);
    // Only a PIN given for it: the listing asks for none.
    const QString pin = line.has(QStringLiteral("--pin-file"))
        ? PasswordSource::readPasswordFile(line.value(QStringLiteral("--pin-file")))
        : QString();
    const QList<TokenInfo> tokens = Pkcs11Tokens::list(pin);
    if (tokens.isEmpty())
        printLine(Msg::CliTokensNone);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // Blank lines go between tokens only: three tokens give two.
        if (i > 0)
            printLine(QString());
        printToken(tokens.at(i));
    }
    return ExitStatus::Success;
}

int runVerifySignature(const CliCommandLine &line)
{
    checkSettingsFile(line);
    const QString kep = CliFiles::inputFile(line.fileArgument());
    const QString ca = trustedCerts(line);
    const QString crl = line.has(QStringLiteral("--crl")) ? CliFiles::inputFile(line.value(QStringLiteral("--crl")))
                                                         : QString();
    const InstalledDialogs dialogs;
    // The editor's Verify command passes no revocation list; with one the
    // same messages apply.
    return SigningCommands(ca).verifySignature(kep, crl) ? ExitStatus::Success : ExitStatus::Failed;
}
