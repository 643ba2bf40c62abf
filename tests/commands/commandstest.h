// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/programfoldertest.h"

#include "editor/editorsession.h"
#include "editor/formmodel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class DocumentCommands;

/// The editor session with the form model as its view, started as the
/// window starts (language tabs, extension pages, the last files). What the
/// commands ask a view to show is kept for the test to look at: the page in
/// front and the field with the focus, the reports, the status line, and
/// how deep the busy indicator is nested.
class TestEditor : public EditorSession
{
public:
    /// Needs dmMain and userDialogs().
    TestEditor();
    ~TestEditor() override;

    FormModel &form() const { return *m_form; }

    QString companyName() const override;
    QString programName() const override;
    QString fieldText(const QString &controlName) const override;
    DocumentCommands &documents() const override { return *m_documents; }

    void ShowStatus(const QString &text) override { m_status = text; }
    void showPage(EditorPage page) override { m_page = page; }
    void showField(EditorPage page, const QString &controlName) override;
    void showReport(const QString &html) override { m_reports.append(html); }
    void setBusy(bool busy) override { m_busy += busy ? 1 : -1; }

    QString statusText() const { return m_status; }
    EditorPage shownPage() const { return m_page; }
    QString focusedField() const { return m_focused; }
    /// The reports shown, oldest first, as the report window gets them.
    const QStringList &reports() const { return m_reports; }
    int busyDepth() const { return m_busy; }

protected:
    FieldControl &pageControl(EditorPage page) const override { return m_form->page(page); }
    ExtensionSteps::Pages extensionStates() const override { return m_form->extensionPages(); }
    QStringList languageTabNames() const override { return m_form->languageTabNames(); }

private:
    std::unique_ptr<FormModel> m_form;
    std::unique_ptr<DocumentCommands> m_documents;
    QString m_status;
    EditorPage m_page = EditorPage::CompanyInfo;
    QString m_focused;
    QStringList m_reports;
    int m_busy = 0;
};

/// The commands on a TestEditor with its own application context (see
/// ProgramFolderTest). The fields are set as a user types them: the
/// document they belong to is modified.
class CommandsTest : public ProgramFolderTest
{
public:
    CommandsTest();
    ~CommandsTest() override;

    void SetUp() override;
    void TearDown() override;

    TestEditor &editor() const { return *m_editor; }
    /// The reports shown so far.
    const QStringList &reports() const { return m_editor->reports(); }

    /// The text of a field by its name.
    QString fieldText(const QString &name) const;
    /// The selected entry of a drop-down; empty when none is.
    QString selectedItem(const QString &name) const;
    /// Sets a text field (single- or multi-line) by its name.
    void setField(const QString &name, const QString &text);
    /// Selects the entry of a drop-down by its text.
    void selectItem(const QString &name, const QString &text);
    void setChecked(const QString &name, bool checked);
    /// Company and program names and a version: enough to generate.
    void fillNames(const QString &company = QStringLiteral("Quillon Tools"),
                   const QString &program = QStringLiteral("Tide Clock"));

    /// Starts the application context and the editor again, as the next
    /// run of the program does: from the settings file as it stands, or as
    /// settingsText when given.
    void restartContext(const std::optional<QByteArray> &settingsText = std::nullopt);

private:
    FormControl *control(const QString &name) const;
    /// What typing in the field does: its document is modified.
    void typed(const QString &name);

    std::unique_ptr<TestEditor> m_editor;
};
