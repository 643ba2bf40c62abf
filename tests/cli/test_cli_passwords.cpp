// Where vantrel-cli's build takes its password from, with the fake keyring:
// the Build Options' own (keyring, else settings), then the sources; and
// the keyring is only ever read.
#include "cli/passwordsource.h"
#include "cli/readonlypasswordstore.h"
#include "core/inifile.h"
#include "fakepasswordstore.h"
#include "signing/buildoptions.h"
#include "signing/buildpasswordcipher.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// Checks how a build's password is chosen and that choosing it leaves the keyring alone.
// BuildOptionsStore::Read() takes the password from the settings and the keyring, and
// PasswordSource::buildPassword() keeps it or turns to the environment. Where both hold one, the
// settings win: "older" in the keyring and "newer" in the settings give "newer". Both tests reach
// the fake keyring through ReadOnlyPasswordStore, so its entries can be inspected afterwards.
TEST(CliBuildPassword, TheKeyringThenTheSettingsThenTheSources)
{
    struct Case
    {
        const char *name;
        std::optional<QString> keyring; // nothing: no entry
        // When false the entry is still there but cannot be read, and the environment is used.
        bool keyringAnswers;
        QString settings; // the plain password the settings hold, enciphered below
        QString expected;
    };
    const QString fromSources = QStringLiteral("from the environment");
    const Case cases[] = {
        {"keyring", QStringLiteral("in keyring"), true, QString(), QStringLiteral("in keyring")},
        {"settings", std::nullopt, true, QStringLiteral("in settings"), QStringLiteral("in settings")},
        {"settings newer than the keyring", QStringLiteral("older"), true, QStringLiteral("newer"),
         QStringLiteral("newer")},
        {"asked for", QStringLiteral("stale"), true, QStringLiteral(" ? "), fromSources},
        {"nothing kept", std::nullopt, true, QString(), fromSources},
        {"keyring unreachable", QStringLiteral("in keyring"), false, QString(), fromSources},
    };
    // Set for all cases, so a case expecting another value also proves that the environment did
    // not come first.
    qputenv(PasswordSource::EnvironmentVariable, fromSources.toUtf8());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        TIniFile settings(dir.filePath(QStringLiteral("vantrel.ini")));
        settings.WriteString(QStringLiteral("Tool"), BuildOptionsStore::PasswordKey,
                             EncipherBuildPassword(c.settings, DefaultBuildPasswordKey));
        FakePasswordStore keyring;
        // The entry's name is in lower case although the section is "Tool".
        if (c.keyring)
            keyring.entries.insert(QStringLiteral("tool"), *c.keyring);
        keyring.unreachable = !c.keyringAnswers;
        ReadOnlyPasswordStore cli(&keyring);

        const BuildOptions options = BuildOptionsStore::Read(settings, cli, QStringLiteral("Tool"));
        PasswordSource source{QString()};
        EXPECT_EQ(source.buildPassword(options.password), c.expected);
    }
    // The variable belongs to the whole process and would reach later tests.
    qunsetenv(PasswordSource::EnvironmentVariable);
}

TEST(CliBuildPassword, TheKeyringIsNeverWritten)
{
    QTemporaryDir dir;
    TIniFile settings(dir.filePath(QStringLiteral("vantrel.ini")));
    FakePasswordStore keyring;
    keyring.entries.insert(QStringLiteral("tool"), QStringLiteral("kept"));
    ReadOnlyPasswordStore cli(&keyring);
    // Tries an empty password, the question mark that means asking, and an ordinary one, since
    // each might be stored, or removed, in its own way.
    for (const QString &password : {QString(), QStringLiteral("?"), QStringLiteral("another")})
        BuildOptionsStore::Write(settings, cli, QStringLiteral("Tool"), {QString(), QString(), password});
    EXPECT_EQ(keyring.entries.value(QStringLiteral("tool")), QStringLiteral("kept"));
    // Without a keyring (every command but build) nothing is read either.
    EXPECT_EQ(ReadOnlyPasswordStore().read(QStringLiteral("Tool")).status, PasswordStore::Status::NotFound);
}
