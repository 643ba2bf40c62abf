#pragma once

#include "documents/formcontrol.h"
#include "editor/extensionsteps.h"
#include "editor/pagetable.h"

#include <QStringList>

#include <memory>
#include <vector>

class TKEPExtension;

/// The editor's pages as data, without a widget: the controls of the page
/// table with their values, the language tabs and the forms of the
/// extension pages. The documents bind against it as they bind against the
/// window (both are FieldControl trees), so the commands run the same on
/// either.
class FormModel
{
public:
    /// languageItems: the items of Program_Language (the language list, or
    /// the built-in languages without one).
    explicit FormModel(const QStringList &languageItems);
    ~FormModel();

    FormModel(const FormModel &) = delete;
    FormModel &operator=(const FormModel &) = delete;

    /// The container of a page ("tsCompanyInfo", ...).
    FormControl &page(EditorPage page) const;

    /// A single-line or multi-line text field: its control name, its text
    /// (LF line breaks) and the description language it is written in
    /// (empty for English and outside the language tabs).
    struct TextField
    {
        QString name;
        QString text;
        QString language;
    };
    /// The text fields of the documents' pages in the order of the page
    /// table, then the text inputs of the extension pages in form order
    /// (masked ones left out): the fields the spell check visits.
    QList<TextField> textFields() const;

    /// The control of that name on any page, or nullptr.
    FormControl *control(const QString &name) const;
    /// The text of a named control; empty when there is none.
    QString text(const QString &name) const;

    /// Adds a language tab ("ts" + tabName, fields named tabName + "x" +
    /// the English name) after the tabs there are; nothing when it exists.
    FormControl &addLanguageTab(const QString &tabName);
    void removeLanguageTab(const QString &tabName);
    /// The language tabs in tab order, English first.
    QStringList languageTabNames() const;

    /// Adds an extension page (its form starts with the page's values, its
    /// include box checked) after the pages there are.
    void addExtensionPage(std::unique_ptr<TKEPExtension> extension);
    /// The extension pages in creation order.
    ExtensionSteps::Pages extensionPages() const;
    /// The page of an extension name (letter case not significant), or null.
    ExtensionPageState *extensionPage(const QString &name) const;

private:
    class ExtensionPage;

    FormControl &descriptionTabs() const;

    std::unique_ptr<FormControl> m_root;
    std::vector<std::unique_ptr<ExtensionPage>> m_extensions;
};
