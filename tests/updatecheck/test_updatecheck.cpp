// The update check: CompareVersions by its field rule, the update address
// from the UpdateHost setting, and whole checks, manual and automatic,
// against a real HTTP server on 127.0.0.1.
#include "httptestserver.h"
#include "isolatedhome.h"
#include "scripteddialogs.h"

#include "core/dmmain.h"
#include "core/messages.h"
#include "core/publisheraddresses.h"
#include "commands/updatecheck.h"

#include <gtest/gtest.h>

namespace {

using Answer = UserDialogs::Answer;
using namespace UpdateCheck;

TEST(CompareVersions, FieldByField)
{
    const struct {
        const char *a;
        const char *b;
        int sign; // of the result
    } cases[] = {
        {"3.1.2", "3.1.1.50", 1},
        {"3.1.1", "3.1.1.50", -1}, // the missing field counts as 0
        {"3.01.1.50", "3.1.1.50", 0},
        {"3.1.1.50", "3.1.1.50", 0},
        {"", "3.1.1.50", -1},
        {"", "", 0},
        {"1.2.3.4.5.6.7.8", "1.2.3.4.5.6.7.9", 0}, // seven fields decide
        {"1.2.3.4.5.6.8", "1.2.3.4.5.6.7", 1},
        {"3.1.1.50 beta", "3.1.1.50", -1}, // not a decimal integer: 0
        {"3.1.1.x", "3.1.1", 0},
        {"3..2", "3.0.1", 1},
        {"4", "3.9.9", 1},
        {"-1", "0", -1},
        {"3.1.99999999999", "3.1.1", -1}, // too large for an integer: 0
        {"2147483647", "-2147483648", 1}, // the difference overflows an int
        {"-2147483648", "2147483647", -1},
    };
    for (const auto &c : cases) {
        const int result = CompareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Reduces the result to 1, 0 or -1, so -50 becomes 0 - 1 = -1. The table needs only the
        // sign because the difference of the two integer limits, 4294967295, does not fit an int.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " against " << c.b;
    }
    // The size counts too where it fits: the third fields give 5 - 2 = 3.
    EXPECT_EQ(CompareVersions(QStringLiteral("3.1.5"), QStringLiteral("3.1.2")), 3) << "a minus b";
}

// The setting names a host and at most a port; scheme and path come from the program. Anything
// that would bring its own scheme, user, path, query or fragment is refused, and the port must lie
// between 1 and 65535, as the rows with 0 and 65536 show.
TEST(UpdateAddress, IsAHostWithAnOptionalPort)
{
    const struct {
        const char *host;
        const char *address; // nullptr: refused
    } cases[] = {
        {"updates.example.org", "http://updates.example.org/kepinfo/vantrel.xml"},
        {"127.0.0.1:8080", "http://127.0.0.1:8080/kepinfo/vantrel.xml"},
        {"[::1]:80", "http://[::1]:80/kepinfo/vantrel.xml"},
        {"localhost", "http://localhost/kepinfo/vantrel.xml"},
        {"http://updates.example.org", nullptr},
        {"updates.example.org/kep", nullptr},
        {"updates.example.org:0", nullptr},
        {"updates.example.org:65536", nullptr},
        {"updates.example.org:", nullptr},
        {"user@updates.example.org", nullptr},
        {"updates example.org", nullptr},
        {"updates.example.org?x=1", nullptr},
        {"updates.example.org#top", nullptr},
        {"-bad.example.org", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> address = UpdateAddress(QString::fromUtf8(c.host));
        // value_or keeps a wrong refusal a readable mismatch, where reading an empty optional
        // directly would be undefined or throw.
        if (c.address)
            EXPECT_EQ(address.value_or(QStringLiteral("(refused)")), QString::fromUtf8(c.address)) << c.host;
        else
            EXPECT_FALSE(address.has_value()) << c.host << " gave " << qPrintable(address.value_or(QString()));
    }
}

// 31 December 1899 is day 1, so New Year 1900 is 2; the 36524 days of the next hundred years lead
// to 36526. The automatic check stores its next date in this count.
TEST(UpdateCheck, DayNumbersCountFrom30December1899)
{
    EXPECT_EQ(DayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(DayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(DayNumber(QDate(2000, 1, 1)), 36526); // the well-known serial of that day
}

// A null version leaves the Program_Version element out, while an empty download still writes its
// element with nothing in it. Both values go in unescaped, so they must not hold characters
// special to XML.
QByteArray publishedDocument(const QByteArray &version, const QByteArray &download)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>"
           "<Program_Info><Program_Name>Vantrel</Program_Name>"
        + (version.isNull() ? QByteArray() : "<Program_Version>" + version + "</Program_Version>")
        + "</Program_Info><Web_Info><Download_URLs><Primary_Download_URL>" + download
        + "</Primary_Download_URL></Download_URLs></Web_Info></XML_DIZ_INFO>";
}

/// A settings file, an application context and an update server of the
/// test's own; the page the check hands to the desktop is recorded.
class UpdateCheckTest : public ::testing::Test
{
public:
    // The server's handler and the hook both capture this. The hook is set in the body, when
    // opened already exists, and the earlier hook is kept for the destructor, so that no later
    // test calls into a destroyed fixture.
    UpdateCheckTest()
        : server([this](const HttpTestServer::Request &request) { return route(request); })
    {
        previousHook = TdmMain::SetShellOpenHook([this](const QString &target) { opened.append(target); });
    }
    ~UpdateCheckTest() override { TdmMain::SetShellOpenHook(previousHook); }

    // Not in the constructor, because ASSERT_TRUE returns from the function and GoogleTest allows
    // that only where nothing is returned.
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        const QString host = server.url(QStringLiteral("/")).section(u'/', 2, 2);
        settings().WriteString(TVantrelIniFile::DefaultsSection, PublisherAddress::UpdateHostKey, host);
    }

    // Reads reply when the request arrives, so a test changes the server's answer by assigning to
    // it. It must hold a whole HTTP response, as ok() makes, not just a body.
    QByteArray route(const HttpTestServer::Request &request)
    {
        if (request.path != "/kepinfo/vantrel.xml")
            return HttpTestServer::response(404, "Not Found", "no such page");
        return reply;
    }
    TVantrelIniFile &settings() { return context.Settings(); }
    void setHost(const QString &host)
    {
        settings().WriteString(TVantrelIniFile::DefaultsSection, PublisherAddress::UpdateHostKey, host);
    }
    static QByteArray ok(const QByteArray &body) { return HttpTestServer::response(200, "OK", body); }

    // The order matters: context is built from home's path, and reply stands before server so that
    // it is destroyed after the server whose handler reads it.
    IsolatedHome home;
    TdmMain context{home.path() + QStringLiteral("/vantrel.ini"), home.path()};
    QByteArray reply;
    HttpTestServer server;
    QStringList opened;
    TdmMain::ShellOpenHook previousHook;
};

// The result tells whether a document was fetched and understood, not whether there was news: up
// to date and an answer of No both give true. A newer version asks in either mode, while being up
// to date is reported only to a manual check.
TEST_F(UpdateCheckTest, ManualAndSilentChecksAgainstTheServer)
{
    const QByteArray download = "http://dl.example.org/vantrel-3.1.2.tar.gz";
    const QString newer = Msg::UpdateAvailable.arg(QStringLiteral("3.1.1.50"), QStringLiteral("3.1.2"));
    // One row is a server response, the mode, the dialogs to script, the expected result and the
    // addresses that should reach the desktop. In the javascript: row the answer is Yes and still
    // nothing may be opened. The last two rows differ in one detail: an element without any
    // content fails the check, one with only text counts as having no version.
    const struct {
        const char *name;
        QByteArray response;
        bool manual;
        std::function<void(ScriptedDialogs &)> expect;
        bool result;
        QStringList opened;
    } cases[] = {
        {"newer, Yes", ok(publishedDocument("3.1.2", download)), false,
         [&](ScriptedDialogs &d) { d.expectYesNo(ScriptedDialogs::exactly(newer), Answer::Yes); }, true,
         {QString::fromUtf8(download)}},
        {"newer, No", ok(publishedDocument("3.1.2", download)), true,
         [&](ScriptedDialogs &d) { d.expectYesNo(ScriptedDialogs::exactly(newer), Answer::No); }, true, {}},
        {"newer, javascript: address", ok(publishedDocument("3.1.2", "javascript:alert(1)")), true,
         [&](ScriptedDialogs &d) { d.expectYesNo(ScriptedDialogs::exactly(newer), Answer::Yes); }, true, {}},
        {"newer, no address", ok(publishedDocument("3.1.2", "")), true,
         [&](ScriptedDialogs &d) { d.expectYesNo(ScriptedDialogs::exactly(newer), Answer::Yes); }, true, {}},
        {"equal, manual", ok(publishedDocument("3.1.1.50", download)), true,
         [](ScriptedDialogs &d) { d.expectInformation(ScriptedDialogs::exactly(Msg::UpdateUpToDate)); }, true, {}},
        {"equal, silent", ok(publishedDocument("3.01.1.50", download)), false, [](ScriptedDialogs &) {}, true, {}},
        {"older, manual", ok(publishedDocument("3.1.1", download)), true,
         [](ScriptedDialogs &d) { d.expectInformation(ScriptedDialogs::exactly(Msg::UpdateUpToDate)); }, true, {}},
        {"no Program_Version, manual", ok(publishedDocument(QByteArray(), download)), true,
         [](ScriptedDialogs &d) { d.expectInformation(ScriptedDialogs::exactly(Msg::UpdateUpToDate)); }, true, {}},
        {"404", HttpTestServer::response(404, "Not Found", "gone"), true,
         [](ScriptedDialogs &d) { d.expectError("404 Not Found"); }, false, {}},
        {"not XML", ok("<html><body>Under construction"), true, [](ScriptedDialogs &) {}, false, {}},
        {"empty body", ok(""), true, [](ScriptedDialogs &) {}, false, {}},
        {"an external entity", ok("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>"
                                  "<XML_DIZ_INFO><Program_Info><Program_Version>&e;</Program_Version>"
                                  "</Program_Info></XML_DIZ_INFO>"),
         true, [](ScriptedDialogs &) {}, false, {}}, // refused, never read
        {"a path through an element without children", ok("<XML_DIZ_INFO><Program_Info/></XML_DIZ_INFO>"), true,
         [](ScriptedDialogs &) {}, false, {}},
        {"Program_Info holds only text", ok("<XML_DIZ_INFO><Program_Info>3.9</Program_Info></XML_DIZ_INFO>"), true,
         [](ScriptedDialogs &d) { d.expectInformation(ScriptedDialogs::exactly(Msg::UpdateUpToDate)); }, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reply = c.response;
        // The fixture is shared by all rows, so what an earlier row opened has to go.
        opened.clear();
        // Scripted anew for each row and in place before the check runs, so the answers are ready
        // when it asks.
        ScriptedDialogs dialogs;
        c.expect(dialogs);
        EXPECT_EQ(RunUpdateCheck(c.manual), c.result);
        dialogs.verify();
        // A scripted dialog that did not appear would still be pending here.
        EXPECT_EQ(dialogs.pendingCount(), 0);
        // Comparing the whole list also catches an address opened twice or without a Yes.
        EXPECT_EQ(opened, c.opened);
    }
    // Across all rows the server was asked for nothing but the update document.
    for (const HttpTestServer::Request &request : server.requests())
        EXPECT_EQ(request.path, QByteArray("/kepinfo/vantrel.xml"));
}

TEST_F(UpdateCheckTest, WithoutAServerOrWithAnAddressInsteadOfAHostNothingIsFetched)
{
    {
        // An empty host means no server is set. The one scripted message belongs to the manual
        // check; the automatic one that follows has none left to use.
        setHost(QString());
        ScriptedDialogs dialogs;
        dialogs.expectInformation(ScriptedDialogs::exactly(Msg::UpdateNoServer.arg(context.SettingsFileName())));
        EXPECT_FALSE(RunUpdateCheck(true));
        EXPECT_FALSE(RunUpdateCheck(false)) << "and silently when automatic";
    }
    // Unlike a missing host, a malformed one is reported by the automatic check too, with the text
    // as it was entered and the settings file where it can be corrected.
    for (const QString &host : {QStringLiteral("http://updates.example.org"), QStringLiteral("updates.example.org/kep")}) {
        setHost(host);
        ScriptedDialogs dialogs;
        dialogs.expectError(ScriptedDialogs::exactly(Msg::UpdateBadHost.arg(host, context.SettingsFileName())));
        EXPECT_FALSE(RunUpdateCheck(false));
    }
    // Covers the four calls above: they end before a connection is made, so this is not a failed
    // fetch.
    EXPECT_EQ(server.connections(), 0);
}

// Two ways a server could keep the check busy: by sending too much and by sending too slowly. Both
// must end in an error dialog and a false result.
TEST_F(UpdateCheckTest, AHugeOrTricklingResponseEndsTheCheckWithTheFetchError)
{
    {
        // Blanks after the root element are legal XML, so the document stays well formed and its
        // size, over 65 MiB, is the reason for the error.
        reply = ok(publishedDocument("3.1.2", "http://dl.example.org/") + QByteArray(65 * 1024 * 1024, ' '));
        ScriptedDialogs dialogs;
        dialogs.expectError(QStringLiteral("is larger than"));
        EXPECT_FALSE(RunUpdateCheck(true));
    }
    // Shortened to a second so the test need not wait for the usual limit. It applies to this
    // test's context alone.
    context.SetFetching({.readTimeoutMs = 1000});
    reply = ok(publishedDocument("3.1.2", "http://dl.example.org/") + QByteArray(4096, ' '));
    // Data keeps arriving, so a limit that only watched for silence would not end this check; the
    // time for the whole response has to be bounded.
    server.setTrickle(50); // a byte now and then: never a stall
    ScriptedDialogs dialogs;
    dialogs.expectError(QStringLiteral("Error retrieving"));
    EXPECT_FALSE(RunUpdateCheck(true));
}

// The check is due when the stored day is today or earlier and the option is on. A missing or
// unreadable date counts as due, so a damaged setting cannot switch the checks off.
TEST_F(UpdateCheckTest, TheAutomaticCheckRunsWeeklyWhenDue)
{
    // A fixed day, handed to the check, keeps the test independent of the clock. It is day 46377,
    // so a check that runs stores 46384.
    const QDate today(2026, 12, 21);
    const int day = DayNumber(today);
    reply = ok(publishedDocument("3.1.1.50", "http://dl.example.org/"));
    const auto nextDate = [this] { return settings().ReadIntegerSetting(Setting::AutoUpdateNextDate); };
    // The dates are text because two rows, the empty one and "next week", hold no number at all.
    // "option off" is thirty days overdue to show that the option outweighs the date.
    const struct {
        const char *name;
        bool autoUpdate;
        QString nextDate; // as the file holds it
        bool runs;
    } cases[] = {
        {"never run", true, QString(), true},
        {"due today", true, QString::number(day), true},
        {"due yesterday", true, QString::number(day - 1), true},
        {"due tomorrow", true, QString::number(day + 1), false},
        {"option off", false, QString::number(day - 30), false},
        {"broken date", true, QStringLiteral("next week"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings().WriteBoolSetting(Setting::AutoUpdate, c.autoUpdate);
        settings().WriteString(TVantrelIniFile::DefaultsSection, QStringLiteral("AutoUpdateNextDate"), c.nextDate);
        // The server counts over all rows, so the row's own share is the difference.
        const int before = server.connections();
        ScriptedDialogs dialogs; // an up-to-date silent check shows nothing
        RunAutomaticUpdateCheck(today);
        EXPECT_EQ(server.connections() - before, c.runs ? 1 : 0);
        // The week runs from today and not from the old due date: "due yesterday" also ends at day
        // + 7, not day + 6. When no check ran, the raw text is compared, to show that the setting
        // was left as it stood.
        if (c.runs)
            EXPECT_EQ(nextDate(), day + 7);
        else
            EXPECT_EQ(settings().ReadString(TVantrelIniFile::DefaultsSection, QStringLiteral("AutoUpdateNextDate")),
                      c.nextDate);
    }

    // A failed check leaves the date, so the next start tries again.
    settings().WriteBoolSetting(Setting::AutoUpdate, true);
    // Overdue by a day, so both rounds below really try.
    settings().WriteIntegerSetting(Setting::AutoUpdateNextDate, day - 1);
    // One failure comes from the HTTP status, the other from a body that cannot be parsed; both
    // must leave the date alone.
    for (const QByteArray &failure : {HttpTestServer::response(500, "Internal Server Error", ""), ok("not xml")}) {
        reply = failure;
        ScriptedDialogs dialogs;
        // What the user is told about a failure is tested above; here only the date matters.
        dialogs.setTolerateMessages(true);
        RunAutomaticUpdateCheck(today);
        EXPECT_EQ(nextDate(), day - 1);
    }

    // Answering No still counts as a check.
    reply = ok(publishedDocument("9.0", "http://dl.example.org/"));
    {
        // The failed rounds left the date at day - 1, so this check is still due without setting
        // it again.
        ScriptedDialogs dialogs;
        dialogs.expectYesNo("Version 9.0 is available", Answer::No);
        RunAutomaticUpdateCheck(today);
        EXPECT_EQ(nextDate(), day + 7);
    }

    // No server set: no check at all, and not a word at start-up.
    setHost(QString());
    // Day 0 is long past, so the check would be due and only the missing host holds it back.
    settings().WriteIntegerSetting(Setting::AutoUpdateNextDate, 0);
    const int before = server.connections();
    ScriptedDialogs silent;
    RunAutomaticUpdateCheck(today);
    EXPECT_EQ(server.connections(), before);
    // The date is not moved on, so the check is due as soon as a host is set.
    EXPECT_EQ(nextDate(), 0);
}

} // namespace
