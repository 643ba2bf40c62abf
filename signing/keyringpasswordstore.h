#pragma once

#include "core/passwordstore.h"

enum class KeyringOperation;

#include <chrono>

/// The build passwords in the desktop's keyring (the freedesktop Secret
/// Service, through QtKeychain in a module loaded at the first request): one
/// entry per product under our service name. The keyring's jobs answer asynchronously; each call here waits for
/// its answer in a local event loop that takes no user input, for at most the
/// timeout. Once the keyring failed to answer, it is not asked again in this
/// run: a locked keyring whose unlocking the user declined is not offered
/// again at every load, and a service that hangs costs one wait only.
class KeyringPasswordStore final : public PasswordStore
{
public:
    static inline const QString ServiceName = QStringLiteral("Vantrel build password");
    /// Long enough to type the keyring's password when it asks to be unlocked.
    static constexpr std::chrono::milliseconds DefaultTimeout{30000};

    explicit KeyringPasswordStore(std::chrono::milliseconds timeout = DefaultTimeout,
                                  QString service = ServiceName);

    Result read(const QString &product) override;
    Result store(const QString &product, const QString &password) override;
    Result forget(const QString &product) override;

private:
    Result run(KeyringOperation operation, const QString &product, const QString &password);

    std::chrono::milliseconds m_timeout;
    QString m_service;
    QString m_unreachable; // why the keyring did not answer; empty while it does
};
