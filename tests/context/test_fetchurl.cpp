// FetchURL against a real HTTP server on 127.0.0.1.
#include "httptestserver.h"
#include "isolatedhome.h"
#include "scripteddialogs.h"

#include "core/dmmain.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

#include <gtest/gtest.h>

namespace {

// /ok answers 200; /missing 404; /hopN redirects N times before /ok;
// /empty 200 without a body; /stall never answers; /cookie sets a cookie
// and redirects to /ok; /tofile and /toftp redirect to other schemes.
QByteArray route(const HttpTestServer::Request &request)
{
    // The answer depends on the path alone, so tests can send requests in any order and repeat
    // them.
    const QByteArray path = request.path;
    if (path == "/ok")
        return HttpTestServer::response(200, "OK", "hello, world");
    if (path == "/empty")
        return HttpTestServer::response(200, "OK", QByteArray());
    if (path == "/missing")
        return HttpTestServer::response(404, "Not Found", "<html>gone</html>");
    if (path == "/broken")
        return HttpTestServer::response(500, "Internal Server Error", "oops");
    if (path.startsWith("/hop")) {
        // The number after "/hop" counts down: "/hop3" leads to "/hop2", then "/hop1", then "/ok",
        // which makes three redirects. Text that is not a number reads as 0 and goes straight to
        // "/ok".
        const int left = path.mid(4).toInt();
        return HttpTestServer::redirect(left <= 1 ? "/ok" : "/hop" + QByteArray::number(left - 1));
    }
    if (path == "/cookie")
        return HttpTestServer::response(302, "Found", QByteArray(), {"Set-Cookie: session=42; Path=/", "Location: /ok"});
    if (path == "/tofile")
        return HttpTestServer::redirect("file:///etc/passwd");
    // Seven characters are cut off, so "/toftp:8080" leads to port 8080 on this machine.
    if (path.startsWith("/toftp:")) // /toftp:PORT sends the client to an ftp address on PORT
        return HttpTestServer::redirect("ftp://127.0.0.1:" + path.mid(7) + "/x");
    if (path == "/stall")
        return QByteArray();
    // An unknown path is answered as an error, so a mistyped route fails its test instead of
    // passing as an empty body.
    return HttpTestServer::response(400, "Bad Request", QByteArray());
}

class FetchURLTest : public ::testing::Test
{
protected:
    FetchURLTest() : server(route) {}

    // Google Test does not allow ASSERT macros in constructors, so the check is made here; if it
    // fails, the test body is not run.
    void SetUp() override { ASSERT_TRUE(server.isListening()); }

    // Gives the message for a failed fetch. With an empty reason only the fixed part remains,
    // which suits tests where the exact cause is not pinned.
    QString failure(const QString &url, const QString &why) const { return Msg::FetchFailed.arg(url, why); }

    // The order of the members matters: the environment is redirected before the context is built,
    // and it is restored only after the server and the context are gone.
    IsolatedHome home;
    TdmMain context;
    HttpTestServer server;
};

TEST_F(FetchURLTest, ReturnsTheBodyWithTheEditorsRequestHeaders)
{
    // A proxy in the environment must not be used.
    home.set("http_proxy", QStringLiteral("http://127.0.0.1:9"));
    home.set("HTTP_PROXY", QStringLiteral("http://127.0.0.1:9"));
    ScriptedDialogs dialogs;

    const std::optional<QByteArray> body = context.FetchURL(server.url(QStringLiteral("/ok")));
    // A failed fetch gives no value and an empty page gives an empty array, so callers must test
    // for the value and not for emptiness.
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, QByteArray("hello, world"));

    const std::optional<QByteArray> empty = context.FetchURL(server.url(QStringLiteral("/empty")));
    ASSERT_TRUE(empty.has_value()) << "an empty body is a result, not a failure";
    EXPECT_TRUE(empty->isEmpty());

    const QList<HttpTestServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    const HttpTestServer::Request &first = requests.first();
    EXPECT_EQ(first.method, QByteArray("GET"));
    // The header text is part of the contract and is compared whole; the server's map is asked
    // with lower-case names.
    EXPECT_EQ(first.headers.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    EXPECT_EQ(first.headers.value("accept"), QByteArray("text/html, */*"));
}

TEST_F(FetchURLTest, SendsNoCookieBack)
{
    ScriptedDialogs dialogs;
    // The cookie arrives with a redirect, so it could come back within the same transfer as well
    // as in the next fetch. The loop checks the requests of both.
    ASSERT_TRUE(context.FetchURL(server.url(QStringLiteral("/cookie"))).has_value());
    ASSERT_TRUE(context.FetchURL(server.url(QStringLiteral("/ok"))).has_value());
    for (const HttpTestServer::Request &request : server.requests())
        EXPECT_FALSE(request.headers.contains("cookie")) << request.path.constData();
}

TEST_F(FetchURLTest, StatusOf400OrMoreShowsOneMessageNamingTheURL)
{
    const struct
    {
        const char *path;
        const char *status;
    } cases[] = {{"/missing", "404 Not Found"}, {"/broken", "500 Internal Server Error"}};
    for (const auto &c : cases) {
        const QString url = server.url(QString::fromLatin1(c.path));
        // A new object for each address keeps the message count below at one per failed fetch.
        ScriptedDialogs dialogs;
        // The reason is the code and phrase from the status line, and the exact match keeps the
        // page's body out of the message.
        dialogs.expectError(ScriptedDialogs::exactly(failure(url, QString::fromLatin1(c.status))));
        EXPECT_FALSE(context.FetchURL(url).has_value()) << c.path;
        EXPECT_EQ(dialogs.messages().size(), 1) << c.path;
    }
}

TEST_F(FetchURLTest, FollowsAtMostTwoRedirects)
{
    ScriptedDialogs dialogs;
    // "/hop2" goes to "/hop1" and then to "/ok": two redirects, exactly the limit.
    const std::optional<QByteArray> body = context.FetchURL(server.url(QStringLiteral("/hop2")));
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, QByteArray("hello, world"));

    // One redirect more than allowed. The fetch above already made three requests, so the loop
    // below skips those and looks only at the ones made for this address.
    const QString tooLong = server.url(QStringLiteral("/hop3"));
    dialogs.expectError(failure(tooLong, QString()));
    EXPECT_FALSE(context.FetchURL(tooLong).has_value());
    // /hop3 and /hop2 and /hop1, never /ok.
    for (const HttpTestServer::Request &request : server.requests().mid(3))
        EXPECT_NE(request.path, QByteArray("/ok"));
}

TEST_F(FetchURLTest, StalledServerEndsAfterTheReadTimeOut)
{
    EXPECT_EQ(context.Fetching().readTimeoutMs, 10000);
    EXPECT_EQ(context.Fetching().maxRedirects, 2);
    // Both settings are replaced together, so the redirect limit of 2 is repeated here and only
    // the time-out drops from 10000 to 1000 milliseconds.
    context.SetFetching({1000, 2}); // keeps the test short

    const QString url = server.url(QStringLiteral("/stall"));
    try {
        // This variant throws instead of showing a box, so the test needs no scripted dialogs.
        context.FetchURLOrRaise(url);
        FAIL() << "a stalled transfer must fail";
    } catch (const VantrelError &e) {
        EXPECT_TRUE(e.message().startsWith(failure(url, QString()))) << qPrintable(e.message());
        // A message longer than its fixed part must hold a reason, whatever wording the library
        // gives it.
        EXPECT_GT(e.message().size(), failure(url, QString()).size()) << "the reason is named";
    }
}

TEST_F(FetchURLTest, OnlyHttpAndHttpsAreFetchedRedirectsIncluded)
{
    ScriptedDialogs dialogs;
    // Refused before anything goes out.
    for (const QString &url : {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/x"),
                               QStringLiteral("gopher://127.0.0.1/"), QStringLiteral("smb://127.0.0.1/share"),
                               QStringLiteral("dict://127.0.0.1/d"), QStringLiteral("127.0.0.1/ok"), QString()}) {
        // An address without a scheme and an empty one are refused with the same reason as a
        // foreign scheme.
        dialogs.expectError(ScriptedDialogs::exactly(failure(url, Msg::FetchSchemeRefused)));
        EXPECT_FALSE(context.FetchURL(url).has_value()) << qPrintable(url);
    }
    // The refusals must come before any request; this also leaves the counts at zero for the
    // comparison at the end.
    EXPECT_TRUE(server.requests().isEmpty());

    // A redirect to another scheme fails like a transfer error, and the
    // client does not even connect there (the ftp address is this server).
    const QString port = server.url(QString()).section(QLatin1Char(':'), -1);
    for (const QString &path : {QStringLiteral("/tofile"), QStringLiteral("/toftp:") + port}) {
        const QString url = server.url(path);
        // The first request goes out over http and is allowed, so the failure comes from the
        // redirect and only the fixed part of the message is checked.
        dialogs.expectError(failure(url, QString()));
        EXPECT_FALSE(context.FetchURL(url).has_value()) << qPrintable(url);
    }
    // An ftp attempt would connect to this server without sending an HTTP request, so the
    // connections would outnumber the requests.
    EXPECT_EQ(server.connections(), server.requests().size());
}

TEST_F(FetchURLTest, UppercaseSchemeIsStillHttp)
{
    ScriptedDialogs dialogs;
    QString url = server.url(QStringLiteral("/ok"));
    // Only the first four characters, the scheme, change. A case-sensitive comparison would refuse
    // this address.
    url.replace(0, 4, QStringLiteral("HTTP"));
    EXPECT_TRUE(context.FetchURL(url).has_value());
}

TEST_F(FetchURLTest, RefusedConnectionIsATransferError)
{
    QString url;
    {
        // Lends its port for the address and is destroyed at the end of the block, which leaves a
        // port that was valid but no longer answers.
        HttpTestServer gone(route);
        url = gone.url(QStringLiteral("/ok"));
    } // nobody listens on that port any more
    ScriptedDialogs dialogs;
    dialogs.expectError(failure(url, QString()));
    EXPECT_FALSE(context.FetchURL(url).has_value());
}

} // namespace
