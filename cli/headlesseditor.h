#pragma once

#include "editor/editorstate.h"
#include "editor/formmodel.h"

#include <QString>

#include <memory>

class SetAsideElements;
struct PasswordKeeping;

/// The editor without a window, for vantrel-cli: the form model in place of
/// the main window's pages, with the window's start (language tabs from the
/// language list and the settings, extension pages, the last files) and its
/// binding, flags and build options, so that the commands write what the
/// editor writes. What only a window shows (pages, the report, the busy
/// cursor) is left out; the status line is kept as text.
class HeadlessEditor : public EditorState
{
public:
    /// Needs dmMain and userDialogs(); starts as the window starts.
    HeadlessEditor();
    ~HeadlessEditor() override;

    HeadlessEditor(const HeadlessEditor &) = delete;
    HeadlessEditor &operator=(const HeadlessEditor &) = delete;

    FormModel &form() const { return *m_form; }
    QString statusText() const { return m_status; }

    bool CompanyModified() const override { return m_companyModified; }
    bool ProgramModified() const override { return m_programModified; }
    bool EntriesVerified() const override { return m_entriesVerified; }
    void SetEntriesVerified(bool verified) override { m_entriesVerified = verified; }
    void SetCompanyModified(bool modified) override;
    void SetProgramModified(bool modified) override;

    QString companyName() const override;
    QString programName() const override;
    QString fieldText(const QString &controlName) const override;
    BuildOptions buildOptions() const override;
    /// Sets the Build Options page's three fields.
    void setBuildOptions(const BuildOptions &options);

    void WindowToCompany(TXMLCompany &company) override;
    void WindowToProgram(TXMLProgram &program, bool generating) override;
    void CompanyToWindow(TXMLCompany &company) override;
    void ProgramToWindow(TXMLProgram &program) override;
    void ClearCompanyFields() override;
    void ClearProgramFields() override;
    void WriteSetAsideElements(TXMLProgram &program) const override;
    void StoreIncludeFlags() override;
    void StoreBuildOptions(const QString &programName) override;

    DocumentCommands &documents() const override { return *m_documents; }
    void ShowStatus(const QString &text) override { m_status = text; }
    void showPage(Page) override {}
    void showField(Page, const QString &) override {}
    void showReport(const QString &) override {}
    void setBusy(bool) override {}

private:
    void loadLanguages();
    void loadExtensions();
    void notePasswordKeeping(const PasswordKeeping &keeping);
    FormControl &page(FormModel::Page page) const { return m_form->page(page); }

    std::unique_ptr<FormModel> m_form;
    std::unique_ptr<SetAsideElements> m_setAside;
    std::unique_ptr<DocumentCommands> m_documents;
    QString m_status;
    bool m_companyModified = false;
    bool m_programModified = false;
    bool m_entriesVerified = false;
    bool m_keyringUnreachable = false;
};
