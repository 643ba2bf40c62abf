#include "core/sharedlibrary.h"

#include <dlfcn.h>

namespace {

QString loaderFailure(const char *failedName)
{
    const char *text = dlerror();
    return QString::fromLocal8Bit(text ? text : failedName);
}

} // namespace

SharedLibrary::SharedLibrary(const char *name)
    : m_handle(dlopen(name, RTLD_NOW | RTLD_LOCAL))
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
