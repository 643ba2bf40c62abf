// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codepage.h"

#include <QDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

TEST(CodePage, ConvertsThroughWindows1252WithQuestionMarks)
{
    // é, € and ™ have Windows-1252 bytes (E9, 80, 99). U+4E2D has none, so it becomes "?" and the
    // text as a whole does not fit.
    const QString text = QStringLiteral("A\u00E9\u20AC\u2122\u4E2D");
    EXPECT_EQ(CodePage::toWindows1252(text), QByteArray("A\xE9\x80\x99?"));
    EXPECT_EQ(CodePage::fromWindows1252("A\xE9\x80\x99"), QStringLiteral("A\u00E9\u20AC\u2122"));
    EXPECT_FALSE(CodePage::fitsWindows1252(text));
    EXPECT_TRUE(CodePage::fitsWindows1252(QStringLiteral("caf\u00E9")));
}

TEST(CodePage, DecodesTextFilesByMarkThenByValidity)
{
    struct Case { QByteArray bytes; QString text; };
    // A byte order mark decides first. Without one, C3 A9 is valid UTF-8 and reads as é, while a
    // lone E9 is not, so the bytes are taken as Windows-1252 and give é as well. The UTF-16 cases
    // pass their length because they contain zero bytes.
    const Case cases[] = {
        {QByteArray("\xFF\xFE" "A\0\xE9\0", 6), QStringLiteral("A\u00E9")},
        {QByteArray("\xFE\xFF\0A\0\xE9", 6), QStringLiteral("A\u00E9")},
        {QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9"), QStringLiteral("caf\u00E9")},
        {QByteArray("caf\xC3\xA9"), QStringLiteral("caf\u00E9")},
        {QByteArray("caf\xE9"), QStringLiteral("caf\u00E9")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CodePage::decodeTextFile(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(CodePage, ReadsUtf8ExactlyKeepingALeadingFeff)
{
    struct Case { QByteArray bytes; QString text; };
    // Unlike decodeTextFile, this keeps a leading EF BB BF as U+FEFF. It also never falls back to
    // Windows-1252: the invalid FF turns into U+FFFD and the Z after it survives.
    const Case cases[] = {
        {QByteArray("name_01"), QStringLiteral("name_01")},
        {QByteArray("\x7F\x01 tab\t"), QStringLiteral("\u007F\u0001 tab\t")},
        {QByteArray("caf\xC3\xA9"), QStringLiteral("caf\u00E9")},
        {QByteArray("\xEF\xBB\xBF" "A"), QStringLiteral("\uFEFFA")},
        {QByteArray("A\xFFZ"), QStringLiteral("A\uFFFDZ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CodePage::fromUtf8Exactly(c.bytes), c.text) << c.bytes.toHex().constData();
    EXPECT_TRUE(CodePage::fromUtf8Exactly(QByteArrayView("")).isEmpty());
}

TEST(CodePage, StrictDecodingRefusesWhatIsBrokenAfterItsMark)
{
    struct Case { QByteArray bytes; const char *mark; };
    // The split literals end a hex escape before a letter that would otherwise be read as another
    // hex digit, as in "\xFE" "A". The first case has five bytes: the mark, one whole unit and
    // half of another.
    const Case cases[] = {
        {QByteArray("\xFF\xFE" "A\0B", 5), "UTF-16 little-endian"},      // odd length
        {QByteArray("\xFE\xFF" "\xDC\x00\0A", 6), "UTF-16 big-endian"}, // lone low surrogate
        {QByteArray("\xEF\xBB\xBF" "caf\xE9"), "UTF-8"},
        {QByteArray("\xEF\xBB\xBF" "caf\xC3"), "UTF-8"},                 // cut sequence
    };
    for (const Case &c : cases) {
        QString mark;
        EXPECT_FALSE(CodePage::decodeMarkedTextFile(c.bytes, &mark).has_value()) << c.bytes.toHex().constData();
        // The mark's name is reported even when decoding fails, so a caller can say which encoding
        // was broken.
        EXPECT_EQ(mark, QString::fromLatin1(c.mark));
        EXPECT_FALSE(CodePage::decodeTextFile(c.bytes).isEmpty()); // the lenient reading still gives text
    }
    // A second mark after the first is text, not skipped.
    EXPECT_EQ(CodePage::decodeMarkedTextFile(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "A")), QStringLiteral("\uFEFFA"));
}

TEST(TestEnvironment, PointsHomeAwayFromTheUser)
{
    // The account database gives the user's real home whatever HOME says, which makes it the
    // reference to compare with.
    const passwd *user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const QString home = qEnvironmentVariable("HOME");
    // Canonical paths resolve symbolic links, so a HOME that merely links to the real home is
    // caught too.
    EXPECT_NE(QDir(home).canonicalPath(), QDir(QString::fromLocal8Bit(user->pw_dir)).canonicalPath());
    // The added slash keeps a sibling from passing: with HOME at /tmp/h, /tmp/h2/x does not count
    // as inside.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
        EXPECT_TRUE(qEnvironmentVariable(name).startsWith(home + u'/')) << name;
    // The session bus socket must also lie under the test's HOME, so the tests do not reach the
    // user's own bus through this variable.
    EXPECT_TRUE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").startsWith(QStringLiteral("unix:path=") + home + u'/'));
}
