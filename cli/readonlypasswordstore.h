#pragma once

#include "core/passwordstore.h"

/// The password store of vantrel-cli: it reads the keyring it is given (none
/// for the commands that sign nothing) and never writes. What a run saves
/// stays in its private settings copy, and a keyring that cannot be reached
/// holds nothing: the password then comes from the command's own sources.
class ReadOnlyPasswordStore final : public PasswordStore
{
public:
    explicit ReadOnlyPasswordStore(PasswordStore *keyring = nullptr)
        : m_keyring(keyring)
    {
    }

    Result read(const QString &product) override;
    Result store(const QString &, const QString &) override { return {}; }
    Result forget(const QString &) override { return {}; }

private:
    PasswordStore *m_keyring;
};
