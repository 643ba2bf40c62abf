// The browse buttons of the Build Options page, on the main window offscreen.
#include "app/mainwindow/buildfilebuttons.h"

#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "scripteddialogs.h"
#include "signingpki.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window offscreen on a settings file of its own.
class BuildFileButtonsTest : public ::testing::Test
{
protected:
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
        window.reset();
        context.reset();
    }

    TVantrelIniFile &settings() const { return context->Settings(); }
    MainWindowPages &pages() const { return window->pages(); }

    QTemporaryDir work;
    std::unique_ptr<TdmMain> context;
    std::unique_ptr<TfrmMain> window;
};

// Notes, per open dialog, whether it insisted on an existing file.
class MustExistDialogs : public ScriptedDialogs
{
public:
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
    ASSERT_TRUE(browseKep && browsePfx);
    EXPECT_TRUE(browseKep->isEnabled());
    window->SetProgramModified(false);

    const QString target = work.filePath(QStringLiteral("not yet there.xml"));
    MustExistDialogs dialogs;
    // The KEP file dialog takes a name that is not there yet; the certificate must exist.
    dialogs.expectOpenFile(ScriptedDialogs::exactly(QString()), target)
        .expectOpenFile(ScriptedDialogs::exactly(QStringLiteral("Select certificate to sign with:")),
                        work.filePath(QStringLiteral("company.pfx")));
    browseKep->click();
    browsePfx->click();
    EXPECT_EQ(dialogs.mustExist, (QList<bool>{false, true}));
    EXPECT_EQ(pages().editBuildKEP()->text(), target);
    EXPECT_EQ(pages().editBuildPFX()->text(), work.filePath(QStringLiteral("company.pfx")));
    EXPECT_EQ(settings().ReadStringSetting(Setting::LastDIZSave), target);
    EXPECT_TRUE(window->ProgramModified());
}
