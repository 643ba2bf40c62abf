#include "signing/buildoptions.h"
#include "signing/buildpasswordcipher.h"

#include "cipherbyhand.h"
#include "core/inifile.h"
#include "fakepasswordstore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SettingsFile
{
    QTemporaryDir dir;
    TIniFile ini{dir.filePath(QStringLiteral("vantrel.ini"))};

    QString storedPassword(const QString &program) const
    {
        return ini.ReadString(program, BuildOptionsStore::PasswordKey, QStringLiteral("absent"));
    }
};

} // namespace

TEST(BuildOptionsStore, KeepsTheFilesInTheProgramsSectionAndThePasswordInTheKeyring)
{
    SettingsFile settings;
    FakePasswordStore keyring;
    const BuildOptions tool{QStringLiteral("/home/a/tool.xml"), QStringLiteral("/home/a/k\u00E9y.pfx"),
                            QStringLiteral("pa\u00DFword 9")};
    const BuildOptions blank{QStringLiteral("/home/a/other.xml"), QString(), QString()};
    EXPECT_EQ(BuildOptionsStore::Write(settings.ini, keyring, QStringLiteral("My Tool"), tool).place,
              PasswordPlace::Keyring);
    BuildOptionsStore::Write(settings.ini, keyring, QStringLiteral("Other"), blank);

    // Section names ignore case; so does the keyring entry.
    PasswordKeeping keeping;
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, keyring, QStringLiteral("my tool"), &keeping), tool);
    EXPECT_EQ(keeping.place, PasswordPlace::Keyring);
    EXPECT_TRUE(keeping.unreachable.isEmpty());
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, keyring, QStringLiteral("Other")), blank);
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, keyring, QStringLiteral("Never Saved")), BuildOptions());

    // The settings hold the key, empty; an empty password leaves no entry.
    EXPECT_EQ(settings.storedPassword(QStringLiteral("My Tool")), QString());
    EXPECT_EQ(settings.storedPassword(QStringLiteral("Other")), QString());
    EXPECT_EQ(keyring.entries.keys(), QStringList{QStringLiteral("my tool")});

    // A renamed program is saved under its new name; nothing moves before.
    BuildOptionsStore::Write(settings.ini, keyring, QStringLiteral("My Tool 2"), tool);
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, keyring, QStringLiteral("My Tool 2")), tool);
    EXPECT_TRUE(settings.ini.SectionExists(QStringLiteral("My Tool")));
    EXPECT_EQ(keyring.entries.value(QStringLiteral("my tool")), tool.password);

    // Emptied, the password leaves the keyring.
    BuildOptionsStore::Write(settings.ini, keyring, QStringLiteral("My Tool"), blank);
    EXPECT_FALSE(keyring.entries.contains(QStringLiteral("my tool")));
}

// A program name is a settings section: any name keeps its own options,
// even one that would close the section header or open another.
TEST(BuildOptionsStore, HostileProgramNamesKeepTheirOwnSection)
{
    SettingsFile settings;
    FakePasswordStore keyring;
    const QStringList names = {QStringLiteral("Tool"), QStringLiteral("Tool]\n[Tool"), QStringLiteral(" Tool "),
                               QStringLiteral("Tool; x"), QStringLiteral("T\u00e4ol [beta] = 2"),
                               QStringLiteral("Tool\n_BuildKEPFile=/evil.xml")};
    for (const QString &name : names) {
        const BuildOptions options{QStringLiteral("/out/%1.xml").arg(names.indexOf(name)), QStringLiteral("/k.pfx"), QString()};
        BuildOptionsStore::Write(settings.ini, keyring, name, options);
    }
    TIniFile reread(settings.ini.FileName());
    for (const QString &name : names)
        EXPECT_EQ(BuildOptionsStore::Read(reread, keyring, name).kepFile,
                  QStringLiteral("/out/%1.xml").arg(names.indexOf(name)))
            << qPrintable(name);
    EXPECT_EQ(reread.ReadSections().size(), names.size());
}

// Every form an older settings file (or a hand edit) can hold is read as it
// always was, and the next save moves a real password into the keyring.
TEST(BuildOptionsStore, MovesAStoredPasswordIntoTheKeyringAtTheNextSave)
{
    struct Case
    {
        const char *name;
        QString stored;
        QString password;        // what the field shows
        QString storedAfterSave; // the settings value after the save
        bool inKeyring;
    };
    // Stored texts rebuilt by hand, so that the expected values do not come
    // from the cipher under test; below eight bytes they are plain Base64.
    const QString ask = QStringLiteral("ID8g"); // " ? "
    const QString longPassword = QStringLiteral("0123456789abcdefg");
    QString strayCharacters = CipherByHand::stored(QStringLiteral("password"), DefaultBuildPasswordKey);
    strayCharacters.insert(6, QStringLiteral("*-")).insert(2, u'.').replace(u'=', u'!');
    const Case cases[] = {
        // Below eight bytes the two passes cancel: this is plain Base64.
        {"short", QStringLiteral("c2VjcmV0"), QStringLiteral("secret"), QString(), true},
        {"long", CipherByHand::stored(longPassword, DefaultBuildPasswordKey), longPassword, QString(), true},
        {"ask at build time", ask, QStringLiteral(" ? "), ask, false},
        {"empty", QString(), QString(), QString(), false},
        {"Base64 with stray characters", strayCharacters, QStringLiteral("password"), QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFile settings;
        FakePasswordStore keyring;
        settings.ini.WriteString(QStringLiteral("Tool"), BuildOptionsStore::PasswordKey, c.stored);

        const BuildOptions read = BuildOptionsStore::Read(settings.ini, keyring, QStringLiteral("Tool"));
        EXPECT_EQ(read.password, c.password);
        EXPECT_TRUE(keyring.entries.isEmpty()); // reading moves nothing

        BuildOptionsStore::Write(settings.ini, keyring, QStringLiteral("Tool"), read);
        EXPECT_EQ(settings.storedPassword(QStringLiteral("Tool")), c.storedAfterSave);
        EXPECT_EQ(keyring.entries.contains(QStringLiteral("tool")), c.inKeyring);
        if (c.inKeyring)
            EXPECT_EQ(keyring.entries.value(QStringLiteral("tool")), c.password);
        EXPECT_EQ(BuildOptionsStore::Read(settings.ini, keyring, QStringLiteral("Tool")), read);
    }
}

TEST(BuildOptionsStore, FallsBackToTheSettingsWhileNoKeyringAnswers)
{
    SettingsFile settings;
    FakePasswordStore keyring;
    keyring.entries.insert(QStringLiteral("tool"), QStringLiteral("older"));
    keyring.unreachable = true;
    const BuildOptions options{QStringLiteral("a.xml"), QStringLiteral("a.pfx"), QStringLiteral("password9")};

    // Nothing readable: the field is empty and the reason is given.
    PasswordKeeping keeping;
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, keyring, QStringLiteral("Tool"), &keeping).password, QString());
    EXPECT_EQ(keeping.place, PasswordPlace::SettingsFile);
    EXPECT_EQ(keeping.unreachable, FakePasswordStore::UnreachableDetail);

    keeping = BuildOptionsStore::Write(settings.ini, keyring, QStringLiteral("Tool"), options);
    EXPECT_EQ(keeping.place, PasswordPlace::SettingsFile);
    EXPECT_EQ(keeping.unreachable, FakePasswordStore::UnreachableDetail);
    EXPECT_EQ(settings.storedPassword(QStringLiteral("Tool")),
              CipherByHand::stored(options.password, DefaultBuildPasswordKey));

    // Back again, the keyring's entry is the older one: the settings win
    // until the next save moves the newer password over it.
    keyring.unreachable = false;
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, keyring, QStringLiteral("Tool"), &keeping), options);
    EXPECT_EQ(keeping.place, PasswordPlace::SettingsFile);
    EXPECT_EQ(BuildOptionsStore::Write(settings.ini, keyring, QStringLiteral("Tool"), options).place,
              PasswordPlace::Keyring);
    EXPECT_EQ(keyring.entries.value(QStringLiteral("tool")), options.password);
    EXPECT_EQ(settings.storedPassword(QStringLiteral("Tool")), QString());
}

TEST(BuildOptionsStore, UsesTheStorageKeySetting)
{
    SettingsFile settings;
    FakePasswordStore keyring;
    keyring.unreachable = true;
    EXPECT_EQ(BuildOptionsStore::StorageKey(settings.ini), QStringLiteral("71qzm#vrtLK46"));

    settings.ini.WriteString(QStringLiteral("Defaults"), QStringLiteral("BuildPasswordKey"),
                             QStringLiteral("another key"));
    const BuildOptions options{QStringLiteral("a.xml"), QStringLiteral("a.pfx"), QStringLiteral("password")};
    BuildOptionsStore::Write(settings.ini, keyring, QStringLiteral("Tool"), options);
    EXPECT_EQ(settings.storedPassword(QStringLiteral("Tool")),
              CipherByHand::stored(options.password, QStringLiteral("another key")));
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, keyring, QStringLiteral("Tool")), options);
}
