// The rules of the KEP file commands that need no window.
#include "commands/kepcommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// Changes the current folder for one test.
class CurrentFolder
{
public:
    // The old folder is stored in the initialiser list, before the body changes it; the other way
    // round the new folder would be restored.
    explicit CurrentFolder(const QString &folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    // Restoring in the destructor also covers a test that returns early from a failed ASSERT. The
    // current folder belongs to the whole process, so later tests would otherwise resolve relative
    // paths wrongly.
    ~CurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

} // namespace

TEST(KepFiles, InstallationFolderIsRecognisedByEveryName)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = temp.path();
    ASSERT_TRUE(QDir().mkpath(root + "/opt/Vantrel/sub"));
    ASSERT_TRUE(QDir().mkpath(root + "/data/real"));
    ASSERT_TRUE(QFile::link(root + "/opt/Vantrel", root + "/data/toexe"));     // link to the folder
    ASSERT_TRUE(QFile::link(root + "/opt/Vantrel/sub", root + "/data/tosub")); // link into it
    ASSERT_TRUE(QFile::link(root + "/opt/Vantrel/kep.xml", root + "/data/kep.xml")); // dangling file link
    // A relative link is resolved from the folder that holds it: two levels up from data/real is
    // root, which leads to root/opt/Vantrel.
    ASSERT_TRUE(QFile::link("../../opt/Vantrel", root + "/data/real/relative")); // relative link
    const QString exe = root + "/opt/Vantrel/";
    // Declared after temp and so destroyed before it: the process leaves the folder before the
    // temporary tree is removed.
    const CurrentFolder current(root + "/data");

    struct Case { QString target; bool refused; };
    // A target is refused when the folder it finally lands in is the program folder itself. For
    // data/tosub/../kep.xml the link leads to opt/Vantrel/sub and ".." then to opt/Vantrel.
    // Vantrel2 merely begins with the same letters, and an empty target is not refused.
    const Case cases[] = {
        {root + "/opt/Vantrel/kep.xml", true},
        {root + "/OPT/vantrel/kep.xml", true},               // letter case ignored
        {root + "/opt/Vantrel/../Vantrel/kep.xml", true},
        {root + "/opt/Vantrel/sub/../kep.xml", true},
        {root + "/opt/./Vantrel//kep.xml", true},
        {"../opt/Vantrel/kep.xml", true},                    // relative to the current folder
        {"toexe/kep.xml", true},
        {root + "/data/toexe/kep.xml", true},
        {root + "/data/tosub/../kep.xml", true},             // ".." taken after the link
        {root + "/data/real/relative/kep.xml", true},
        {"kep.xml", true},                                   // a link at the file itself
        {root + "/opt/Vantrel/sub/kep.xml", false},          // a subfolder is allowed
        {root + "/opt/Vantrel2/kep.xml", false},
        {root + "/data/kep2.xml", false},
        {"other.xml", false},
        {root + "/opt/kep.xml", false},
        {QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KepFiles::isInstallationFolder(c.target, exe), c.refused) << c.target.toStdString();

    // The program folder itself may be named in any of these ways too.
    EXPECT_TRUE(KepFiles::isInstallationFolder(root + "/opt/Vantrel/kep.xml", root + "/data/toexe/"));
    // Relative, without a closing slash and ending in "..": from root/data this is opt/Vantrel/sub
    // and back up to opt/Vantrel.
    EXPECT_TRUE(KepFiles::isInstallationFolder(root + "/opt/Vantrel/kep.xml", "../opt/Vantrel/sub/.."));
}

TEST(KepFiles, ProposalsForTheSaveDialogs)
{
    struct Case { QString programLast, lastSave, url, expected; };
    // The first source that yields a file name wins: the program's last file, the last save, the
    // name at the end of the URL, then kep_file.xml. "/d/folder/" ends in a slash and names no
    // file, so pad.xml from the URL is taken. A backslash separates folders too, which turns
    // C:\kep\win.xml into win.xml.
    const Case kepCases[] = {
        {"/d/tide.xml", "/d/last.xml", "https://x.example/kep/pad.xml", "/d/tide.xml"},
        {"", "/d/last.xml", "https://x.example/kep/pad.xml", "/d/last.xml"},
        {"", "", "https://x.example/kep/pad.xml", "pad.xml"},
        {"", "/d/folder/", "https://x.example/kep/pad.xml", "pad.xml"},
        {"", "", "https://x.example/kep/", "kep_file.xml"},
        {"", "", "C:\\kep\\win.xml", "win.xml"},
        {"", "", "", "kep_file.xml"},
    };
    for (const Case &c : kepCases)
        EXPECT_EQ(KepFiles::proposedKepFileName(c.programLast, c.lastSave, c.url), c.expected)
            << c.programLast.toStdString() << " | " << c.lastSave.toStdString() << " | " << c.url.toStdString();

    // The page has no URL to fall back on, so a last save without a file name leads straight to
    // the default.
    EXPECT_EQ(KepFiles::proposedHtmlFileName("/d/tide.htm", "/d/last.htm"), "/d/tide.htm");
    EXPECT_EQ(KepFiles::proposedHtmlFileName("", "/d/last.htm"), "/d/last.htm");
    EXPECT_EQ(KepFiles::proposedHtmlFileName("", "/d/"), "kep_file.htm");
    EXPECT_EQ(KepFiles::proposedHtmlFileName("", ""), "kep_file.htm");
}

TEST(KepFiles, PageBesideTheKepFile)
{
    EXPECT_EQ(KepFiles::pageFileName("/d/tide.xml"), "/d/tide.htm");
    // Just the last suffix is replaced.
    EXPECT_EQ(KepFiles::pageFileName("/d/tide.v2.xml"), "/d/tide.v2.htm");
    EXPECT_EQ(KepFiles::pageFileName("/d/tide"), "/d/tide.htm");
    // A dot in a folder name does not start a suffix; cutting at the last dot of the whole path
    // would give "/d.htm".
    EXPECT_EQ(KepFiles::pageFileName("/d.x/tide"), "/d.x/tide.htm");
    EXPECT_EQ(KepFiles::pageFileName("tide."), "tide.htm");
}
