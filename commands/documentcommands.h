#pragma once

#include "commands/commandaction.h"
#include "editor/editorstate.h"
#include "core/userdialogs.h"
#include "editor/recentfiles.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

/// The outcome of a save: written, declined (No to the question whether to
/// save) or cancelled (Cancel, or refused because the name is blank).
enum class SaveResult { Saved, Declined, Cancelled };

/// The document commands of the editor: new, open and save for the company
/// and the program, Save All, the question that protects unsaved changes,
/// the default file names, the two recent lists and the recall list of the
/// company's program files. The current files are the settings LastCompany
/// and LastProgram; no other copy is kept. The menus that show the lists are
/// the window's (RecentMenus).
class DocumentCommands : public QObject
{
    Q_OBJECT

public:
    explicit DocumentCommands(EditorState &editor, QObject *parent = nullptr);

    /// The window's actions these commands handle: New, Open, Save and Save
    /// As of the company and the program, and Save All (enabled while there
    /// is something to save).
    CommandActions actions();

    // ---- Operations ------------------------------------------------------------
    SaveResult SaveCompany(const QString &fileName, bool ask);
    SaveResult SaveProgram(const QString &fileName, bool ask);
    /// Nothing happens (false) for an empty name or a missing file; a file
    /// that is not a company file raises "... is not a valid Company file.".
    bool LoadCompanyFile(const QString &fileName);
    /// As LoadCompanyFile; false also when the user declined the repair
    /// loading needed. Adjusts outdated operating-system names with a warning.
    /// repairAnswer: the answer to the repair question, given in advance by
    /// a caller without a window; nothing: asked when the file needs it.
    bool LoadProgramFile(const QString &fileName,
                         std::optional<UserDialogs::Answer> repairAnswer = std::nullopt);
    /// Empty name: asks with the open dialog.
    bool OpenCompany(const QString &fileName = QString());
    bool OpenProgram(const QString &fileName = QString(),
                     std::optional<UserDialogs::Answer> repairAnswer = std::nullopt);
    void RefreshRecallList();

    // ---- Commands ----------------------------------------------------------------
    void NewCompany();
    void NewProgram();
    void SaveCompanyCommand();
    void SaveCompanyAs();
    void SaveProgramCommand();
    void SaveProgramAs();
    /// Saves each modified document, whatever the other's result; Cancelled
    /// when one of them was cancelled.
    SaveResult SaveAll();
    void OpenRecentCompany(const QString &path);
    void OpenRecentProgram(const QString &path);
    /// Opens a program file of the current company's folder by name.
    void OpenRecall(const QString &fileName);

    // ---- Names -------------------------------------------------------------------
    /// The file-name stem of a company or program name: code page, "+" as
    /// "p", blanks as "_", punctuation removed, lower case.
    static QString FileNameStem(const QString &name);
    QString DefaultCompanyFileName() const;
    QString DefaultProgramFileName() const;

    // ---- Lists -------------------------------------------------------------------
    const RecentFileList &companyRecent() const { return m_companyRecent; }
    const RecentFileList &programRecent() const { return m_programRecent; }
    const QStringList &recallList() const { return m_recall; }
    /// Reads both recent lists from the settings, in file order.
    void ReadRecentLists();

    /// Start-up: loads the last company and program files. A file that fails
    /// to load (or whose repair is declined) is reported and its setting
    /// cleared, so that no later Save overwrites a file the window never showed.
    void LoadLastFiles();

private:
    SaveResult askToSave(const QString &question);
    /// The default name is asked about when it exists and is not the current file.
    bool confirmReplaceDefault(const QString &defaultName, const QString &currentFile);
    /// A file chosen in the save dialog is asked about when it exists.
    bool confirmReplaceChosen(const QString &fileName);
    void StoreRecentList(const QString &section, const RecentFileList &list);
    /// The program, then (askCompany) the company are asked about when
    /// modified; false when one question or save was cancelled.
    bool saveChangesFirst(bool askCompany);
    /// A click on a recent entry: an entry that did not open leaves the list.
    void openRecent(RecentFileList &list, const QString &section, const QString &path,
                    const std::function<bool()> &open);
    void refuseBlankName(const QString &word, EditorPage page, const QString &field);

    EditorState &m_editor;
    RecentFileList m_companyRecent;
    RecentFileList m_programRecent;
    QStringList m_recall;
};
