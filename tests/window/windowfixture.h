// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/documentcommands.h"
#include "core/dmmain.h"
#include "isolatedhome.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

/// The main window offscreen on a settings file, a program folder and a
/// documents folder of its own. The window is made by startWindow(), so a
/// test can prepare settings and files first.
class WindowTest : public ::testing::Test
{
public: // the table-driven tests reach the fixture from their lambdas
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        QDir(work.path()).mkpath(QStringLiteral("exe"));
        QDir(work.path()).mkpath(QStringLiteral("docs"));
        home.set("XDG_DOCUMENTS_DIR", work.filePath(QStringLiteral("docs")));
        iniFile = work.filePath(QStringLiteral("vantrel.ini"));
        writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n");
    }

    void TearDown() override
    {
        window.reset();
        context.reset();
    }

    /// Creates the context and the window (its creation steps run here).
    void startWindow()
    {
        context = std::make_unique<TdmMain>(iniFile, exeFolder());
        window = std::make_unique<TfrmMain>();
    }

    QString exeFolder() const { return work.filePath(QStringLiteral("exe")) + u'/'; }
    QString dataFolder() const { return context->DataFolder(); }
    QString path(const QString &name) const { return work.filePath(name); }
    TVantrelIniFile &settings() const { return context->Settings(); }
    MainWindowPages &pages() const { return window->pages(); }
    DocumentCommands &docs() const { return window->documents(); }

    /// Waits until the pause after typing has come and its work (the live
    /// checks, the preview) has run; false when no pause was running.
    bool typingPauseRan() const
    {
        auto *pause = window->findChild<QTimer *>(QStringLiteral("typingPause"));
        if (!pause || !pause->isActive())
            return false;
        QSignalSpy ran(pause, &QTimer::timeout);
        return ran.wait(5000);
    }

    /// A control of the window by name; the window makes its pages at
    /// their first need, so every page is made first.
    template <class T>
    T *field(const QString &name) const
    {
        window->pages().buildAll();
        T *found = window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }

    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(name);
        file.write(bytes);
    }

    static QByteArray readFile(const QString &name)
    {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    static QByteArray fixture(const QString &name)
    {
        return readFile(QStringLiteral(VANTREL_TEST_DATA_DIR "/") + name);
    }

    ScriptedDialogs dialogs; // every dialog of a test is scripted
    IsolatedHome home;       // the user's extension pages, dictionaries and keyring stay out
    QTemporaryDir work;
    QString iniFile;
    std::unique_ptr<TdmMain> context;
    std::unique_ptr<TfrmMain> window;
};
