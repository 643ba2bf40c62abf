#include "cli/signcommands.h"

#include "cli/clicommandline.h"
#include "cli/clicontext.h"
#include "cli/clierror.h"
#include "cli/passwordsource.h"
#include "documents/dmmain.h"
#include "documents/messages.h"
#include "signing/inksealclient.h"
#include "signing/signingservice.h"

namespace {

QString trustedCerts(const CliCommandLine &line, CliContext &context)
{
    const QString ca = line.value(QStringLiteral("--ca"));
    return ca.isEmpty() ? SigningService::shippedTrustedCerts(context.context().ExeFolder())
                        : CliContext::inputFile(ca);
}

} // namespace

int runSign(const CliCommandLine &line, CliContext &context)
{
    const QString kep = CliContext::inputFile(line.fileArgument());
    const QString pfx = CliContext::inputFile(line.value(QStringLiteral("--pfx")));
    const QString ca = trustedCerts(line, context);
    const QString output = line.has(QStringLiteral("--output"))
        ? CliContext::outputFile(line.value(QStringLiteral("--output")))
        : QString();
    PasswordSource source(line.value(QStringLiteral("--password-file")));
    const QString password = source.password();

    const SigningResult result = SigningService(ca).signFile(kep, pfx, password, false, output);
    SigningService::report(result);
    return result.ok ? ExitStatus::Success : ExitStatus::Failed;
}

int runVerifySignature(const CliCommandLine &line, CliContext &context)
{
    const QString kep = CliContext::inputFile(line.fileArgument());
    const QString ca = trustedCerts(line, context);
    const QString crl = line.has(QStringLiteral("--crl")) ? CliContext::inputFile(line.value(QStringLiteral("--crl")))
                                                         : QString();
    // The editor's Verify command passes no revocation list; with one the
    // same messages apply.
    if (InkSeal::VerifyFile(kep, ca, crl) != 0) {
        userDialogs().warning(Msg::SignVerifyFailed.arg(InkSeal::LastSignError()));
        return ExitStatus::Failed;
    }
    userDialogs().information(Msg::SignVerifySucceeded);
    return ExitStatus::Success;
}
