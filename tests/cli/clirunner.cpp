// SPDX-License-Identifier: GPL-3.0-or-later
#include "clirunner.h"

#include "cli/clifiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>

CliRunner::CliRunner()
{
    // The folder must exist before the first run, since a process cannot start in a working
    // directory that is missing.
    QDir(m_home.path()).mkpath(QStringLiteral("work"));
}

QString CliRunner::program()
{
    return QStringLiteral(VANTREL_BIN_DIR "/vantrel-cli");
}

QString CliRunner::userSettingsFile() const
{
    return m_home.filePath(QStringLiteral(".config/Vantrel/vantrel.ini"));
}

QProcessEnvironment CliRunner::environment() const
{
    // Starts from the caller's environment, so PATH and the like stay, and then overrides or
    // removes what would tie a run to the real user.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = m_home.path();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    // No keyring answers unless the test runs on a bus of its own
    // (with_session_bus.sh), whose keyring is a throw-away one.
    if (qEnvironmentVariableIsEmpty("VANTREL_TEST_BUS"))
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + QStringLiteral("/no-session-bus"));
    env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    QDir(home).mkpath(QStringLiteral("tmp"));
    // The runtime folder is open to its owner only, as the XDG rules ask. On later calls it exists
    // already and mkdir just returns false, which is ignored.
    QDir(home).mkdir(QStringLiteral("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Removed so that a password set in the tester's shell cannot answer for a missing one; a test
    // that wants one adds it to the returned environment.
    env.remove(QStringLiteral("VANTREL_PFX_PASSWORD"));
    env.remove(QStringLiteral("VANTREL_PKCS11_PIN"));
    // vantrel-cli chooses its platform itself; a real one without a display
    // would abort any program that made a window.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

CliResult CliRunner::run(const QStringList &arguments) const
{
    return run(arguments, environment());
}

CliResult CliRunner::run(const QStringList &arguments, const QProcessEnvironment &env) const
{
    return runWith(m_program, arguments, env);
}

CliResult CliRunner::runWith(const QString &program, const QStringList &arguments, const QProcessEnvironment &env) const
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(work());
    // Reading standard input meets the end of the file at once, so a prompt there cannot hang the
    // run.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    CliResult result;
    // Waits up to two minutes. The wait also fails when the program could not be started, and both
    // cases return the untouched result: status -1 and no output.
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        process.waitForFinished();
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // After a crash the exit code means nothing, so status stays -1, but the output read so far is
    // kept.
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    return result;
}

CliResult CliRunner::runScript(const QString &script) const
{
    QProcessEnvironment env = environment();
    // The script reaches the program as "$CLI", so its path needs no quoting into the script text.
    env.insert(QStringLiteral("CLI"), m_program);
    return runWith(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, env);
}

bool copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // Folders are copied by recursion. QFile::copy refuses a target that exists, so a second
        // copy into the same folder fails. The first failure ends the copy and leaves what was
        // already copied.
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a test that must tell the two apart checks
    // for the file itself.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too. The folder must exist, as opening a file does not
    // create it.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString exampleFile(const QString &suffix)
{
    // Any suffix other than ".cml" selects the program file.
    const QString name = suffix == QLatin1String(".cml") ? CliFiles::ExampleCompany : CliFiles::ExampleProgram;
    const QString path = QStringLiteral(VANTREL_BIN_DIR "/examples/") + name;
    return QFileInfo(path).isFile() ? path : QString();
}

QString exampleCompanyName()
{
    QXmlStreamReader reader(readFile(exampleFile(QStringLiteral(".cml"))));
    while (!reader.atEnd()) {
        // Malformed or empty input puts the reader in an error state, which ends the loop through
        // atEnd(), and the result is empty.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Company_Name"))
            return reader.readElementText();
    }
    return QString();
}
