#include "core/curlapi.h"

#include "core/messages.h"

#include <dlfcn.h>

namespace {

QString loaderError(const char *fallback)
{
    const char *text = dlerror();
    return Msg::FetchLibraryMissing.arg(QString::fromLocal8Bit(text ? text : fallback));
}

template<typename Function>
bool resolve(void *library, const char *name, Function &slot, QString &error)
{
    dlerror();
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (slot)
        return true;
    error = loaderError(name);
    return false;
}

} // namespace

std::unique_ptr<CurlApi> CurlApi::load(const char *libraryName, QString &error)
{
    // Local: the library's symbols must not stand in for anyone else's.
    void *library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = loaderError(libraryName);
        return nullptr;
    }
    std::unique_ptr<CurlApi> api(new CurlApi);
    api->m_library = library;
    const bool complete = resolve(library, "curl_global_init", api->globalInit, error)
        && resolve(library, "curl_easy_init", api->easyInit, error)
        && resolve(library, "curl_easy_reset", api->easyReset, error)
        && resolve(library, "curl_easy_setopt", api->easySetopt, error)
        && resolve(library, "curl_easy_perform", api->easyPerform, error)
        && resolve(library, "curl_easy_getinfo", api->easyGetinfo, error)
        && resolve(library, "curl_easy_cleanup", api->easyCleanup, error)
        && resolve(library, "curl_easy_strerror", api->easyStrerror, error)
        && resolve(library, "curl_slist_append", api->slistAppend, error)
        && resolve(library, "curl_slist_free_all", api->slistFreeAll, error);
    if (!complete)
        return nullptr;
    return api;
}

CurlApi::~CurlApi()
{
    if (m_library)
        dlclose(m_library);
}

const CurlApi *curlApi(QString &error)
{
    struct Loaded
    {
        std::unique_ptr<CurlApi> api;
        QString error;
    };
    // Loaded once, by whichever thread fetches first, and never unloaded: a
    // handle may still be cleaned up while static objects are destroyed.
    static const Loaded *const loaded = [] {
        auto *result = new Loaded;
        result->api = CurlApi::load(CurlApi::LibraryName, result->error);
        if (result->api)
            result->api->globalInit(CURL_GLOBAL_DEFAULT);
        return result;
    }();
    if (!loaded->api)
        error = loaded->error;
    return loaded->api.get();
}
