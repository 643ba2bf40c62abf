#include "signing/buildoptions.h"

#include "documents/inifile.h"
#include "signing/buildpasswordcipher.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SettingsFile
{
    QTemporaryDir dir;
    TIniFile ini{dir.filePath(QStringLiteral("vantrel.ini"))};
};

} // namespace

TEST(BuildOptionsStore, KeepsEachProgramsOptionsInItsSection)
{
    SettingsFile settings;
    const BuildOptions tool{QStringLiteral("/home/a/tool.xml"), QStringLiteral("/home/a/k\u00E9y.pfx"),
                            QStringLiteral("pa\u00DFword 9")};
    const BuildOptions blank{QStringLiteral("/home/a/other.xml"), QString(), QString()};
    BuildOptionsStore::Write(settings.ini, QStringLiteral("My Tool"), tool);
    BuildOptionsStore::Write(settings.ini, QStringLiteral("Other"), blank);

    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, QStringLiteral("my tool")), tool);
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, QStringLiteral("Other")), blank);
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, QStringLiteral("Never Saved")), BuildOptions());

    // The password is stored enciphered; an empty one as an empty value.
    EXPECT_EQ(settings.ini.ReadString(QStringLiteral("My Tool"), QStringLiteral("_BuildPFXPwd")),
              EncipherBuildPassword(tool.password, DefaultBuildPasswordKey));
    EXPECT_TRUE(settings.ini.ValueExists(QStringLiteral("Other"), QStringLiteral("_BuildPFXPwd")));
    EXPECT_EQ(settings.ini.ReadString(QStringLiteral("Other"), QStringLiteral("_BuildPFXPwd"),
                                      QStringLiteral("absent")),
              QString());

    // A renamed program saves into a new section; the old one stays.
    BuildOptionsStore::Write(settings.ini, QStringLiteral("My Tool 2"), tool);
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, QStringLiteral("My Tool 2")), tool);
    EXPECT_TRUE(settings.ini.SectionExists(QStringLiteral("My Tool")));
}

TEST(BuildOptionsStore, UsesTheStorageKeySetting)
{
    SettingsFile settings;
    EXPECT_EQ(BuildOptionsStore::StorageKey(settings.ini), QStringLiteral("71qzm#vrtLK46"));

    settings.ini.WriteString(QStringLiteral("Defaults"), QStringLiteral("BuildPasswordKey"),
                             QStringLiteral("site key"));
    const BuildOptions options{QStringLiteral("a.xml"), QStringLiteral("a.pfx"), QStringLiteral("password9")};
    BuildOptionsStore::Write(settings.ini, QStringLiteral("Tool"), options);
    EXPECT_EQ(settings.ini.ReadString(QStringLiteral("Tool"), QStringLiteral("_BuildPFXPwd")),
              EncipherBuildPassword(options.password, QStringLiteral("site key")));
    EXPECT_EQ(BuildOptionsStore::Read(settings.ini, QStringLiteral("Tool")), options);
}
