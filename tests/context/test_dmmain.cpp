// The application context: folders, version strings, the settings file it
// opens and ShellOpen.
#include "isolatedhome.h"

#include "core/dmmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The mask drops the file type and keeps the permission and special bits. A failed stat gives 0,
// so a missing file cannot match an expected mode such as 0600.
mode_t modeOf(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(TdmMainTest, CreatesItsFoldersOnStart)
{
    // Must come before the context, whose constructor reads the variables and creates folders;
    // otherwise it would work in the real home folder.
    IsolatedHome home;
    // Neither "deep" nor "docs" exists yet, so the context has to create the parents as well.
    home.set("XDG_DOCUMENTS_DIR", home.path() + QStringLiteral("/deep/docs"));
    // The trailing slash must not be doubled: the expected folder is "/conf/Vantrel/".
    home.set("XDG_CONFIG_HOME", home.path() + QStringLiteral("/conf/"));
    {
        TdmMain context;
        // The constructor publishes the object through the global pointer, and the check after the
        // block shows that the destructor clears it again.
        EXPECT_EQ(dmMain, &context);
        EXPECT_EQ(context.ExeFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        EXPECT_EQ(context.DataFolder(), home.path() + QStringLiteral("/deep/docs/Vantrel/"));
        EXPECT_EQ(context.SettingsFolder(), home.path() + QStringLiteral("/conf/Vantrel/"));
        EXPECT_EQ(context.SettingsFileName(), context.SettingsFolder() + QStringLiteral("vantrel.ini"));
        EXPECT_EQ(context.SettingsFileName(), TdmMain::DefaultSettingsFileName());
        EXPECT_EQ(context.HelpFile(), context.ExeFolder() + QStringLiteral("vantrel.html"));
        EXPECT_TRUE(QFileInfo(context.DataFolder()).isDir());
        EXPECT_TRUE(QFileInfo(context.SettingsFolder()).isDir());
        // Owner-only access; a mode left to the usual umask would typically let others list the
        // folder.
        EXPECT_EQ(modeOf(context.SettingsFolder()), 0700u) << "it will hold the enciphered password";
        EXPECT_FALSE(QFile::exists(context.SettingsFileName())) << "the first write creates the file";
        // Only one context may exist at a time, because the global pointer can name just one.
        EXPECT_THROW(TdmMain second, std::logic_error);
    }
    EXPECT_EQ(dmMain, nullptr);

    // Folders that exist are no error, and the settings written before are read.
    TdmMain again;
    // The constructor left the file uncreated, so this write makes it, and its mode must be
    // owner-only from the start.
    again.Settings().WriteIntegerSetting(Setting::SplashDelay, 0);
    EXPECT_EQ(modeOf(again.SettingsFileName()), 0600u);
}

TEST(TdmMainTest, SettingsFileAndProgramFolderCanBeGiven)
{
    IsolatedHome home;
    const QString copy = home.path() + QStringLiteral("/private/copy.ini");
    // The test makes the folder for the given settings file itself; the context's own folders are
    // a separate matter.
    QDir().mkpath(home.path() + QStringLiteral("/private"));
    // The program folder is passed without a slash at the end, and ExeFolder() adds it, so file
    // names can be appended directly.
    TdmMain context(copy, home.path() + QStringLiteral("/bin"));
    EXPECT_EQ(context.SettingsFileName(), copy);
    EXPECT_EQ(context.ExeFolder(), home.path() + QStringLiteral("/bin/"));
    EXPECT_EQ(context.HelpFile(), home.path() + QStringLiteral("/bin/vantrel.html"));
    // Giving a settings file moves only that file. The settings folder still follows
    // XDG_CONFIG_HOME, which IsolatedHome points at ".config".
    EXPECT_EQ(context.SettingsFolder(), home.path() + QStringLiteral("/.config/Vantrel/"));
    // A write is needed before the two checks on the files mean anything, since opening alone
    // creates no file.
    context.Settings().WriteStringSetting(Setting::LastCompany, QStringLiteral("/a.cml"));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(TdmMain::DefaultSettingsFileName())) << "the user's own file stays untouched";
}

TEST(TdmMainTest, SpecialFoldersFollowTheXdgVariables)
{
    IsolatedHome home;
    const QString h = home.path();
    // Row by row: a trailing slash is dropped, unset variables fall back to the folders under
    // HOME, relative values count as unset, and a leading $HOME is expanded. In the last row an
    // empty config value also falls back.
    const struct
    {
        std::optional<QString> documentsDir;
        std::optional<QString> configHome;
        QString documents;
        QString config;
    } cases[] = {
        {h + QStringLiteral("/Docs/"), h + QStringLiteral("/cfg"), h + QStringLiteral("/Docs"), h + QStringLiteral("/cfg")},
        {std::nullopt, std::nullopt, h + QStringLiteral("/Documents"), h + QStringLiteral("/.config")},
        // relative values are not valid XDG folders
        {QStringLiteral("Docs"), QStringLiteral("cfg"), h + QStringLiteral("/Documents"), h + QStringLiteral("/.config")},
        {QStringLiteral("$HOME/Papers"), QString(), h + QStringLiteral("/Papers"), h + QStringLiteral("/.config")},
    };
    for (const auto &c : cases) {
        // Each call saves the value it replaces, so the list grows with the loop. The destructor
        // restores in reverse, which ends with the value from before the test.
        home.set("XDG_DOCUMENTS_DIR", c.documentsDir);
        home.set("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(TdmMain::SpecialFolder(TdmMain::SpecialFolderKind::Documents), c.documents)
            << qPrintable(c.documentsDir.value_or(QStringLiteral("(unset)")));
        EXPECT_EQ(TdmMain::SpecialFolder(TdmMain::SpecialFolderKind::ApplicationData), c.config)
            << qPrintable(c.configHome.value_or(QStringLiteral("(unset)")));
    }
}

TEST(TdmMainTest, VersionStrings)
{
    IsolatedHome home;
    TdmMain context;
    EXPECT_EQ(context.VersionString(VersionKey::FileVersion), QStringLiteral("3.1.1.50"));
    EXPECT_EQ(context.VersionString(VersionKey::ProductVersion), QStringLiteral("3.1.1.50"));
    EXPECT_EQ(context.VersionString(VersionKey::KEPVersion), QStringLiteral("3.11"));
    // Indexes 1 to 11 are valid. The values on either side, 0 and 12, give an empty string instead
    // of an error.
    for (int index = 1; index <= 11; ++index)
        EXPECT_FALSE(context.VersionString(index).isEmpty()) << index;
    EXPECT_TRUE(context.VersionString(0).isEmpty());
    EXPECT_TRUE(context.VersionString(12).isEmpty());
    // The about window breaks the copyright at its first " - ".
    EXPECT_TRUE(context.VersionString(VersionKey::LegalCopyright).contains(QStringLiteral(" - ")));
}

TEST(TdmMainTest, ShellOpenHandsTheTargetToTheHook)
{
    IsolatedHome home;
    TdmMain context;
    QStringList opened;
    // The hook is static and so outlives the context. This one refers to the local list, so it
    // must be replaced before the test returns.
    TdmMain::ShellOpenHook previous = TdmMain::SetShellOpenHook([&](const QString &t) { opened.append(t); });
    // An empty target and one of blanks only are dropped before the hook, so the list at the end
    // holds just the web address.
    context.ShellOpen(QString());
    context.ShellOpen(QStringLiteral("   "));
    context.ShellOpen(QStringLiteral("https://vantrel.example.org/?a=1&b=2"));
    // Replaces the recording hook, so "/x" is not added to the list. An exception from the hook
    // must stay inside ShellOpen, or the test would end here.
    TdmMain::SetShellOpenHook([](const QString &) { throw std::runtime_error("no desktop"); });
    context.ShellOpen(QStringLiteral("/x")); // failures are ignored
    TdmMain::SetShellOpenHook(std::move(previous));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://vantrel.example.org/?a=1&b=2")});
}

TEST(TdmMainTest, ShellUrlTellsFilesFromWebAddresses)
{
    IsolatedHome home;
    // The blank and the "#" are chosen on purpose: read as a URL, everything from "#" on would be
    // a fragment and not part of the file name.
    const QString file = home.path() + QStringLiteral("/my file #1.pml");
    // The file has to exist so that the bare name in the second row can be recognised as a file.
    QFile(file).open(QIODevice::WriteOnly);
    const QString oldCurrent = QDir::currentPath();
    // The relative name is looked up from the current folder. That folder belongs to the whole
    // process, so the old one is put back at the end.
    QDir::setCurrent(home.path());
    const struct
    {
        QString target;
        QUrl expected;
    } cases[] = {
        {file, QUrl::fromLocalFile(file)},
        {QStringLiteral("my file #1.pml"), QUrl::fromLocalFile(file)},
        {QStringLiteral("/no/such/file.htm"), QUrl::fromLocalFile(QStringLiteral("/no/such/file.htm"))},
        {QStringLiteral("https://example.org/a b?x=1"), QUrl(QStringLiteral("https://example.org/a b?x=1"))},
        {QStringLiteral("www.example.org"), QUrl(QStringLiteral("http://www.example.org"))},
        {QStringLiteral("mailto:someone@example.org"), QUrl(QStringLiteral("mailto:someone@example.org"))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TdmMain::ShellUrl(c.target), c.expected) << qPrintable(c.target);
    QDir::setCurrent(oldCurrent);
}

} // namespace
