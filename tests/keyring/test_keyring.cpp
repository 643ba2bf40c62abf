// The keyring as the editor and vantrel-cli meet it: a real Secret Service
// (gnome-keyring-daemon with a throw-away keyring), a service that never
// answers, and no session bus at all. with_session_bus.sh sets up the bus;
// each suite runs only on the bus it was made for.
#include "clirunner.h"
#include "clipki.h"

#include "core/inifile.h"
#include "core/messages.h"
#include "signing/buildoptions.h"
#include "signing/keyringpasswordstore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Status = PasswordStore::Status;

#define ON_BUS(mode)                                                                                                 \
    if (qEnvironmentVariable("VANTREL_TEST_BUS") != QLatin1String(mode))                                             \
    GTEST_SKIP() << "runs on the session bus that tests/keyring/with_session_bus.sh " mode " makes"

class SecretService : public ::testing::Test
{
protected:
    void SetUp() override { ON_BUS("keyring"); }
};

} // namespace

TEST_F(SecretService, StoresReadsAndForgetsOneEntryPerProduct)
{
    KeyringPasswordStore keyring;
    const QString password = QStringLiteral("p\u00E4ss: w0rd=\"1\"");
    EXPECT_EQ(keyring.store(QStringLiteral("Orbit Notes"), password).status, Status::Done);
    EXPECT_EQ(keyring.store(QStringLiteral("Other"), QStringLiteral("other")).status, Status::Done);

    // Another store object, as the next start of the editor has.
    KeyringPasswordStore later;
    PasswordStore::Result found = later.read(QStringLiteral("orbit notes"));
    EXPECT_EQ(found.status, Status::Done) << qPrintable(found.detail);
    EXPECT_EQ(found.password, password);
    EXPECT_EQ(later.read(QStringLiteral("Other")).password, QStringLiteral("other"));
    EXPECT_EQ(later.read(QStringLiteral("Never Saved")).status, Status::NotFound);

    EXPECT_EQ(later.store(QStringLiteral("Other"), QStringLiteral("changed")).status, Status::Done);
    EXPECT_EQ(keyring.read(QStringLiteral("Other")).password, QStringLiteral("changed"));
    EXPECT_EQ(later.forget(QStringLiteral("Other")).status, Status::Done);
    EXPECT_EQ(keyring.read(QStringLiteral("Other")).status, Status::NotFound);
    EXPECT_EQ(keyring.read(QStringLiteral("Orbit Notes")).password, password);
}

TEST_F(SecretService, ASavedPasswordIsInTheKeyringAndNowhereInTheSettingsFile)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("vantrel.ini"));
    const QString password = QStringLiteral("long enough to be enciphered");
    {
        TIniFile settings(fileName);
        // What an older settings file held, moved by the save.
        settings.WriteString(QStringLiteral("Tool"), BuildOptionsStore::PasswordKey, QStringLiteral("c2VjcmV0"));
        KeyringPasswordStore keyring;
        const BuildOptions options{QStringLiteral("tool.xml"), QStringLiteral("tool.pfx"), password};
        EXPECT_EQ(BuildOptionsStore::Write(settings, keyring, QStringLiteral("Tool"), options).place,
                  PasswordPlace::Keyring);
    }
    const QByteArray bytes = readFile(fileName);
    EXPECT_EQ(bytes, "[Tool]\n_BuildPFXPwd=\n_BuildKEPFile=tool.xml\n_BuildPFXFile=tool.pfx\n");

    TIniFile settings(fileName);
    KeyringPasswordStore keyring;
    PasswordKeeping keeping;
    EXPECT_EQ(BuildOptionsStore::Read(settings, keyring, QStringLiteral("Tool"), &keeping).password, password);
    EXPECT_EQ(keeping.place, PasswordPlace::Keyring);
}

TEST_F(SecretService, TheCliBuildSignsWithTheKeyringsPasswordAndWritesNothing)
{
    CliPki pki;
    ASSERT_TRUE(pki.make(exampleCompanyName())) << qPrintable(pki.error());
    KeyringPasswordStore keyring;
    ASSERT_EQ(keyring.store(QStringLiteral("Orbit Notes"), CliPki::Password).status, Status::Done);

    CliRunner cli;
    const QString built = cli.workFile(QStringLiteral("built.xml"));
    const QString settings = cli.workFile(QStringLiteral("release.ini"));
    const QByteArray options =
        QStringLiteral("[Orbit Notes]\n_BuildKEPFile=%1\n_BuildPFXFile=%2\n").arg(built, pki.pfxFile()).toUtf8();
    ASSERT_TRUE(writeFile(settings, options));
    // The keyring comes before the environment.
    QProcessEnvironment env = cli.environment();
    env.insert(QStringLiteral("VANTREL_PFX_PASSWORD"), QStringLiteral("wrong"));
    const CliResult result = cli.run({"--settings", settings, "build", "--company", exampleFile(QStringLiteral(".cml")),
                                      "--program", exampleFile(QStringLiteral(".pml"))},
                                     env);
    // Signed; the check after it fails as the shipped CAcerts.pem does not
    // trust the test CA.
    EXPECT_TRUE(result.errText().contains(Msg::SignSucceeded)) << result.err.constData();
    EXPECT_FALSE(result.errText().contains(QStringLiteral("Signing failed"))) << result.err.constData();

    // Importing saves the program with empty Build Options, but only into
    // the run's private copy: the keyring keeps its entry.
    const CliResult imported = cli.run({"import", built, "--company-out", cli.workFile(QStringLiteral("c.cml")),
                                        "--program-out", cli.workFile(QStringLiteral("p.pml"))});
    EXPECT_EQ(imported.status, 0) << imported.err.constData();
    EXPECT_EQ(readFile(settings), options);
    EXPECT_EQ(KeyringPasswordStore().read(QStringLiteral("Orbit Notes")).password, CliPki::Password);
}

// The README's fallback with a real keyring that stays locked: nobody is
// there to unlock it, so the password goes to the settings file, and is
// read back from there.
TEST(LockedKeyring, APasswordIsKeptInTheSettingsFileWhileTheKeyringStaysLocked)
{
    ON_BUS("locked");
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("vantrel.ini"));
    const QString password = QStringLiteral("long enough to be enciphered");
    const BuildOptions options{QStringLiteral("tool.xml"), QStringLiteral("tool.pfx"), password};
    {
        TIniFile settings(fileName);
        KeyringPasswordStore keyring(5s);
        const PasswordKeeping keeping = BuildOptionsStore::Write(settings, keyring, QStringLiteral("Tool"), options);
        EXPECT_EQ(keeping.place, PasswordPlace::SettingsFile);
        EXPECT_FALSE(keeping.unreachable.isEmpty());
    }
    TIniFile settings(fileName);
    const QString stored = settings.ReadString(QStringLiteral("Tool"), BuildOptionsStore::PasswordKey, QString());
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(password));

    KeyringPasswordStore keyring(5s);
    PasswordKeeping keeping;
    EXPECT_EQ(BuildOptionsStore::Read(settings, keyring, QStringLiteral("Tool"), &keeping), options);
    EXPECT_EQ(keeping.place, PasswordPlace::SettingsFile);
    EXPECT_NE(KeyringPasswordStore(5s).read(QStringLiteral("Tool")).status, Status::Done);
}

namespace {

// Takes every call to the Secret Service and never answers it.
class SilentObject final : public QDBusVirtualObject
{
public:
    int calls = 0;
    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++calls;
        return true; // taken, and no reply ever goes out
    }
};

} // namespace

TEST(SilentService, AServiceThatNeverAnswersCostsOneBoundedWait)
{
    ON_BUS("silent");
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << qPrintable(bus.lastError().message());
    SilentObject silent;
    ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/"), &silent, QDBusConnection::SubPath));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.secrets")));

    KeyringPasswordStore keyring(300ms);
    const PasswordStore::Result first = keyring.store(QStringLiteral("Tool"), QStringLiteral("secret"));
    EXPECT_EQ(first.status, Status::Unreachable);
    EXPECT_EQ(first.detail, Msg::KeyringTimedOut.arg(1));
    EXPECT_GT(silent.calls, 0);

    // Not asked again in this run.
    const int calls = silent.calls;
    EXPECT_EQ(keyring.read(QStringLiteral("Tool")).status, Status::Unreachable);
    EXPECT_EQ(keyring.read(QStringLiteral("Tool")).detail, first.detail);
    EXPECT_EQ(silent.calls, calls);
}

TEST(NoSessionBus, WithoutASessionBusTheKeyringIsUnreachable)
{
    if (!qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").contains(QLatin1String("no-session-bus")))
        GTEST_SKIP() << "needs DBUS_SESSION_BUS_ADDRESS pointing at no bus, as ctest sets it";
    KeyringPasswordStore keyring;
    const PasswordStore::Result result = keyring.read(QStringLiteral("Tool"));
    EXPECT_EQ(result.status, Status::Unreachable);
    EXPECT_FALSE(result.detail.isEmpty());
}
