// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// What one run of vantrel-cli came to.
struct CliResult
{
    int status = -1; // -1: it did not start, crashed or hung
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

/// Runs the built vantrel-cli the way a user does, in a home of its own:
/// HOME and the XDG folders point into a temporary folder, the session bus
/// is none (or the test's own), no password variable and no display
/// platform are inherited, and the working folder is a "work" folder inside it.
class CliRunner
{
public:
    CliRunner();

    /// The path of the vantrel-cli binary under test (the built one unless set).
    static QString program();
    void setProgram(const QString &program) { m_program = program; }

    CliResult run(const QStringList &arguments) const;
    /// With an environment made from environment() and changed by the test.
    CliResult run(const QStringList &arguments, const QProcessEnvironment &env) const;

    /// Runs a shell script in the work folder with "$CLI" naming vantrel-cli,
    /// for arguments that are bytes rather than text (a file name that is not
    /// UTF-8, a line break), made with printf.
    CliResult runScript(const QString &script) const;

    /// The temporary home, its work folder and the user's settings file in it.
    QString home() const { return m_home.path(); }
    QString work() const { return m_home.filePath(QStringLiteral("work")); }
    QString workFile(const QString &name) const { return work() + QLatin1Char('/') + name; }
    QString userSettingsFile() const;

    QProcessEnvironment environment() const;

private:
    CliResult runWith(const QString &program, const QStringList &arguments, const QProcessEnvironment &env) const;

    QTemporaryDir m_home;
    QString m_program = program();
};

QByteArray readFile(const QString &path);
/// Copies a folder with everything in it; false when a file could not be copied.
bool copyFolder(const QString &from, const QString &to);
bool writeFile(const QString &path, const QByteArray &bytes);

/// The shipped example beside the binary (build/bin/examples): its company
/// (suffix ".cml") or program file (".pml"); empty when it is missing.
QString exampleFile(const QString &suffix);
/// Company_Name of the example's company file.
QString exampleCompanyName();
