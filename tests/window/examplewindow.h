// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windowfixture.h"

#include "app/startup.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

/// The whole editor (every subsystem's commands) shown offscreen with the
/// shipped example opened, the shipped extension pages and two extra
/// description languages, as a new user first meets it.
class ExampleWindowTest : public WindowTest
{
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        writeFile(exeFolder() + QStringLiteral("language.dsc"), "German\nChinese Simplified\n");
        writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n"
                           "[Languages]\nGerman_Menu=1\nChinese_Simplified_Menu=1\n");
        for (const char *page : {"Download_Mirrors.htm", "Release_Notes.htm"})
            writeFile(exeFolder() + QLatin1String(page), shipped(QStringLiteral("extensions/") + QLatin1String(page)));
    }

    static QByteArray shipped(const QString &name)
    {
        return readFile(QStringLiteral(VANTREL_SOURCE_DIR "/data/") + name);
    }

    /// The editor on the example, shown; true when both files opened.
    bool startOnExample()
    {
        writeFile(path(QStringLiteral("example.cml")), shipped(QStringLiteral("examples/larkspur-labs.cml")));
        writeFile(path(QStringLiteral("example.pml")), shipped(QStringLiteral("examples/orbit-notes.pml")));
        startEditor();
        return docs().OpenCompany(path(QStringLiteral("example.cml")))
            && docs().OpenProgram(path(QStringLiteral("example.pml")));
    }

    /// The editor as it starts, shown.
    void startEditor()
    {
        startWindow();
        Startup::installSubsystemCommands(*window);
        window->resize(1000, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    /// Lets the pause after typing run its checks and the preview.
    void settle() const { QTest::qWait(TfrmMain::TypingPauseMs * 2); }

    QTabWidget *mainPages() const { return window->PageControl(); }
};
