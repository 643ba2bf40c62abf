// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class FieldMark;
class FieldValidator;
class FieldValueCache;
class MainWindowPages;
class QTabWidget;
class QWidget;
class TKEPFieldValidator;

/// What the live checks need of the main window.
class LiveCheckWindow
{
public:
    virtual ~LiveCheckWindow() = default;
    virtual MainWindowPages &pages() const = 0;
    virtual void ShowStatus(const QString &text) = 0;
};

/// The checks of the fields while the user types: verification's field
/// check (the field patterns of the specification in the program folder and
/// the consistency rules), run when asked (on the window's idle timer). A
/// pause after typing checks again only the fields typed in, and the rules
/// on what they changed; opening a file or a change the window cannot name
/// checks the whole part again. A failing
/// field gets a FieldMark with the pattern's explanation (or the rule's
/// message) as its hint, shown in the status bar too while it has the
/// focus; each page's tab, and each language's tab, counts its marked
/// fields ("&Program Info (2)"). Verify Entries is not touched: these checks
/// keep their own results and never show a message box.
class LiveChecks : public QObject
{
    Q_OBJECT

public:
    enum class Part { Company, Program };

    explicit LiveChecks(LiveCheckWindow &window, QObject *parent = nullptr);
    ~LiveChecks() override;

    /// Off: every mark and count goes, and run() does nothing.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    /// The part's fields changed, which ones unknown: the next run() checks
    /// all of them again.
    void noteChange(Part part);
    bool hasPendingChanges() const;

    /// Checks what changed and updates the marks.
    void run();
    /// Checks both parts again in full, also when nothing changed (for measuring).
    void runAll();
    /// Drops the results kept for unchanged values (for measuring).
    void forgetCheckedValues();

    /// The marked fields and their reasons. A field is marked once the user
    /// has edited it, or for every field once its part is shown in full.
    QHash<QWidget *, QString> marks() const;

    /// The user changed this field: the next run() checks it again, and its
    /// failure shows from now on.
    void noteEdited(QWidget *field);
    /// Every failing field of the part shows: a file was opened, or Verify
    /// Entries or Build has run.
    void showAllMarks(Part part);
    /// A new, empty form: only the fields the user edits from now on show.
    void showEditedMarksOnly(Part part);

private:
    using Reasons = QHash<QWidget *, QString>;
    /// A mark as kept between runs: a language's fields may go meanwhile.
    struct Kept
    {
        QPointer<QWidget> field;
        QString reason;
    };
    struct CheckedPart;

    TKEPFieldValidator *validator();
    void checkPart(CheckedPart &part, FieldValidator *patterns);
    /// Takes the fields of the part's pages again when they changed; true when it did.
    bool takeFields(CheckedPart &part);
    void checkField(CheckedPart &part, std::size_t position, FieldValidator *patterns);
    QList<Kept> companyReasons() const;
    QList<Kept> programReasons();
    void apply();
    void updateCounts(const Reasons &marked);
    void setTabCount(QTabWidget *tabs, QWidget *page, int count);
    void showReasonOf(QWidget *focused);
    static const FieldMark *markAround(const QWidget *focused);

    LiveCheckWindow &m_window;
    bool m_enabled = true;
    std::unique_ptr<CheckedPart> m_company;
    std::unique_ptr<CheckedPart> m_program;
    QList<Kept> m_companyReasons;
    QList<Kept> m_programReasons;
    // The fields marked now, so that a run touches no other field.
    QList<QPointer<QWidget>> m_marked;
    bool m_companyShownInFull = false;
    bool m_programShownInFull = false;
    QSet<const QWidget *> m_edited; // only compared, forgotten when a field goes
    // Fields a consistency rule marks: a rule fails only on what the user
    // filled in, so its mark shows at once.
    QSet<const QWidget *> m_ruleMarked;
    // Tabs whose caption carries a count, with their own caption. Only
    // compared, never followed: a language's tab may be gone.
    QHash<const QWidget *, int> m_countedTabs;
    QHash<const QWidget *, QString> m_ownCaptions;

    std::unique_ptr<TKEPFieldValidator> m_validator;
    std::unique_ptr<FieldValueCache> m_cache;
    QString m_specFile;
    QDateTime m_specModified;
    qint64 m_specSize = -1;
};
