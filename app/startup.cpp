// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/editorcommandline.h"
#include "app/mainwindow/infocommands.h"
#include "app/mainwindow/kepcommandhandlers.h"
#include "app/instancelock.h"
#include "app/mainwindow/mainactions.h"
#include "app/dialogs/qtuserdialogs.h"
#include "app/resources.h"
#include "app/spelling/spellcommands.h"
#include "app/dialogs/splashwindow.h"
#include "app/mainwindow/toolcommands.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "core/filename.h"
#include "core/messages.h"
#include "core/passwordstore.h"
#include "core/userdialogs.h"
#include "signing/keyringpasswordstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QTimer>

#include <optional>

namespace Startup {

void installSubsystemCommands(TfrmMain &window)
{
    const MainActions::LayoutBatch batch(window.actions()); // one layout for all of them
    installKepCommands(window);
    (new ToolCommands(window))->install();    // owned by the window
    (new InfoCommands(window))->install();    // owned by the window
    (new SpellCommands(window))->install();   // owned by the window
}

std::unique_ptr<TfrmMain> createAndShowMainWindow()
{
    // 4. The splash window, shown and painted at once for a positive delay.
    //    One that would never be shown is not made at all: its pictures and
    //    fonts cost start-up time for nothing.
    const int delay = dmMain->Settings().ReadIntegerSetting(Setting::SplashDelay);
    std::unique_ptr<TSplashForm> splash;
    if (delay > 0) {
        splash = std::make_unique<TSplashForm>(dmMain->VersionString(VersionKey::ProductVersion),
                                               dmMain->VersionString(VersionKey::LegalCopyright));
        splash->showAndPaint();
    }
    // 5. The deadline.
    QElapsedTimer clock;
    clock.start();
    // 6. The main window, hidden; the time it takes counts against the delay.
    auto window = std::make_unique<TfrmMain>();
    installSubsystemCommands(*window);
    // 7. The rest of the delay, with window events processed meanwhile.
    const qint64 left = delay - clock.elapsed();
    if (delay > 0 && left > 0) {
        QEventLoop wait;
        QTimer::singleShot(int(left), &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // 8. Splash away, window up.
    splash.reset();
    window->show();
    return window;
}

namespace {

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(FileName::fromNative(argv[i])); // a file name is bytes, kept exactly
    return arguments;
}

} // namespace

int run(int argc, char **argv)
{
    return run(argc, argv, [] { return QApplication::exec(); });
}

int run(int argc, char **argv, const std::function<int()> &eventLoop)
{
    // --help, --version and an unknown option need neither a window nor a
    // display: answered before the platform starts, past Qt's own options.
    const EditorCommandLine::Request early =
        EditorCommandLine::parse(EditorCommandLine::withoutQtOptions(argumentsOf(argc, argv)));
    if (const std::optional<int> status = EditorCommandLine::answerOnTerminal(early))
        return *status;

    // 1. The system-wide object, held for the life of the process.
    const InstanceLock lock(InstanceLock::defaultFolder(TdmMain::DefaultSettingsFolder()), QStringLiteral("VANTREL"));

    // 2. The application with its title.
    QApplication app(argc, argv);
    const EditorCommandLine::Request request = EditorCommandLine::parse(argumentsOf(argc, argv));
    if (const std::optional<int> status = EditorCommandLine::answerOnTerminal(request))
        return *status;
    QApplication::setApplicationName(Msg::AppTitle);
    // The caption is the window's own ("Vantrel - ..."); no name appended.
    QApplication::setApplicationDisplayName(QString());
    initVantrelResources();
    QApplication::setWindowIcon(applicationIcon());
    // The desktop entry vantrel.desktop: its name and icon on the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));

    // 3. The application context, the dialogs everything asks through and
    // the keyring that keeps the build passwords.
    TdmMain context;
    QtUserDialogs dialogs;
    UserDialogs *previous = setUserDialogs(&dialogs);
    KeyringPasswordStore keyring;
    PasswordStore *previousStore = setPasswordStore(&keyring);
    installDesktopShellOpen();

    int status = 0;
    {
        const std::unique_ptr<TfrmMain> window = createAndShowMainWindow();
        dialogs.setParentWidget(window.get());
        EditorCommandLine::openFiles(*window, request.files);
        status = eventLoop();
    }
    setPasswordStore(previousStore);
    setUserDialogs(previous);
    return status;
}

} // namespace Startup
