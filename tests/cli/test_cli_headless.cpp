// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-cli needs no part of a desktop: no Qt GUI library, no platform
// plugin, no display and no font, as on a build server.
#include "clirunner.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

/// The shared libraries the dynamic loader resolves for the binary, as ldd lists them.
QString loadedLibraries(const QString &binary)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {binary});
    if (!ldd.waitForFinished(30000) || ldd.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
}

TEST(CliHeadless, LinksNoGuiLibrary)
{
    const QString libraries = loadedLibraries(CliRunner::program());
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Core.so"))) << qPrintable(libraries);
    for (const char *gui : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6Svg",
                            "libxcb", "libX11", "libwayland", "libGL", "libEGL", "libfontconfig", "libfreetype",
                            "libxkbcommon"})
        EXPECT_FALSE(libraries.contains(QLatin1String(gui))) << gui << " in\n" << qPrintable(libraries);
}

TEST(CliHeadless, LoadsTheSigningLibraryOnlyToSignWhereTheEditorCannotStartWithoutIt)
{
    EXPECT_FALSE(loadedLibraries(CliRunner::program()).contains(QStringLiteral("libinkseal")));
    const QString editor = QFileInfo(CliRunner::program()).absolutePath() + QStringLiteral("/vantrel");
    EXPECT_TRUE(loadedLibraries(editor).contains(QStringLiteral("libinkseal")));
}

TEST(CliHeadless, LoadsTheSpellingKeyringAndTokenLibrariesOnlyWhenAsked)
{
    const QString libraries = loadedLibraries(CliRunner::program());
    for (const char *late : {"libhunspell", "libqt6keychain", "libQt6DBus", "libdbus", "libp11", "libcrypto"})
        EXPECT_FALSE(libraries.contains(QLatin1String(late))) << late << " in\n" << qPrintable(libraries);
}

TEST(CliHeadless, NeverLooksForLibrariesInTheCurrentFolder)
{
    // The loader names every file it tries; one by a relative name would be
    // looked for in whatever folder the program was started from.
    CliRunner cli;
    QProcess run;
    QProcessEnvironment env = cli.environment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(cli.work());
    run.start(CliRunner::program(), {QStringLiteral("--version")});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString trace = QString::fromLocal8Bit(run.readAllStandardError());
    ASSERT_TRUE(trace.contains(QLatin1String("trying file="))) << qPrintable(trace);
    for (const QString &line : trace.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(QLatin1String("trying file="));
        if (at >= 0)
            EXPECT_TRUE(line.mid(at + 12).startsWith(QLatin1Char('/'))) << qPrintable(line);
    }
}

TEST(CliHeadless, RunsWithoutPlatformDisplayOrFonts)
{
    CliRunner cli;
    QProcessEnvironment env = cli.environment();
    // A platform that needs a display, and none to be had: a program that
    // made a GUI application would abort here.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), cli.workFile(QStringLiteral("no-plugins")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"), cli.workFile(QStringLiteral("no-plugins")));
    env.insert(QStringLiteral("FONTCONFIG_FILE"), cli.workFile(QStringLiteral("no-fonts.conf")));

    const struct
    {
        QStringList arguments;
        QString writes;
    } runs[] = {
        {{"generate", "--output", "kep.xml"}, "kep.xml"},
        {{"verify", "--report", "report.htm"}, "report.htm"},
        {{"import", "kep.xml", "--company-out", "c.cml", "--program-out", "p.pml"}, "p.pml"},
    };
    for (const auto &run : runs) {
        const CliResult result = cli.run(run.arguments, env);
        // The shipped example is free of errors, so verify too ends with 0.
        EXPECT_EQ(result.status, 0) << qPrintable(run.arguments.join(u' ')) << "\n" << result.err.constData();
        EXPECT_TRUE(QFileInfo::exists(cli.workFile(run.writes))) << qPrintable(run.writes);
    }
}

} // namespace
