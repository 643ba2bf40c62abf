// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/editorstate.h"
#include "editor/extensionsteps.h"
#include "editor/pagetable.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <span>

class FieldControl;
class SetAsideElements;
class TXMLFile;
struct PasswordKeeping;

/// The editor session, written once for its two views, the main window and
/// the form model of vantrel-cli: the modified and verified flags, the
/// binding of the pages to fresh documents in its order, what an opened
/// program holds beyond the pages (the set-aside elements), the extension
/// pages' include flags and sections, the Build Options with where their
/// password is kept, and the description languages at start. The view
/// answers the control of each page, its extension pages and its language
/// tabs, and hears of changes it may want to show.
class EditorSession : public EditorState
{
public:
    /// The description languages at start: the language list of the
    /// program folder ("language.dsc"; none without the file) and the keys
    /// of the languages whose tabs open, as the settings remember them.
    struct StartLanguages
    {
        std::optional<QStringList> list;
        QStringList keys;
    };
    /// Needs dmMain.
    static StartLanguages startLanguages();

    EditorSession();
    ~EditorSession() override;

    EditorSession(const EditorSession &) = delete;
    EditorSession &operator=(const EditorSession &) = delete;

    // ---- Flags -------------------------------------------------------------
    bool CompanyModified() const override { return m_companyModified; }
    bool ProgramModified() const override { return m_programModified; }
    bool EntriesVerified() const override { return m_entriesVerified; }
    /// Verify Entries sets it after a run on the current values.
    void SetEntriesVerified(bool verified) override { m_entriesVerified = verified; }
    void SetCompanyModified(bool modified) override;
    void SetProgramModified(bool modified) override;
    /// True while a document is poured into the pages or they are cleared.
    bool Loading() const { return m_loading; }

    // ---- Binding -----------------------------------------------------------
    void WindowToCompany(TXMLCompany &company) override;
    void WindowToProgram(TXMLProgram &program, bool generating) override;
    /// The program pages' fields, without extension sections; stores nothing.
    void readProgramPages(TXMLProgram &program);
    void CompanyToWindow(TXMLCompany &company) override;
    void ProgramToWindow(TXMLProgram &program) override;
    void ClearCompanyFields() override;
    void ClearProgramFields() override;
    void WriteSetAsideElements(TXMLProgram &program) const override;
    void StoreIncludeFlags() override;
    /// What the opened program held beyond the pages.
    SetAsideElements &setAside() const { return *m_setAside; }

    // ---- Build Options -----------------------------------------------------
    BuildOptions buildOptions() const override;
    /// Sets the Build Options page's three fields.
    void setBuildOptions(const BuildOptions &options);
    /// The build options of the program named programName, kept in the
    /// settings section of that name, the password in the keyring (or,
    /// while no keyring answers, enciphered in the settings: said once).
    void StoreBuildOptions(const QString &programName) override;
    void RestoreBuildOptions(const QString &programName);
    /// True when the shown build password is kept in the settings file,
    /// also when no keyring could be reached in this run.
    bool passwordInSettings() const { return m_passwordInSettings || m_keyringUnreachable; }
    QString buildPasswordOrigin() const override;

    /// The two documents of the session.
    enum class Part { Company, Program };

protected:
    // ---- What the view answers ---------------------------------------------
    /// The control of a page, through which its fields are read, poured
    /// and cleared.
    virtual FieldControl &pageControl(EditorPage page) const = 0;
    /// The extension pages, in creation order.
    virtual ExtensionSteps::Pages extensionStates() const = 0;
    /// The description language tabs shown, English first, in tab order.
    virtual QStringList languageTabNames() const = 0;
    /// Reads the fields of a part's pages into its fresh document, for
    /// WindowToCompany and WindowToProgram. A view may fill the document
    /// otherwise, with the same result.
    virtual void readPages(Part part, TXMLFile &document);
    /// The pages whose fields a part's document reads, in reading order.
    static std::span<const EditorPage> pagesRead(Part part);
    /// Shows a document's fields on a page. The window lets its fields take
    /// longer texts than the user may type meanwhile.
    virtual void pourInto(EditorPage page, TXMLFile &document);

    // ---- What the view hears -----------------------------------------------
    /// A part's fields changed: typed, poured or cleared.
    virtual void fieldsChanged(Part) {}
    /// A document was poured into its pages, or they were cleared (emptied).
    virtual void documentShown(Part, bool /*emptied*/) {}
    /// Where the build password is kept may have changed.
    virtual void passwordPlaceChanged() {}

    // While set, composing stores nothing: the include flags stay as they
    // are stored, and the include boxes count as they are shown.
    bool m_composingPreview = false;
    bool m_loading = false;

private:
    /// Remembers where the build password is kept.
    void notePasswordKeeping(const PasswordKeeping &keeping);
    /// Says once per run that a password about to be kept goes to the
    /// settings file because no keyring answered; reading one says nothing.
    void sayPasswordKeptInSettings(const PasswordKeeping &keeping, const QString &password);

    std::unique_ptr<SetAsideElements> m_setAside;
    bool m_companyModified = false;
    bool m_programModified = false;
    bool m_entriesVerified = false;
    bool m_passwordInSettings = false; // the shown password is in the settings file
    bool m_keyringUnreachable = false; // passwords go to the settings file
    bool m_keyringWarned = false;
};
