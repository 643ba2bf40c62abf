/*
 * Binds libcurl's functions at run time and shares one loaded copy across the process. load()
 * fills the whole table or fails, so a caller never holds a partly resolved one. curlApi() runs it
 * once and calls globalInit before handing the table out, so users can go straight to easyInit.
 */
#include "core/curlapi.h"

#include "core/messages.h"
#include "core/sharedlibrary.h"

std::unique_ptr<CurlApi> CurlApi::load(const char *libraryName, QString &error)
{
    auto library = std::make_unique<SharedLibrary>(libraryName);
    std::unique_ptr<CurlApi> api(new CurlApi);
    // The chain stops at the first name that fails, so reason() is read with no later lookup in
    // between.
    const bool complete = library->resolve("curl_global_init", api->globalInit)
        && library->resolve("curl_easy_init", api->easyInit)
        && library->resolve("curl_easy_reset", api->easyReset)
        && library->resolve("curl_easy_setopt", api->easySetopt)
        && library->resolve("curl_easy_perform", api->easyPerform)
        && library->resolve("curl_easy_getinfo", api->easyGetinfo)
        && library->resolve("curl_easy_cleanup", api->easyCleanup)
        && library->resolve("curl_easy_strerror", api->easyStrerror)
        && library->resolve("curl_slist_append", api->slistAppend)
        && library->resolve("curl_slist_free_all", api->slistFreeAll);
    if (!complete) {
        error = Msg::FetchLibraryMissing.arg(library->reason());
        return nullptr;
    }
    api->m_library = std::move(library);
    return api;
}

// Defaulted here because the header only forward-declares SharedLibrary, and unique_ptr needs the
// complete type to destroy it.
CurlApi::~CurlApi() = default;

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
