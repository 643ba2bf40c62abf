// The commands around the program itself as the window runs them: the
// weekly update check at start-up and Check for Update...
#include "windowfixture.h"

#include "app/mainactions.h"
#include "app/startup.h"
#include "documents/messages.h"
#include "documents/publisheraddresses.h"

#include <QAction>

namespace {

using InfoCommandsTest = WindowTest;

TEST_F(InfoCommandsTest, StartUpRunsTheWeeklyCheckOnlyWhenItIsOnAndDue)
{
    // An address where a host belongs: the check runs as far as reading
    // UpdateHost and says what is wrong, without touching the network.
    const struct {
        const char *ini;
        bool runs;
    } cases[] = {
        {"AutoUpdate=1\nAutoUpdateNextDate=0\n", true},
        {"AutoUpdate=1\nAutoUpdateNextDate=2000000\n", false},
        {"AutoUpdate=0\nAutoUpdateNextDate=0\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini);
        writeFile(iniFile, QByteArray("[Defaults]\nSplashDelay=0\nUpdateHost=http://updates.example.org\n") + c.ini);
        if (c.runs)
            dialogs.expectError("correct UpdateHost in the section Defaults");
        startWindow();
        dialogs.verify();
        window.reset();
        context.reset();
    }
}

TEST_F(InfoCommandsTest, CheckForUpdateWithoutAServerSaysWhereToSetOne)
{
    startWindow();
    Startup::installSubsystemCommands(*window);
    QAction *check = window->actions().action(QStringLiteral("actionCheckForUpdate"));
    ASSERT_TRUE(check && check->isEnabled());
    dialogs.expectInformation(ScriptedDialogs::exactly(Msg::UpdateNoServer.arg(iniFile)));
    check->trigger();
}

} // namespace
