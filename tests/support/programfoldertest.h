// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/fieldspecfile.h"

#include "core/vantrelinifile.h"
#include "scripteddialogs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class TdmMain;

/// A test with its own application context: a program folder holding the
/// shipped field specification and page template, a settings file, a work
/// folder for the files the commands write, and scripted dialogs that fail
/// the test on anything unexpected. The fixtures of the commands and of the
/// window build their editor on it.
class ProgramFolderTest : public ::testing::Test
{
public: // the table-driven tests reach the fixture from their lambdas
    using SpecEntry = FieldSpecEntry;

    ProgramFolderTest();
    ~ProgramFolderTest() override;

    /// The program folder (ExeFolder), ending in "/".
    QString exeFolder() const { return m_exeFolder; }
    /// A path in the work folder (not the program folder).
    QString work(const QString &name) const;
    /// A path in the test's own temporary folder.
    QString tempPath(const QString &name) const { return m_temp.filePath(name); }
    void removeFromExeFolder(const QString &name);
    /// Replaces the program folder's field specification.
    void writeSpec(const QList<SpecEntry> &entries);

    ScriptedDialogs &dialogs() const { return *m_dialogs; }
    TVantrelIniFile &settings() const;
    QString settingsFile() const;

protected:
    /// Makes the folders, the application context (with no update check
    /// over the network) and the dialogs.
    void setUpProgramFolder();
    void tearDownProgramFolder();
    /// Starts the application context again, as the next run of the program
    /// does: from the settings file as it stands, or as settingsText when given.
    void restartApplicationContext(const std::optional<QByteArray> &settingsText);

private:
    QTemporaryDir m_temp;
    QString m_exeFolder;
    std::unique_ptr<TdmMain> m_context;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

QByteArray readBytes(const QString &path);
/// Writes bytes as the whole file, making its folder first.
void writeBytes(const QString &path, const QByteArray &bytes);
