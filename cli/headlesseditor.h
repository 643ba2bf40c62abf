#pragma once

#include "editor/editorsession.h"
#include "editor/formmodel.h"

#include <QString>

#include <memory>

/// The editor session without a window, for vantrel-cli: the form model is
/// its view, started as the window starts (language tabs from the language
/// list and the settings, extension pages, the last files), so that the
/// commands write what the editor writes. What only a window shows (pages,
/// the report, the busy cursor) is left out; the status line is kept as
/// text.
class HeadlessEditor : public EditorSession
{
public:
    /// Needs dmMain and userDialogs(); starts as the window starts.
    HeadlessEditor();
    ~HeadlessEditor() override;

    FormModel &form() const { return *m_form; }
    QString statusText() const { return m_status; }

    QString companyName() const override;
    QString programName() const override;
    QString fieldText(const QString &controlName) const override;

    DocumentCommands &documents() const override { return *m_documents; }
    void ShowStatus(const QString &text) override { m_status = text; }
    void showPage(EditorPage) override {}
    void showField(EditorPage, const QString &) override {}
    void showReport(const QString &) override {}
    void setBusy(bool) override {}

protected:
    FieldControl &pageControl(EditorPage page) const override { return m_form->page(page); }
    ExtensionSteps::Pages extensionStates() const override { return m_form->extensionPages(); }
    QStringList languageTabNames() const override { return m_form->languageTabNames(); }

private:
    void loadLanguages();
    void loadExtensions();

    std::unique_ptr<FormModel> m_form;
    std::unique_ptr<DocumentCommands> m_documents;
    QString m_status;
};
