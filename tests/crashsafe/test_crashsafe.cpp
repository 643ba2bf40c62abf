// SPDX-License-Identifier: GPL-3.0-or-later
// Saves survive a kill at any moment: a program file, a KEP file, a signed
// file and the settings file are each saved over and over by a helper that
// is killed (SIGKILL) at points spread over one save. The file must then be
// exactly the old content or exactly the new one, and the next save must
// leave no temporary file behind. Half of the kills walk across the time of
// one save; the other half strike while the temporary file is written.
#include "testfiles.h"
#include "testpki.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

constexpr int Kills = 24;

struct Kind
{
    const char *name;
    const char *target;
};

class CrashSafeSave : public ::testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QString::fromLatin1(GetParam().target));
        if (QByteArray(GetParam().name) == "signed")
            prepareSignedInputs();
    }

    QStringList arguments(const char *mode, int version) const
    {
        QStringList args = {QString::fromLatin1(GetParam().name), target, QString::fromLatin1(mode),
                            QString::number(version)};
        return args + extra;
    }

    void saveOnce(int version) const
    {
        QProcess saver;
        saver.start(QStringLiteral(CRASHSAVER), arguments("once", version));
        ASSERT_TRUE(saver.waitForFinished(60000));
        ASSERT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().constData();
    }

    // Kept apart from the target's folder, whose files the test counts.
    void prepareSignedInputs()
    {
        const TestPki &pki = TestPki::instance();
        const QByteArray sample = readFile(QStringLiteral(SAMPLE_KEP));
        for (const char fill : {'a', 'b'}) {
            QByteArray kep = sample;
            kep.replace("<Program_Name>Sample Tool</Program_Name>",
                        "<Program_Name>" + QByteArray(2 * 1024 * 1024, fill) + "</Program_Name>");
            const QString input = inputs.filePath(QStringLiteral("in-%1.xml").arg(QLatin1Char(fill)));
            writeFile(input, kep);
            extra << input;
        }
        extra << QString::fromStdString(pki.path("company.pfx")) << QString::fromLatin1(TestPki::kPassword);
    }

    QStringList temporaries() const
    {
        return QDir(dir.path()).entryList({QStringLiteral(".vantrel-*"), QStringLiteral(".inkseal-*")},
                                          QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    QTemporaryDir inputs;
    QString target;
    QStringList extra;
};

TEST_P(CrashSafeSave, AKillLeavesTheOldOrTheNewFileAndTheNextSaveCleansUp)
{
    saveOnce(1);
    const QByteArray newer = readFile(target);
    saveOnce(0);
    const QByteArray older = readFile(target);
    ASSERT_NE(older, newer);
    ASSERT_GT(older.size(), 1024 * 1024);

    int killedInsideASave = 0;
    for (int k = 0; k < Kills; ++k) {
        QProcess saver;
        saver.start(QStringLiteral(CRASHSAVER), arguments("loop", k % 2));
        ASSERT_TRUE(saver.waitForStarted());
        // The time between two saves; the kill point then walks across it.
        ASSERT_TRUE(saver.waitForReadyRead(60000)) << saver.readAllStandardError().constData();
        saver.readLine();
        QElapsedTimer period;
        period.start();
        while (!saver.canReadLine())
            ASSERT_TRUE(saver.waitForReadyRead(60000));
        const qint64 periodNs = period.nsecsElapsed();
        if (k % 2 == 0) {
            QThread::usleep(quint64(periodNs / 1000 * k / Kills));
        } else {
            // The write itself can be a small part of a save (signing
            // hashes first): these kills wait for the temporary file.
            QElapsedTimer waited;
            waited.start();
            while (temporaries().isEmpty() && waited.elapsed() < 30000) {
            }
            QThread::usleep(quint64(k * 100));
        }
        ::kill(pid_t(saver.processId()), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(60000));

        const QByteArray content = readFile(target);
        EXPECT_TRUE(content == older || content == newer)
            << "kill " << k << " left " << content.size() << " bytes of a mix";
        if (!temporaries().isEmpty())
            ++killedInsideASave;
    }
    EXPECT_GT(killedInsideASave, 0) << "no kill landed inside a save";

    // A save that changes the file (the settings skip one that does not).
    const bool holdsNewer = readFile(target) == newer;
    saveOnce(holdsNewer ? 0 : 1);
    EXPECT_EQ(readFile(target), holdsNewer ? older : newer);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CrashSafeSave,
                         ::testing::Values(Kind{"program", "tool.pml"}, Kind{"kep", "tool.xml"},
                                           Kind{"signed", "signed.xml"}, Kind{"settings", "vantrel.ini"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
