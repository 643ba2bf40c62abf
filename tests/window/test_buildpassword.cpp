// The build password on the main window: kept in the keyring, an older
// settings value moved there at the next save, the fallback to the settings
// file while no keyring answers, and the note beside the field.
#include "windowfixture.h"

#include "fakepasswordstore.h"
#include "core/messages.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString InKeyring = Msg::PasswordKeptFormat.arg(Msg::PasswordKeptInKeyring);
const QString InSettings = Msg::PasswordKeptFormat.arg(Msg::PasswordKeptInSettings);

class BuildPasswordTest : public WindowTest
{
public:
    QString programFile(const QString &name)
    {
        const QString file = path(QStringLiteral("orbit.pml"));
        writeFile(file, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<VANTREL_PML>\r\n"
                                       "\t<AppVerInfo>Vantrel 3.1.1.50</AppVerInfo>\r\n\t<Program_Info>\r\n"
                                       "\t\t<Program_Name>%1</Program_Name>\r\n\t</Program_Info>\r\n"
                                       "\t<Program_Descriptions>\r\n\t</Program_Descriptions>\r\n</VANTREL_PML>\r\n")
                            .arg(name)
                            .toUtf8());
        return file;
    }
    QLabel *place() const { return pages().lblBuildPwdPlace(); }
    QLineEdit *password() const { return pages().editBuildPwd(); }
    FakePasswordStore &keyring() const { return testPasswordStore(); }
};

} // namespace

TEST_F(BuildPasswordTest, AnOlderSettingsValueMovesIntoTheKeyringAtTheNextSave)
{
    // "secret" as the settings file has always stored it (plain Base64).
    writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n[Orbit]\n_BuildPFXPwd=c2VjcmV0\n");
    startWindow();
    const QString file = programFile(QStringLiteral("Orbit"));
    ASSERT_TRUE(docs().OpenProgram(file));
    EXPECT_EQ(password()->text(), QStringLiteral("secret"));
    EXPECT_EQ(place()->text(), InSettings);
    EXPECT_TRUE(keyring().entries.isEmpty());

    ASSERT_EQ(docs().SaveProgram(file, false), SaveResult::Saved);
    EXPECT_EQ(keyring().entries.value(QStringLiteral("orbit")), QStringLiteral("secret"));
    const QByteArray bytes = readFile(iniFile);
    EXPECT_TRUE(bytes.contains("[Orbit]\n")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("c2VjcmV0") || bytes.contains("secret")) << bytes.constData();
    EXPECT_EQ(place()->text(), InKeyring);

    // Renamed, the password is kept under the new name at the save; the old
    // entry stays, like the old section.
    window->programNameField()->setText(QStringLiteral("Orbit Pro"));
    EXPECT_EQ(keyring().entries.keys(), QStringList{QStringLiteral("orbit")});
    ASSERT_EQ(docs().SaveProgram(file, false), SaveResult::Saved);
    EXPECT_EQ(keyring().entries.value(QStringLiteral("orbit pro")), QStringLiteral("secret"));
    EXPECT_EQ(keyring().entries.value(QStringLiteral("orbit")), QStringLiteral("secret"));

    ASSERT_TRUE(docs().OpenProgram(file));
    EXPECT_EQ(password()->text(), QStringLiteral("secret"));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << qPrintable(dialogs.messages().join(u'\n'));
}

TEST_F(BuildPasswordTest, WithoutAKeyringTheSettingsKeepItAndTheUserIsToldOnce)
{
    keyring().unreachable = true;
    dialogs.setTolerateMessages(true);
    startWindow();
    EXPECT_EQ(place()->text(), InKeyring); // nothing was asked yet
    window->programNameField()->setText(QStringLiteral("Orbit"));
    password()->setText(QStringLiteral("secret"));
    const QString file = path(QStringLiteral("orbit.pml"));

    ASSERT_EQ(docs().SaveProgram(file, false), SaveResult::Saved);
    EXPECT_EQ(dialogs.messages(), QStringList{Msg::KeyringUnreachable.arg(FakePasswordStore::UnreachableDetail)});
    // Below eight bytes the stored form is the password's plain Base64.
    EXPECT_EQ(settings().ReadString(QStringLiteral("Orbit"), QStringLiteral("_BuildPFXPwd")), QStringLiteral("c2VjcmV0"));
    EXPECT_EQ(place()->text(), InSettings);

    // Said once: neither the next save nor opening says it again.
    ASSERT_EQ(docs().SaveProgram(file, false), SaveResult::Saved);
    ASSERT_TRUE(docs().OpenProgram(file));
    EXPECT_EQ(password()->text(), QStringLiteral("secret"));
    EXPECT_EQ(dialogs.messages().size(), 1);

    // "?" keeps no password, so the note says nothing.
    password()->setText(QStringLiteral(" ? "));
    EXPECT_TRUE(place()->isHidden());
    password()->setText(QStringLiteral("x"));
    EXPECT_FALSE(place()->isHidden());
}
