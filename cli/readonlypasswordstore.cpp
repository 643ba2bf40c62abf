// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/readonlypasswordstore.h"

PasswordStore::Result ReadOnlyPasswordStore::read(const QString &product)
{
    if (!m_keyring)
        return {Status::NotFound, QString(), QString()};
    Result found = m_keyring->read(product);
    // An unreachable keyring is reported as NotFound, so callers get the same result as with no
    // keyring at all.
    if (!found.reachable())
        return {Status::NotFound, QString(), QString()};
    return found;
}
