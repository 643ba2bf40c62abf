#pragma once

#include "commands/formcontrol.h"

#include <QStringList>

#include <memory>

/// The editor's pages as data, without a widget: every field control of the
/// main window with its name, Tag, kind, items and input limit, in the
/// order of the window's pages, built from the field tables, the
/// vocabularies and the language list. The documents bind against it as
/// they bind against the window (both are FieldControl trees), so the
/// commands run the same on either.
class FormModel
{
public:
    /// The pages a program is read from and written to.
    enum class Page { CompanyInfo, ProgramInfo, Descriptions, WebInfo, Permissions, BuildOptions, Compatibility };

    /// languageItems: the items of Program_Language (the language list, or
    /// the built-in languages without one).
    explicit FormModel(const QStringList &languageItems);
    ~FormModel();

    FormModel(const FormModel &) = delete;
    FormModel &operator=(const FormModel &) = delete;

    /// The container of a page ("tsCompanyInfo", ...); the Compatibility
    /// page is hidden in the window and bound like the others.
    FormControl &page(Page page) const;
    /// Every page in the window's tab order, Compatibility last.
    static QList<Page> pages();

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

    /// The six description fields of a language tab, in form order.
    static void addDescriptionFields(FormControl &tab, const QString &tabName);

private:
    FormControl &descriptionTabs() const;

    std::unique_ptr<FormControl> m_root;
};
