#pragma once

#include <QString>

/// Where vantrel-cli takes the PFX password (or a token's PIN) from, never
/// the command line: the first line of a password file (--pin-file), else
/// the environment variable VANTREL_PFX_PASSWORD (VANTREL_PKCS11_PIN; set,
/// even empty), else a prompt on the terminal with the echo off. The secret
/// never appears in any message. For a build, the password its Build
/// Options keep comes first.
class PasswordSource
{
public:
    enum class Secret { PfxPassword, TokenPin };

    static inline const char *const EnvironmentVariable = "VANTREL_PFX_PASSWORD";
    static inline const char *const PinEnvironmentVariable = "VANTREL_PKCS11_PIN";

    /// passwordFile: --password-file (--pin-file), empty when not given.
    explicit PasswordSource(QString passwordFile, Secret secret = Secret::PfxPassword);

    /// Raises CliError (exit status 2) when the file cannot be read or there
    /// is no source: no file, no variable and standard input no terminal.
    /// The prompt is asked once; later calls return the same password.
    QString password();

    /// What the build signs with when its Build Options hold stored (read
    /// from the keyring, else the settings): stored itself, unless it is
    /// empty (nothing kept, or no keyring answered) or asks for the password
    /// ("?"); then password().
    QString buildPassword(const QString &stored);

    /// The first line of the file's bytes as UTF-8 (its CR LF or LF dropped).
    static QString readPasswordFile(const QString &fileName);

private:
    QString promptOnTerminal() const;

    QString m_passwordFile;
    Secret m_secret;
    QString m_password;
    bool m_known = false;
};
