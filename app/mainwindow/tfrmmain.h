#pragma once

#include "app/mainwindow/livechecks.h"
#include "editor/editorstate.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class DescriptionLanguages;
class DocumentCommands;
class ExtensionPages;
class MainActions;
class MainWindowPages;
struct PasswordKeeping;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class PreviewDock;
struct ComposedKep;
class SetAsideElements;
class TXMLCompany;
class TXMLProgram;

/// The editor's main window: the working copy of one company and one
/// program in its pages, the binding between those pages and fresh
/// documents, change tracking, caption, status bar, hints, the close query
/// and the window placement. The commands live in DocumentCommands,
/// DescriptionLanguages and MainActions, all owned here. The window also
/// runs without being shown: the command-line front end drives the same
/// operations offscreen. It is the editor state the commands work on.
class TfrmMain : public QMainWindow, public EditorState, public LiveCheckWindow
{
    Q_OBJECT

public:
    /// Creates the window hidden (the steps of window creation run here).
    /// Needs dmMain and userDialogs().
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // ---- State -------------------------------------------------------------
    bool CompanyModified() const override { return m_companyModified; }
    bool ProgramModified() const override { return m_programModified; }
    bool EntriesVerified() const override { return m_entriesVerified; }
    /// Verify Entries sets it after a run on the current values.
    void SetEntriesVerified(bool verified) override { m_entriesVerified = verified; }
    /// True while a document is poured into the controls.
    bool Loading() const { return m_loading; }
    void SetCompanyModified(bool modified) override;
    void SetProgramModified(bool modified) override;

    // ---- Status bar and caption ----------------------------------------------
    void ShowStatus(const QString &text) override;
    /// Status panel 1 and panel 0 as shown.
    QString statusText() const;
    QString modifiedIndicator() const;
    void UpdateCaption();

    // ---- Binding -------------------------------------------------------------
    void WindowToCompany(TXMLCompany &company) override;
    void WindowToProgram(TXMLProgram &program, bool generating) override;
    void CompanyToWindow(TXMLCompany &company) override;
    void ProgramToWindow(TXMLProgram &program) override;
    void ClearCompanyFields() override;
    void ClearProgramFields() override;
    /// Writes the set-aside descriptions and sections of the opened program
    /// into a program document about to be saved.
    void WriteSetAsideElements(TXMLProgram &program) const override;
    void StoreIncludeFlags() override;
    /// WindowToCompany, for the checks while typing.
    void readCompanyFields(TXMLCompany &company) override { WindowToCompany(company); }
    /// The program pages' fields, without extension sections; stores nothing.
    void readProgramFields(TXMLProgram &program) override;

    /// The build options of the program named programName, kept in the
    /// settings section of that name, the password in the keyring (or,
    /// while no keyring answers, enciphered in the settings: said once).
    void StoreBuildOptions(const QString &programName) override;
    void RestoreBuildOptions(const QString &programName);
    BuildOptions buildOptions() const override;

    /// The display-font rule; the Options dialog calls it after OK.
    void ApplyDisplayFont();

    // ---- Change notifications --------------------------------------------------
    void CompanyInfoChanged(QWidget *field);
    void ProgramInfoChanged(QWidget *field);
    /// "%d/%d Character(s), %d Word(s)" for a limited text field.
    void ShowFieldCounter(QWidget *field);

    // ---- Pages ---------------------------------------------------------------
    MainWindowPages &pages() const override { return *m_pages; }
    QTabWidget *PageControl() const;
    QString companyName() const override;
    QString programName() const override;
    QString fieldText(const QString &controlName) const override;
    QLineEdit *companyNameField() const;
    QLineEdit *programNameField() const;
    /// Selects a main page.
    void showPage(QWidget *page);
    void showPage(Page page) override;
    void showField(Page page, const QString &controlName) override;
    /// In a new report window.
    void showReport(const QString &html) override;
    /// The busy cursor.
    void setBusy(bool busy) override;

    /// New description fields (a language tab) join change tracking, the
    /// display font and the hints like the fields made at start.
    void prepareAddedFields(QWidget *container);
    /// A language that just got its tab shows the descriptions an opened
    /// file held for it.
    void restoreSetAsideLanguage(const QString &tabName, QWidget *tab);
    SetAsideElements &setAside() const { return *m_setAside; }

    DocumentCommands &documents() const override { return *m_documents; }
    /// The extension pages, in creation order.
    ExtensionPages &extensionPages() const { return *m_extensions; }
    DescriptionLanguages &languages() const { return *m_languages; }
    MainActions &actions() const { return *m_actions; }

    // ---- Checks while typing ----------------------------------------------------
    /// The pause after the last change before the checks run.
    static constexpr int TypingPauseMs = 400;
    LiveChecks &liveChecks() const { return *m_liveChecks; }
    /// The dock "Preview" (F12), refilled on the same pause while shown.
    PreviewDock &preview() const { return *m_preview; }
    /// Follows the setting LiveValidation (the Options dialog calls it after OK).
    void applyLiveValidationSetting();

    // ---- Hints and idle work -------------------------------------------------
    bool popupHints() const { return m_popupHints; }
    /// Turns pop-up hints on or off (the status bar shows hints always).
    void setPopupHints(bool on);
    /// The idle refresh: the "Modified" indicator and every command state.
    void updateActions();

    /// The close query: true when the window may close (nothing modified,
    /// No, or Yes and every save went through).
    bool FormCloseQuery();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    /// The toolbars are fixed: no menu to hide them.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void FormCreate();
    void setupStatusBar();
    void setupCommands();
    void setupCompanyNotice();
    void applyMinimumSize();
    void fitToolBarRow();
    void setHintDuration(QWidget *root);
    void updateLinkStyle();
    void PageControlChange();
    void updateModifiedIndicator();
    QWidget *pageWidget(Page page) const;
    /// Restarts the typing pause; the part's checks run when it ends.
    void fieldsChanged(LiveChecks::Part part);
    void runTypingPauseWork();
    /// The KEP document as Generate writes it, composed without storing
    /// anything: the extension sections follow the include boxes as shown.
    ComposedKep composePreview();

    // Steps of the extension pages; the update check fills in its own.
    void LoadExtensions();
    void AddExtensionSections(TXMLProgram &program, bool generating);
    void LoadExtensionSections(TXMLProgram &program);
    void RestoreIncludeFlags();
    void ResetExtensionPages();
    QStringList installedSectionNames() const;
    void RunAutomaticUpdateCheck();

    void restorePlacement();
    void savePlacement();

    /// Remembers where the build password is kept, shows it beside the
    /// field and says once per run that no keyring could be reached.
    void notePasswordKeeping(const PasswordKeeping &keeping);
    void showPasswordPlace();

    std::unique_ptr<MainWindowPages> m_pages;
    std::unique_ptr<SetAsideElements> m_setAside;
    std::unique_ptr<ExtensionPages> m_extensions;
    MainActions *m_actions = nullptr;
    // Owned here rather than by Qt, so it (and the event filters it put on
    // the description pages) is gone before the base class deletes the
    // pages; a filter called from a half-destroyed tab widget is undefined.
    std::unique_ptr<DescriptionLanguages> m_languages;
    DocumentCommands *m_documents = nullptr;
    LiveChecks *m_liveChecks = nullptr;
    PreviewDock *m_preview = nullptr;
    bool m_composingPreview = false;
    QTimer *m_typingPause = nullptr;
    QLabel *m_statusModified = nullptr;
    QLabel *m_statusText = nullptr;

    bool m_companyModified = false;
    bool m_programModified = false;
    bool m_entriesVerified = false;
    bool m_loading = false;
    bool m_popupHints = true;
    bool m_placementRestored = false;
    bool m_passwordInSettings = false; // the shown password is in the settings file
    bool m_keyringUnreachable = false; // said once; passwords go to the settings file
    QSize m_ruleMinimum;
};
