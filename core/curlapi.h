#pragma once

#include <QString>

#include <curl/curl.h>

#include <memory>

class SharedLibrary;

/// The libcurl functions FetchURL calls, resolved from the shared library at
/// run time: most runs fetch nothing and so never pay for loading libcurl and
/// the libraries it pulls in.
class CurlApi
{
public:
    /// The library's name as the dynamic loader looks it up.
    static constexpr const char *LibraryName = "libcurl.so.4";

    /// Opens libraryName and resolves every function. Returns nullptr with
    /// error set to the reason a fetch reports if that fails. Does not call
    /// curl_global_init: curlApi() does, once for the process.
    static std::unique_ptr<CurlApi> load(const char *libraryName, QString &error);

    ~CurlApi();
    CurlApi(const CurlApi &) = delete;
    CurlApi &operator=(const CurlApi &) = delete;

    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_reset) easyReset = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;

private:
    CurlApi() = default;

    std::unique_ptr<SharedLibrary> m_library;
};

/// The process's libcurl, loaded and globally initialised at the first call
/// and kept to the end of the process. Returns nullptr with error set if the
/// library cannot be loaded (the outcome of the first call is kept).
const CurlApi *curlApi(QString &error);
