#include "cli/signcommands.h"

#include "cli/clicommandline.h"
#include "cli/clidialogs.h"
#include "cli/clierror.h"
#include "cli/clifiles.h"
#include "cli/passwordsource.h"
#include "commands/signingcommands.h"

namespace {

// The dialogs of one signing command, installed while it runs.
class InstalledDialogs
{
public:
    InstalledDialogs() { m_previous = setUserDialogs(&m_dialogs); }
    ~InstalledDialogs() { setUserDialogs(m_previous); }
    InstalledDialogs(const InstalledDialogs &) = delete;
    InstalledDialogs &operator=(const InstalledDialogs &) = delete;

private:
    CliDialogs m_dialogs;
    UserDialogs *m_previous = nullptr;
};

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

} // namespace

int runSign(const CliCommandLine &line)
{
    checkSettingsFile(line);
    const QString kep = CliFiles::inputFile(line.fileArgument());
    const QString pfx = CliFiles::inputFile(line.value(QStringLiteral("--pfx")));
    const QString ca = trustedCerts(line);
    const QString output = line.has(QStringLiteral("--output"))
        ? CliFiles::outputFile(line.value(QStringLiteral("--output")))
        : QString();
    PasswordSource source(line.value(QStringLiteral("--password-file")));
    const QString password = source.password();

    const InstalledDialogs dialogs;
    return SigningCommands(ca).signKepFile({kep, pfx, password, output}) ? ExitStatus::Success : ExitStatus::Failed;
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
