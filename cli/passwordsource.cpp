// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/passwordsource.h"

#include "cli/clierror.h"
#include "cli/clifiles.h"
#include "core/messages.h"
#include "signing/signingservice.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace {

// Restores the terminal on every way out of the prompt.
class EchoOff
{
public:
    // Switches echo off only if the terminal settings can be read first. m_active records that the
    // change took effect; otherwise the destructor has nothing to restore and leaves the terminal
    // alone.
    explicit EchoOff(int fd)
        : m_fd(fd)
    {
        if (tcgetattr(fd, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // Still echoes the Enter that ends the secret, so the next output starts on a new
            // line.
            quiet.c_lflag |= ECHONL;
            m_active = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff()
    {
        if (m_active)
            tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

void wipe(QByteArray &bytes)
{
    std::fill(bytes.begin(), bytes.end(), '\0');
}

// Cuts at the first LF, or takes everything when there is none, and drops one CR at the end:
// "ab\r\ncd" has its LF at 3 and a CR at 2, so length is 2 and the result "ab". The caller's
// buffer is overwritten with zeros, so it can be read only once.
QString firstLine(QByteArray &bytes)
{
    qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        end = bytes.size();
    qsizetype length = end;
    if (length > 0 && bytes.at(length - 1) == '\r')
        --length;
    const QString line = QString::fromUtf8(bytes.constData(), length);
    wipe(bytes);
    return line;
}

} // namespace

PasswordSource::PasswordSource(QString passwordFile, Secret secret)
    : m_passwordFile(std::move(passwordFile))
    , m_secret(secret)
{
}

QString PasswordSource::password()
{
    // A flag rather than a test for an empty m_password, because an empty password is a valid
    // answer and must not cause a second prompt. A source that throws leaves it unset.
    if (m_known)
        return m_password;
    const bool pin = m_secret == Secret::TokenPin;
    const char *variable = pin ? PinEnvironmentVariable : EnvironmentVariable;
    if (!m_passwordFile.isEmpty()) {
        m_password = readPasswordFile(m_passwordFile);
        m_origin = Msg::PasswordFromFile.arg(m_passwordFile);
    } else if (qEnvironmentVariableIsSet(variable)) {
        m_password = qEnvironmentVariable(variable);
        m_origin = Msg::PasswordFromVariable.arg(QLatin1String(variable));
    } else if (isatty(STDIN_FILENO)) {
        m_password = promptOnTerminal();
        m_origin = Msg::PasswordFromPrompt;
    } else {
        throw usageError((pin ? Msg::CliNoPin : Msg::CliNoPassword).arg(QLatin1String(variable)));
    }
    m_known = true;
    return m_password;
}

QString PasswordSource::buildPassword(const QString &stored)
{
    if (stored.isEmpty() || SigningService::asksForPassword(stored))
        return password();
    return stored;
}

QString PasswordSource::readPasswordFile(const QString &fileName)
{
    QFile file(CliFiles::inputFile(fileName, CliFiles::Accept::FileOrPipe));
    if (!file.open(QIODevice::ReadOnly))
        throw usageError(Msg::CliCannotRead.arg(file.fileName(), file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state tells a
    // cut-short secret from a whole one.
    if (file.error() != QFileDevice::NoError) {
        wipe(bytes);
        throw usageError(Msg::CliCannotRead.arg(file.fileName(), file.errorString()));
    }
    return firstLine(bytes);
}

QString PasswordSource::promptOnTerminal() const
{
    const bool pin = m_secret == Secret::TokenPin;
    QByteArray bytes;
    {
        // Echo goes off before the prompt appears: whoever answers the prompt
        // then types into a quiet terminal, and switching it off cannot flush
        // an answer that is already on its way.
        const EchoOff echoOff(STDIN_FILENO);
        const QString text = pin ? Msg::CliPinPrompt : Msg::SignPasswordPrompt;
        const QByteArray prompt = (text + QLatin1Char(' ')).toUtf8();
        std::fwrite(prompt.constData(), 1, size_t(prompt.size()), stderr);
        std::fflush(stderr);
        char c = 0;
        ssize_t got = 0;
        // One byte per unbuffered read, so nothing after the newline is taken from standard input.
        while ((got = read(STDIN_FILENO, &c, 1)) == 1 && c != '\n')
            bytes.append(c);
        c = 0;
        // End of input right away means nothing was typed and is refused; after some characters it
        // ends the secret as Enter would. Enter alone passes, with got at 1, as an empty secret.
        if (got < 0 || (got == 0 && bytes.isEmpty())) {
            wipe(bytes);
            throw usageError(pin ? Msg::CliNoPinTyped : Msg::CliNoPasswordTyped);
        }
    }
    return firstLine(bytes);
}
