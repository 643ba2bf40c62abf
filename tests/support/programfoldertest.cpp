// SPDX-License-Identifier: GPL-3.0-or-later
#include "programfoldertest.h"

#include "core/dmmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A file that cannot be opened gives the same empty result as an empty file, so a test that must
// tell them apart has to check existence itself.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too. ADD_FAILURE does not stop the test, so the caller
    // carries on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

// Defined here, where TdmMain is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ProgramFolderTest::ProgramFolderTest() = default;
ProgramFolderTest::~ProgramFolderTest() = default;

void ProgramFolderTest::setUpProgramFolder()
{
    // A failed ASSERT only leaves this method, so a fixture that calls it must check for a fatal
    // failure before using the context or the dialogs.
    ASSERT_TRUE(m_temp.isValid());
    m_exeFolder = m_temp.filePath(QStringLiteral("Vantrel")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(m_exeFolder));
    // The empty name yields the work folder itself.
    ASSERT_TRUE(QDir().mkpath(work(QString())));
    for (const char *name : {"kep_spec.xml", "vantrel.tml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/data/") + QLatin1String(name),
                                m_exeFolder + QLatin1String(name)));

    m_context = std::make_unique<TdmMain>(settingsFile(), m_exeFolder);
    // No update check over the network from a test.
    m_context->Settings().WriteBoolSetting(Setting::AutoUpdate, false);
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void ProgramFolderTest::tearDownProgramFolder()
{
    // Reverse order of the setup: destroying the dialogs reports expectations still open and puts
    // the previous dialogs back.
    m_dialogs.reset();
    m_context.reset();
}

void ProgramFolderTest::restartApplicationContext(const std::optional<QByteArray> &settingsText)
{
    // Released before the new context is built; assignment alone would build the new one while the
    // old still existed.
    m_context.reset();
    if (settingsText)
        writeBytes(settingsFile(), *settingsText);
    m_context = std::make_unique<TdmMain>(settingsFile(), m_exeFolder);
}

QString ProgramFolderTest::work(const QString &name) const
{
    return m_temp.filePath(QStringLiteral("work/") + name);
}

void ProgramFolderTest::removeFromExeFolder(const QString &name)
{
    ASSERT_TRUE(QFile::remove(m_exeFolder + name));
}

void ProgramFolderTest::writeSpec(const QList<SpecEntry> &entries)
{
    writeBytes(m_exeFolder + QStringLiteral("kep_spec.xml"), fieldSpecificationXml(entries));
}

TVantrelIniFile &ProgramFolderTest::settings() const
{
    // Valid only between setUpProgramFolder and tearDownProgramFolder, as m_context is null
    // outside them.
    return m_context->Settings();
}

QString ProgramFolderTest::settingsFile() const
{
    return m_temp.filePath(QStringLiteral("vantrel.ini"));
}
