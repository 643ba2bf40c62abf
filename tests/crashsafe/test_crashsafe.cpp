// Saves survive a kill at any step. Each writer (a program file, a KEP file,
// its HTML page, the settings file, a signed file, vantrel-cli's report)
// saves once and is stopped at each named step of its save, then killed
// (SIGKILL). Before the rename the file must be exactly the old content and
// the temporary the whole new one; from the rename on it must be exactly the
// new content. The next save leaves no temporary file behind.
#include "testfiles.h"
#include "testpki.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '"' << list.join(u' ').toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// A save's steps in the order the README promises: the temporary is
// complete and on the disk before it replaces the file, and the folder is
// flushed after the rename.
const QStringList Steps = {"written", "flushed", "renamed", "folder-flushed"};

struct Kind
{
    const char *name;
    const char *target;
};

void PrintTo(const Kind &kind, std::ostream *os)
{
    *os << kind.name;
}

class CrashSafeSave : public ::testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && own.isValid());
        target = dir.filePath(QString::fromLatin1(GetParam().target));
        QDir(own.path()).mkpath(QStringLiteral("tmp"));
        if (kind() == "signed")
            prepareSignedInputs();
        if (kind() == "cli")
            prepareReportInputs();
    }

    QByteArray kind() const { return GetParam().name; }

    // The signing library and vantrel-cli are stopped from outside.
    bool preloaded() const { return kind() == "signed" || kind() == "cli"; }

    void start(QProcess &saver, int version, const QString &stopAt = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The savers' own temporary folders stay inside the test's, so a
        // kill leaves nothing behind in the system's.
        env.insert(QStringLiteral("TMPDIR"), own.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("STEPSTOP_FOLDER"), dir.path());
        if (!stopAt.isEmpty())
            env.insert(QStringLiteral("STEPSTOP_AT"), stopAt);
        if (preloaded()) {
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(STEPSTOP_LIBRARY));
            // In the sanitizer build the preloaded library comes before the
            // sanitizer's runtime, which is harmless here.
            const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
        }
        saver.setProcessEnvironment(env);
        if (kind() == "cli") {
            saver.start(QStringLiteral(VANTREL_CLI), {"verify", "--company", QStringLiteral(VANTREL_BIN_DIR "/examples/larkspur-labs.cml"),
                                                      "--program", programs.at(version), "--report", target});
        } else {
            saver.start(QStringLiteral(CRASHSAVER),
                        QStringList{QString::fromLatin1(kind()), target, QString::number(version)} + signingArguments);
        }
    }

    /// One whole save; the steps it printed.
    QStringList saveOnce(int version) const
    {
        QProcess saver;
        start(saver, version);
        EXPECT_TRUE(saver.waitForFinished(60000));
        EXPECT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().constData();
        QStringList steps;
        for (const QString &line : QString::fromLatin1(saver.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QLatin1String("step ")))
                steps.append(line.mid(5));
        return steps;
    }

    /// A save stopped at step and killed there.
    void killAt(int version, const QString &step) const
    {
        QProcess saver;
        start(saver, version, step);
        const QByteArray stopped = "at " + step.toLatin1() + '\n';
        QByteArray printed;
        while (!printed.contains(stopped) && saver.waitForReadyRead(60000))
            printed += saver.readAllStandardOutput();
        EXPECT_TRUE(printed.contains(stopped)) << printed.constData() << saver.readAllStandardError().constData();
        ::kill(pid_t(saver.processId()), SIGKILL);
        EXPECT_TRUE(saver.waitForFinished(60000));
    }

    // Kept apart from the target's folder, whose files the test counts.
    void prepareSignedInputs()
    {
        const TestPki &pki = TestPki::instance();
        const QByteArray sample = readFile(QStringLiteral(SAMPLE_KEP));
        for (const char fill : {'a', 'b'}) {
            QByteArray kep = sample;
            kep.replace("<Program_Name>Sample Tool</Program_Name>",
                        "<Program_Name>" + QByteArray(256 * 1024, fill) + "</Program_Name>");
            const QString input = own.filePath(QStringLiteral("in-%1.xml").arg(QLatin1Char(fill)));
            writeFile(input, kep);
            signingArguments << input;
        }
        signingArguments << QString::fromStdString(pki.path("company.pfx")) << QString::fromLatin1(TestPki::kPassword);
    }

    // The example's program under two names, so the two reports differ.
    void prepareReportInputs()
    {
        const QByteArray program = readFile(QStringLiteral(VANTREL_BIN_DIR "/examples/orbit-notes.pml"));
        ASSERT_TRUE(program.contains("<Program_Name>Orbit Notes</Program_Name>"));
        for (const char *name : {"Orbit Notes", "Orbit Notes Two"}) {
            QByteArray variant = program;
            variant.replace("<Program_Name>Orbit Notes</Program_Name>",
                            "<Program_Name>" + QByteArray(name) + "</Program_Name>");
            programs << own.filePath(QStringLiteral("p%1.pml").arg(programs.size()));
            writeFile(programs.last(), variant);
        }
    }

    QStringList temporaries() const
    {
        return QDir(dir.path()).entryList({QStringLiteral(".vantrel-*"), QStringLiteral(".inkseal-*")},
                                          QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    QTemporaryDir own;
    QString target;
    QStringList signingArguments;
    QStringList programs;
};

TEST_P(CrashSafeSave, AKillAtEachStepLeavesTheOldOrTheNewFileAndTheNextSaveCleansUp)
{
    EXPECT_EQ(saveOnce(1), Steps);
    const QByteArray versions[] = {QByteArray(), readFile(target)};
    saveOnce(0);
    const QByteArray older = readFile(target);
    ASSERT_NE(older, versions[1]);

    for (const QString &step : Steps) {
        SCOPED_TRACE(step.toStdString());
        const QByteArray before = readFile(target);
        const int version = before == older ? 1 : 0;
        const QByteArray after = version == 1 ? versions[1] : older;
        killAt(version, step);

        const bool replaced = Steps.indexOf(step) >= Steps.indexOf(QStringLiteral("renamed"));
        EXPECT_EQ(readFile(target) == after, replaced);
        EXPECT_EQ(readFile(target) == before, !replaced);
        const QStringList left = temporaries();
        if (replaced) {
            EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
        } else {
            ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
            EXPECT_EQ(readFile(dir.filePath(left.first())), after) << "the temporary holds the whole new file";
        }
    }

    // A save that changes the file (the settings skip one that does not).
    const int version = readFile(target) == older ? 1 : 0;
    saveOnce(version);
    EXPECT_EQ(readFile(target), version == 1 ? versions[1] : older);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, CrashSafeSave,
                         ::testing::Values(Kind{"program", "tool.pml"}, Kind{"kep", "tool.xml"},
                                           Kind{"html", "tool.htm"}, Kind{"settings", "vantrel.ini"},
                                           Kind{"signed", "signed.xml"}, Kind{"cli", "report.html"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CrashSafeLink, ASaveThroughALinkReplacesTheFileItNamesAndKeepsItsMode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("real"));
    const QString real = dir.filePath(QStringLiteral("real/tool.pml"));
    const QString link = dir.filePath(QStringLiteral("tool.pml"));
    const auto save = [](const QString &target, int version) {
        QProcess saver;
        saver.start(QStringLiteral(CRASHSAVER), {QStringLiteral("program"), target, QString::number(version)});
        ASSERT_TRUE(saver.waitForFinished(60000));
        ASSERT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().constData();
    };
    save(real, 0);
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("real/tool.pml"), link));

    save(link, 1);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_TRUE(readFile(real).contains(QByteArray(1024, 'b')));
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden), QStringList{"tool.pml"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"tool.pml"});
}

} // namespace
