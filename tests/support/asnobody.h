// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

/// Drops root's power to write anywhere for the guard's lifetime, so tests
/// of refused writes mean the same when run as root (as CI does). For any
/// other user it does nothing: file permissions bind already.
class AsNobody
{
public:
    AsNobody()
    {
        if (::geteuid() == 0)
            m_dropped = ::seteuid(65534) == 0;
    }
    ~AsNobody()
    {
        if (m_dropped)
            (void)::seteuid(0);
    }
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;

    /// False when running as root and the rights could not be given up.
    bool ok() const { return ::geteuid() != 0; }

private:
    bool m_dropped = false;
};
