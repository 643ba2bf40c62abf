// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/programfoldertest.h"

#include "isolatedhome.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class ReportWindow;
class TfrmMain;

/// A main window on the offscreen platform with its own application
/// context (see ProgramFolderTest).
class KepWindowTest : public ProgramFolderTest
{
protected:
    KepWindowTest();
    ~KepWindowTest() override;

    void SetUp() override;
    void TearDown() override;

    TfrmMain &window() const { return *m_window; }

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
    std::unique_ptr<TfrmMain> m_window;
};
