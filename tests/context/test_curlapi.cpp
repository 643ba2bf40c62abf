// libcurl is opened at run time: a start that fetches nothing never loads it,
// and a library that cannot be opened is a fetch error, not a crash.
#include "httptestserver.h"
#include "isolatedhome.h"

#include "core/curlapi.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// RTLD_NOLOAD returns a handle only if the library is already in the process, so asking does not
// load it. A successful call still raises the reference count, and dlclose takes that back.
bool curlIsLoaded()
{
    void *library = dlopen(CurlApi::LibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

TEST(CurlApiTest, LoadResolvesEveryFunction)
{
    QString error;
    const std::unique_ptr<CurlApi> api = CurlApi::load(CurlApi::LibraryName, error);
    ASSERT_TRUE(api) << qPrintable(error);
    EXPECT_TRUE(error.isEmpty());
    // Comparing with nullptr first turns pointers of different function types into plain bools
    // that one loop can check.
    for (const bool resolved : {api->globalInit != nullptr, api->easyInit != nullptr, api->easyReset != nullptr,
                                api->easySetopt != nullptr, api->easyPerform != nullptr,
                                api->easyGetinfo != nullptr, api->easyCleanup != nullptr,
                                api->easyStrerror != nullptr, api->slistAppend != nullptr,
                                api->slistFreeAll != nullptr})
        EXPECT_TRUE(resolved);
    // Calling one of the functions shows that the pointer leads to working libcurl code and is not
    // merely set.
    EXPECT_STREQ(api->easyStrerror(CURLE_OK), "No error");
}

TEST(CurlApiTest, LibraryThatCannotServeIsAnErrorNamingTheCause)
{
    // The rows cover two stages of failure: a file that cannot be opened, and one that opens but
    // lacks the first function looked up.
    const struct
    {
        const char *library;
        const char *named; // what the reason must mention
    } cases[] = {
        {"libvantrel-no-such-library.so.0", "libvantrel-no-such-library.so.0"},
        {"libz.so.1", "curl_global_init"}, // opens, but is not libcurl
    };
    // Filling the placeholder with nothing leaves the fixed start of the message, which both
    // reasons must share.
    const QString prefix = Msg::FetchLibraryMissing.arg(QString());
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(CurlApi::load(c.library, error), nullptr) << c.library;
        EXPECT_TRUE(error.startsWith(prefix)) << qPrintable(error);
        EXPECT_TRUE(error.contains(QLatin1String(c.named))) << qPrintable(error);
    }
}

TEST(CurlApiTest, LoadedAtTheFirstFetchOnly)
{
    // A library loaded by an earlier test may still be in the process, and the "not loaded yet"
    // checks below would then say nothing.
    if (curlIsLoaded())
        GTEST_SKIP() << "an earlier test in this process loaded libcurl";
    IsolatedHome home;
    TdmMain context;
    HttpTestServer server([](const HttpTestServer::Request &) {
        return HttpTestServer::response(200, "OK", "fetched");
    });
    ASSERT_TRUE(server.isListening());
    EXPECT_FALSE(curlIsLoaded()) << "the application context must not load libcurl";

    // The scheme is refused before the library is needed, so this failure must leave libcurl
    // unloaded.
    EXPECT_THROW(context.FetchURLOrRaise(QStringLiteral("ftp://127.0.0.1/x")), VantrelError);
    EXPECT_FALSE(curlIsLoaded()) << "a refused scheme needs no transfer";

    // The first address with an accepted scheme both loads the library and completes the transfer.
    EXPECT_EQ(context.FetchURLOrRaise(server.url(QStringLiteral("/ok"))), QByteArray("fetched"));
    EXPECT_TRUE(curlIsLoaded());
}

} // namespace
