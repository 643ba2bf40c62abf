// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/docks/previewdocuments.h"
#include "app/mainwindow/livechecks.h"
#include "commands/commandaction.h"
#include "editor/editorsession.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

class DescriptionLanguages;
class DocumentCommands;
class ElidedLabel;
class ExtensionPages;
class MainActions;
class MainWindowPages;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class PreviewDock;
struct ComposedKep;
class TXMLCompany;
class TXMLProgram;

/// The editor's main window: the view of the editor session, whose working
/// copy of one company and one program it shows in its pages (the session
/// binds them to fresh documents through the window's widget adapters),
/// with change tracking, caption, status bar, hints, the close query and
/// the window placement. The commands live in DocumentCommands,
/// DescriptionLanguages and MainActions, all owned here. vantrel-cli runs
/// the same session and commands on a form model instead (HeadlessEditor).
class TfrmMain : public QMainWindow, public EditorSession, public LiveCheckWindow
{
    Q_OBJECT

public:
    /// Creates the window hidden (the steps of window creation run here).
    /// Needs dmMain and userDialogs().
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // ---- Status bar and caption ----------------------------------------------
    void ShowStatus(const QString &text) override;
    /// Status panel 1 and panel 0 as shown.
    QString statusText() const;
    QString modifiedIndicator() const;
    void UpdateCaption();

    // ---- Binding, for the checks while typing -------------------------------

    /// The display-font rule; the Options dialog calls it after OK.
    void ApplyDisplayFont();

    // ---- Change notifications --------------------------------------------------
    void CompanyInfoChanged(QWidget *field);
    void ProgramInfoChanged(QWidget *field);
    /// An extension page's form or include box changed: the program is
    /// modified, and the live checks, which read no extension page, are left alone.
    void ExtensionPageModified(bool modified);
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
    void showPage(EditorPage page) override;
    void showField(EditorPage page, const QString &controlName) override;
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

    // ---- The session's view ----------------------------------------------------
    FieldControl &pageControl(EditorPage page) const override;
    ExtensionSteps::Pages extensionStates() const override;
    QStringList languageTabNames() const override;
    /// Lifts the input limits of the page's fields while the document is poured.
    void pourInto(EditorPage page, TXMLFile &document) override;
    /// While the preview composes: a copy of the documents it keeps.
    void readPages(Part part, TXMLFile &document) override;
    /// Restarts the typing pause; the part's checks run when it ends.
    void fieldsChanged(Part part) override;
    /// The caption follows; a file's every failing field shows its mark, an
    /// empty form only those the user edits.
    void documentShown(Part part, bool emptied) override;
    void passwordPlaceChanged() override { showPasswordPlace(); }

private:
    void FormCreate();
    void setupStatusBar();
    void setupCommands();
    /// The window's actions the window itself handles: actionExit,
    /// actionAboutQt, actionShowHints and actionPreview (both with their
    /// check marks).
    CommandActions windowActions();
    void setupCompanyNotice();
    void applyMinimumSize();
    void fitToolBarRow();
    /// Accessible names for the fields, access keys for their labels.
    void labelFields();
    void labelPage(EditorPage page, QWidget *container);
    /// What every page gets as it is made: change tracking, the display
    /// font, the hint duration and its labels.
    void preparePage(EditorPage page, QWidget *container);
    void buildPagesWhileIdle();
    void holdPageAtMinimum();
    void setFieldFace(QWidget *field) const;
    void fitFileSizeButton();
    void setHintDuration(QWidget *root);
    void updateLinkStyle();
    void PageControlChange();
    void updateModifiedIndicator();
    void runTypingPauseWork();
    /// The KEP document as Generate writes it, composed without storing
    /// anything: the extension sections follow the include boxes as shown.
    ComposedKep composePreview();
    void RunAutomaticUpdateCheck();

    void restorePlacement();
    void savePlacement();
    /// The size of the first start: every page tab and field in view.
    QSize firstSize() const;

    /// The pages whose fields the part's document reads.
    QList<QWidget *> pagesOf(PreviewDocuments::Part part) const;

    /// Shows beside the password field where the password is kept.
    void showPasswordPlace();

    std::unique_ptr<MainWindowPages> m_pages;
    // The widget adapters of the pages, in the order of the page table,
    // each made with its page.
    mutable std::vector<std::unique_ptr<FieldControl>> m_pageControls;
    std::unique_ptr<ExtensionPages> m_extensions;
    MainActions *m_actions = nullptr;
    // Owned here rather than by Qt, so it (and the event filters it put on
    // the description pages) is gone before the base class deletes the
    // pages; a filter called from a half-destroyed tab widget is undefined.
    std::unique_ptr<DescriptionLanguages> m_languages;
    DocumentCommands *m_documents = nullptr;
    LiveChecks *m_liveChecks = nullptr;
    PreviewDock *m_preview = nullptr;
    std::unique_ptr<PreviewDocuments> m_previewDocuments;
    QTimer *m_typingPause = nullptr;
    QLabel *m_statusModified = nullptr;
    ElidedLabel *m_statusText = nullptr;

    // The display font's face, once it differs from the fields' own.
    QString m_fieldFace;
    // The access keys of the menus, page tabs and toolbars.
    QString m_reservedKeys;
    bool m_windowReady = false;
    bool m_idleBuildStarted = false;
    bool m_popupHints = true;
    // While a change is reported that the live checks know of already (a
    // field the user changed) or that they do not read (an extension page):
    // they are not told that their whole part changed.
    bool m_changeNotedForChecks = false;
    bool m_placementRestored = false;
    QSize m_ruleMinimum;
};
