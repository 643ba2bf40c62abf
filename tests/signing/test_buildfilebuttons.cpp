// The browse buttons of the Build Options page, on the main window offscreen.
#include "app/mainwindow/buildfilebuttons.h"

#include "app/dialogs/pindialog.h"
#include "app/dialogs/tokenkeydialog.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "signing/pkcs11tokens.h"
#include "scripteddialogs.h"
#include "signingpki.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window offscreen on a settings file of its own.
class BuildFileButtonsTest : public ::testing::Test
{
protected:
    // The order matters: the settings file is written before the context opens it, and the window
    // is built while the context exists.
    void SetUp() override
    {
        const QString ini = work.filePath(QStringLiteral("vantrel.ini"));
        writeFile(ini, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n");
        context = std::make_unique<TdmMain>(ini, work.filePath(QStringLiteral("exe")) + u'/');
        window = std::make_unique<TfrmMain>();
        (new BuildFileButtons(*window))->install(); // owned by the window
    }

    void TearDown() override
    {
        // The window goes before the context it was built on, and both go before the folder with
        // their settings file is removed.
        window.reset();
        context.reset();
    }

    TVantrelIniFile &settings() const { return context->Settings(); }
    MainWindowPages &pages() const { return window->pages(); }

    // Declared first and so destroyed last, after anything that may still use its files.
    QTemporaryDir work;
    std::unique_ptr<TdmMain> context;
    std::unique_ptr<TfrmMain> window;
};

// Notes, per open dialog, whether it insisted on an existing file.
class MustExistDialogs : public ScriptedDialogs
{
public:
    // The flag is noted before the request is passed on, so it is kept whatever the script
    // answers.
    std::optional<QString> openFileName(const FileRequest &request) override
    {
        mustExist.append(request.mustExist);
        return ScriptedDialogs::openFileName(request);
    }
    QList<bool> mustExist;
};

} // namespace

TEST_F(BuildFileButtonsTest, BrowseButtonsFillTheBuildOptions)
{
    auto *browseKep = pages().tsBuildOptions()->findChild<QToolButton *>(QStringLiteral("btnBuildKEP"));
    auto *browsePfx = pages().tsBuildOptions()->findChild<QToolButton *>(QStringLiteral("btnBuildPFX"));
    // findChild gives null when a button is renamed or moved off the page; stop before the clicks
    // below dereference it.
    ASSERT_TRUE(browseKep && browsePfx);
    EXPECT_TRUE(browseKep->isEnabled());
    // Cleared so that the check at the end can only be met by the two picks.
    window->SetProgramModified(false);

    const QString target = work.filePath(QStringLiteral("not yet there.xml"));
    MustExistDialogs dialogs;
    // The KEP file dialog takes a name that is not there yet; the certificate must exist.
    dialogs.expectOpenFile(ScriptedDialogs::exactly(QString()), target)
        .expectOpenFile(ScriptedDialogs::exactly(QStringLiteral("Select certificate to sign with:")),
                        work.filePath(QStringLiteral("company.pfx")));
    browseKep->click();
    browsePfx->click();
    // In click order: the KEP file may be new, the certificate must exist.
    EXPECT_EQ(dialogs.mustExist, (QList<bool>{false, true}));
    EXPECT_EQ(pages().editBuildKEP()->text(), target);
    EXPECT_EQ(pages().editBuildPFX()->text(), work.filePath(QStringLiteral("company.pfx")));
    // The certificate was picked last, yet the setting still holds the KEP file: that second pick
    // must not overwrite it.
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastDIZSave), target);
    EXPECT_TRUE(window->ProgramModified());
}

namespace {

// The key chooser answered with uri; the companies it was asked to mark are kept.
class ChooserDialogs : public ScriptedDialogs
{
public:
    // No value stands for a cancelled chooser.
    explicit ChooserDialogs(std::optional<QString> uri) : m_uri(std::move(uri)) {}
    std::optional<QString> chooseTokenKey(const SignerNames &names) override
    {
        asked.append(names.company);
        return m_uri;
    }
    // One entry per call, so its size also tells how often the chooser was opened.
    QStringList asked;

private:
    std::optional<QString> m_uri;
};

// One token with a certificate for each organisation. The URI is joined as plain text without
// percent-encoding, so "Quillon Tools" on "Release" gives "pkcs11:token=Release;object=Quillon
// Tools", which the tests compare literally.
TokenInfo fakeToken(const QString &label, const QStringList &organizations)
{
    TokenInfo info;
    info.label = label;
    for (const QString &organization : organizations)
        info.certificates.append({organization, QStringLiteral("Test CA"), QDateTime(QDate(2030, 1, 31), QTime(), Qt::UTC),
                                  organization, QStringLiteral("pkcs11:token=") + label + QStringLiteral(";object=") + organization});
    return info;
}

} // namespace

TEST_F(BuildFileButtonsTest, SignWithFollowsTheKeyUri)
{
    QRadioButton *pfx = pages().rbSignWithPFX();
    QRadioButton *onToken = pages().rbSignWithToken();
    EXPECT_TRUE(pfx->isChecked());
    EXPECT_FALSE(pages().editBuildChain()->isEnabled());

    window->SetProgramModified(false);
    const QString uri = QStringLiteral("pkcs11:token=Release;object=signing");
    // Setting the text is enough: it selects the token button, disables the PFX field and enables
    // SHA-256, with no click and no chooser.
    pages().editBuildKeyURI()->setText(uri);
    EXPECT_TRUE(onToken->isChecked());
    EXPECT_FALSE(pages().editBuildPFX()->isEnabled());
    EXPECT_TRUE(pages().chkBuildSha256()->isEnabled());
    EXPECT_TRUE(window->ProgramModified());
    pages().chkBuildSha256()->setChecked(true);
    EXPECT_EQ(window->buildOptions().keyUri, uri);
    EXPECT_EQ(window->buildOptions().digest, QStringLiteral("sha256"));

    // Back to the PFX file: the key is forgotten.
    pfx->click();
    // The emptied URI also prepares the next step, where the token button is clicked with no key
    // to go by.
    EXPECT_TRUE(pages().editBuildKeyURI()->text().isEmpty());
    EXPECT_TRUE(pages().editBuildPFX()->isEnabled());

    // The token chosen without a key: the chooser asks; cancelled, the PFX file stays.
    {
        // A scope for each chooser, so that the cancelling one is gone before the answering one is
        // made.
        ChooserDialogs dialogs(std::nullopt);
        onToken->click();
        EXPECT_EQ(dialogs.asked.size(), 1);
        // Cancelling must put the selection back, or the options would say token without naming a
        // key.
        EXPECT_TRUE(pfx->isChecked());
    }
    {
        ChooserDialogs dialogs(uri);
        // The chooser's answer lands in the URI field and, as with the typed URI above, the token
        // button follows.
        pages().btnBuildKey()->click();
        EXPECT_EQ(pages().editBuildKeyURI()->text(), uri);
        EXPECT_TRUE(onToken->isChecked());
    }
}

// The dialog gets its tokens from a callback that reads plugged by reference, so changing the list
// and pressing refresh acts like plugging a token in or out.
TEST(TokenKeyDialog, MarksTheCertificatesThatNameTheCompanyAndRefreshes)
{
    QList<TokenInfo> plugged = {fakeToken(QStringLiteral("Release"), {QStringLiteral("Other Party Inc"),
                                                                      QStringLiteral("Quillon Tools")})};
    TokenKeyDialog dialog({QStringLiteral("Quillon Tools"), QStringLiteral("Ada"), QStringLiteral("Brandt")},
                          [&plugged] { return plugged; });
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lstTokenCertificates"));
    ASSERT_TRUE(list);
    // Rows are certificates, not tokens: one token holding two gives two rows.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The icon is the mark: row 0 names another party and has none, row 1 names the company.
    EXPECT_TRUE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_FALSE(list->topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("2030-01-31"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("Release"));
    // The matching one is chosen to begin with.
    EXPECT_EQ(dialog.keyUri(), QStringLiteral("pkcs11:token=Release;object=Quillon Tools"));

    // A token plugged in later, by its author's name (last name first).
    plugged.append(fakeToken(QStringLiteral("Spare"), {QStringLiteral("Brandt Ada")}));
    auto *refresh = dialog.findChild<QPushButton *>(QStringLiteral("btnRefreshTokens"));
    ASSERT_TRUE(refresh);
    refresh->click();
    // Two rows from the first token and one from the second; the refresh rebuilds the list instead
    // of adding to it.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_FALSE(list->topLevelItem(2)->icon(0).isNull());

    // With no tokens left, the key chosen earlier must go too, so that a removed token's URI is
    // not handed on.
    plugged.clear();
    refresh->click();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(dialog.keyUri().isEmpty());
}

// The dialog is never run: its fields are set directly, and answer() reflects them at the time of
// the call.
TEST(PinDialog, NamesTheTokenAndRemembersOnlyWhenAsked)
{
    PinDialog dialog(QStringLiteral("Release"));
    auto *pin = dialog.findChild<QLineEdit *>(QStringLiteral("editPin"));
    auto *remember = dialog.findChild<QCheckBox *>(QStringLiteral("chkRememberPin"));
    ASSERT_TRUE(pin && remember);
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(remember->isChecked());
    bool named = false;
    // The label is found by its exact text among all labels, so a changed wording or a missing
    // token name fails here.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        named = named || label->text() == QStringLiteral("Enter the PIN of the token Release:");
    EXPECT_TRUE(named);
    pin->setText(QStringLiteral("1234"));
    EXPECT_EQ(dialog.answer().pin, QStringLiteral("1234"));
    EXPECT_FALSE(dialog.answer().remember);
    // Ticked after the PIN was typed and the first answers were read; the next answer must already
    // show it.
    remember->setChecked(true);
    EXPECT_TRUE(dialog.answer().remember);
}

