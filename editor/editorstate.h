#pragma once

#include "editor/pagetable.h"
#include "signing/buildoptions.h"

#include <QString>

class DocumentCommands;
class TXMLCompany;
class TXMLProgram;

/// What the editor's commands need of the editor: the working copy of one
/// company and one program (read into and poured from fresh documents), the
/// modified and verified flags, the build options, the status line and the
/// few things only a window can show. EditorSession implements what the
/// window and vantrel-cli share; the main window and HeadlessEditor (on the
/// form model) add what each shows. The commands know nothing else of either.
class EditorState
{
public:
    virtual ~EditorState() = default;

    // ---- Flags -------------------------------------------------------------
    virtual bool CompanyModified() const = 0;
    virtual bool ProgramModified() const = 0;
    virtual bool EntriesVerified() const = 0;
    virtual void SetEntriesVerified(bool verified) = 0;
    /// Either also clears the verified flag.
    virtual void SetCompanyModified(bool modified) = 0;
    virtual void SetProgramModified(bool modified) = 0;

    // ---- Fields ------------------------------------------------------------
    virtual QString companyName() const = 0;
    virtual QString programName() const = 0;
    /// The text of a field control by its name; empty when there is none.
    virtual QString fieldText(const QString &controlName) const = 0;
    /// The Build Options page's three fields.
    virtual BuildOptions buildOptions() const = 0;

    /// True when Company_Name and Program_Name are both filled; otherwise
    /// shows the error and returns false.
    bool CheckNamesForGeneration();

    // ---- Binding -----------------------------------------------------------
    virtual void WindowToCompany(TXMLCompany &company) = 0;
    /// generating: the program as a KEP file takes it (included extensions only).
    virtual void WindowToProgram(TXMLProgram &program, bool generating) = 0;
    virtual void CompanyToWindow(TXMLCompany &company) = 0;
    virtual void ProgramToWindow(TXMLProgram &program) = 0;
    virtual void ClearCompanyFields() = 0;
    virtual void ClearProgramFields() = 0;
    /// Writes what the opened program held beyond the shown fields (other
    /// languages, sections of extensions not installed) into a program
    /// document about to be saved.
    virtual void WriteSetAsideElements(TXMLProgram &program) const = 0;
    /// Stores the include box of every extension page under the current
    /// program name, as verification and generation do before they compose.
    virtual void StoreIncludeFlags() = 0;
    /// The build options kept in the settings section of programName.
    virtual void StoreBuildOptions(const QString &programName) = 0;

    // ---- Commands and showing ----------------------------------------------
    /// The document commands (open, save, the remembered names), owned here.
    virtual DocumentCommands &documents() const = 0;
    virtual void ShowStatus(const QString &text) = 0;
    /// Fills the placeholders %1, %2, ... of format with args, in order, and
    /// shows the result: ShowStatusFormat(Msg::StatusFileSaved, fileName).
    template <typename... Args>
    void ShowStatusFormat(const QString &format, const Args &...args)
    {
        QString text = format;
        ((text = text.arg(args)), ...);
        ShowStatus(text);
    }
    /// Brings a page to the front.
    virtual void showPage(EditorPage page) = 0;
    /// Brings a page to the front with the keyboard focus in a field of it.
    virtual void showField(EditorPage page, const QString &controlName) = 0;
    /// Shows the validation report (its HTML) in a report window of its own.
    virtual void showReport(const QString &html) = 0;
    /// The busy indicator of long operations; calls nest (see BusyScope).
    virtual void setBusy(bool busy) = 0;
};

/// The editor's busy indicator for the scope's lifetime, also when the
/// scope is left by an exception.
class BusyScope
{
public:
    explicit BusyScope(EditorState &state) : m_state(state) { m_state.setBusy(true); }
    ~BusyScope() { m_state.setBusy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    EditorState &m_state;
};
