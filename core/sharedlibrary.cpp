// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sharedlibrary.h"

#include <dlfcn.h>

namespace {

QString loaderFailure(const char *failedName)
{
    const char *text = dlerror();
    return QString::fromLocal8Bit(text ? text : failedName);
}

} // namespace

// Bound lazily: binding every function of the library and of all it pulls
// in (xmlsec's thousands) at once costs more than the whole call that needs
// a few of them. The functions taken with resolve() are looked up at once.
SharedLibrary::SharedLibrary(const char *name)
    : m_handle(dlopen(name, RTLD_LAZY | RTLD_LOCAL))
{
    if (!m_handle)
        m_reason = loaderFailure(name);
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle && !m_kept)
        dlclose(m_handle);
}

void *SharedLibrary::address(const char *symbol)
{
    if (!m_handle)
        return nullptr;
    dlerror();
    void *found = dlsym(m_handle, symbol);
    if (!found)
        m_reason = loaderFailure(symbol);
    return found;
}
