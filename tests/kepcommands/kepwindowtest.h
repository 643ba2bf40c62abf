// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/fieldspecfile.h"

#include "core/vantrelinifile.h"
#include "isolatedhome.h"
#include "scripteddialogs.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ReportWindow;
class TdmMain;
class TfrmMain;

/// A main window on the offscreen platform with its own application
/// context: a program folder holding the shipped field specification and
/// page template, a settings file, a work folder for the files the commands
/// write, and scripted dialogs that fail the test on anything unexpected.
class KepWindowTest : public ::testing::Test
{
protected:
    using SpecEntry = FieldSpecEntry;

    KepWindowTest();
    ~KepWindowTest() override;

    void SetUp() override;
    void TearDown() override;

    /// The program folder (ExeFolder), ending in "/".
    QString exeFolder() const { return m_exeFolder; }
    /// A path in the work folder (not the program folder).
    QString work(const QString &name) const;
    void removeFromExeFolder(const QString &name);
    /// Replaces the program folder's field specification.
    void writeSpec(const QList<SpecEntry> &entries);

    TfrmMain &window() const { return *m_window; }
    ScriptedDialogs &dialogs() const { return *m_dialogs; }
    TVantrelIniFile &settings() const;

    /// Sets a text field (single- or multi-line) by its name.
    void setField(const QString &name, const QString &text);
    /// Selects the entry of a drop-down by its text.
    void selectItem(const QString &name, const QString &text);
    void setChecked(const QString &name, bool checked);
    /// Company and program names and a version: enough to generate.
    void fillNames(const QString &company = QStringLiteral("Quillon Tools"),
                   const QString &program = QStringLiteral("Tide Clock"));

    /// The report windows open now.
    static QList<ReportWindow *> reportWindows();
    static void closeReportWindows();

private:
    IsolatedHome m_home; // the documents folder and the user's extension pages
    QTemporaryDir m_temp;
    QString m_exeFolder;
    std::unique_ptr<TdmMain> m_context;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TfrmMain> m_window;
};

QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
