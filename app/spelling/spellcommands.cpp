// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/spelling/spellcommands.h"

#include "app/mainwindow/fieldwidgets.h"
#include "app/spelling/livespelling.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/spelling/spellcheckdialog.h"
#include "app/spelling/spellfields.h"
#include "app/spelling/spellsetupdialog.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/spellcheck.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "spelling/spellchecker.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextCursor>

#include <algorithm>

namespace {

/// The selection and cursor of a text field, to be put back.
struct FieldCursor
{
    QPointer<QWidget> field;
    int anchor = 0;
    int position = 0;

    static FieldCursor of(QWidget *field)
    {
        FieldCursor saved{field};
        if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            saved.position = edit->cursorPosition();
            saved.anchor = edit->hasSelectedText()
                ? (edit->selectionStart() == saved.position ? edit->selectionEnd() : edit->selectionStart())
                : saved.position;
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
            saved.anchor = memo->textCursor().anchor();
            saved.position = memo->textCursor().position();
        }
        return saved;
    }

    void restore() const
    {
        if (auto *edit = qobject_cast<QLineEdit *>(field.data())) {
            const int size = int(edit->text().size());
            edit->setCursorPosition(qMin(anchor, size));
            edit->cursorForward(true, qMin(position, size) - qMin(anchor, size));
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field.data())) {
            QTextCursor cursor(memo->document());
            const int last = memo->document()->characterCount() - 1;
            cursor.setPosition(qBound(0, anchor, last));
            cursor.setPosition(qBound(0, position, last), QTextCursor::KeepAnchor);
            memo->setTextCursor(cursor);
        }
    }
};

void selectRange(QWidget *field, const TextRange &range)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setSelection(range.start, range.length);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        QTextCursor cursor(memo->document());
        cursor.setPosition(range.start);
        cursor.setPosition(range.end(), QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        memo->ensureCursorVisible();
    }
}

void clearSelection(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->deselect();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        QTextCursor cursor = memo->textCursor();
        cursor.clearSelection();
        memo->setTextCursor(cursor);
    }
}

/// Replaces a range of the field's text as an edit of the user's would
/// (undoable, reported as a change).
void replaceRange(QWidget *field, const TextRange &range, const QString &replacement)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        // A longer word is never cut by the field's limit; Verify reports
        // a text that is too long.
        const int needed = int(edit->text().size()) - range.length + int(replacement.size());
        if (needed > edit->maxLength())
            edit->setMaxLength(needed);
        edit->setSelection(range.start, range.length);
        edit->insert(replacement);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        QTextCursor cursor(memo->document());
        cursor.setPosition(range.start);
        cursor.setPosition(range.end(), QTextCursor::KeepAnchor);
        cursor.insertText(replacement);
    }
}

/// The word's place on the screen, for the dialog to stay off it.
QRect screenRect(QWidget *field, const TextRange &range)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        QTextCursor start(memo->document());
        start.setPosition(range.start);
        QTextCursor end(memo->document());
        end.setPosition(range.end());
        const QRect local = memo->cursorRect(start).united(memo->cursorRect(end));
        return QRect(memo->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    return QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
}

/// A text field of the window as the spell check run sees it.
class WidgetSpellField : public SpellCheckField
{
public:
    explicit WidgetSpellField(const SpellTarget &target) : m_field(target.field), m_language(target.language) {}

    QWidget *widget() const { return m_field; }
    bool exists() const override { return m_field; }
    QString text() const override { return FieldWidgets::textOf(m_field); }
    QString language() const override { return m_language; }
    void replace(const TextRange &range, const QString &replacement) override
    {
        replaceRange(m_field, range, replacement);
    }

private:
    QPointer<QWidget> m_field;
    QString m_language;
};

} // namespace

/// One check sequence: what it changes for its duration (the selection
/// shown in every text field, the description tab, the focus) and gives
/// back at its end, also when a step fails.
class SpellCommands::Run : public SpellCheckRun::User
{
public:
    Run(SpellCommands &commands)
        : m_commands(commands), m_window(commands.m_window), m_run(commands.checker(), *this)
    {
        m_commands.m_checking = true;
        if (QWidget *focus = QApplication::focusWidget(); focus && m_window.isAncestorOf(focus))
            m_focus = FieldCursor::of(focus);
        m_window.pages().buildAll(); // the check visits every page
        for (QWidget *widget : m_window.findChildren<QWidget *>()) {
            if (!FieldWidgets::isTextField(widget))
                continue;
            m_palettes.append({widget, widget->testAttribute(Qt::WA_SetPalette) ? widget->palette() : QPalette()});
            // The word under check stays visible while the dialog is active.
            QPalette shown = widget->palette();
            for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
                shown.setColor(QPalette::Inactive, role, shown.color(QPalette::Active, role));
            widget->setPalette(shown);
        }
    }

    ~Run() override
    {
        for (const auto &[widget, palette] : std::as_const(m_palettes))
            if (widget)
                widget->setPalette(palette);
        for (const auto &[tabs, index] : std::as_const(m_tabs))
            if (tabs)
                tabs->setCurrentIndex(index);
        for (const QPointer<QWidget> &field : std::as_const(m_selected))
            if (field && field != m_focus.field)
                clearSelection(field);
        if (TSpellCheckDialog *dialog = m_commands.m_dialog) {
            if (dialog->isVisible()) {
                // Only where the dialog reopens: not worth a message when it cannot be kept.
                try {
                    m_commands.checker().userFiles().writeDialogPosition(dialog->pos());
                } catch (const VantrelError &) {
                }
            }
            dialog->hide();
        }
        // The field the user was in gets the focus and its cursor back.
        if (m_focus.field) {
            m_window.activateWindow();
            m_focus.field->setFocus(Qt::OtherFocusReason);
            m_focus.restore();
        }
        m_commands.m_checking = false;
    }

    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    /// Checks the fields in order; false when the user cancelled.
    bool checkAll(const QList<SpellTarget> &targets)
    {
        for (const SpellTarget &target : targets) {
            WidgetSpellField field(target);
            if (!m_run.checkField(field))
                return false;
            // The word checked last does not stay selected once the check moves on.
            if (target.field && m_selected.contains(target.field) && target.field != m_focus.field)
                clearSelection(target.field);
        }
        return true;
    }

    /// Shows the word in its field and asks the check dialog.
    SpellCheckRun::Decision ask(SpellCheckField &field, const SpellCheckRun::Question &question) override
    {
        QWidget *widget = static_cast<WidgetSpellField &>(field).widget();
        bringIntoView(widget);
        selectRange(widget, question.issue.range);
        m_selected.append(widget);

        TSpellCheckDialog::Prompt prompt;
        prompt.word = question.issue.word;
        prompt.repeated = question.issue.kind == SpellIssue::Kind::Repeated;
        prompt.sentence = question.sentence;
        prompt.wordInSentence = question.wordInSentence;
        prompt.suggestions = question.suggestions;
        prompt.wordRect = screenRect(widget, question.issue.range);
        return m_commands.checkDialog().ask(prompt, m_commands.checker().userFiles().readDialogPosition());
    }

private:
    /// Selects the tabs that hold the field (a description language tab),
    /// to be selected back at the end.
    void bringIntoView(QWidget *field)
    {
        for (QWidget *parent = field->parentWidget(); parent && parent != &m_window; parent = parent->parentWidget()) {
            auto *tabs = qobject_cast<QTabWidget *>(parent);
            if (!tabs)
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->widget(i)->isAncestorOf(field))
                    continue;
                const bool known = std::any_of(m_tabs.cbegin(), m_tabs.cend(),
                                               [tabs](const auto &kept) { return kept.first == tabs; });
                if (!known)
                    m_tabs.append({tabs, tabs->currentIndex()});
                tabs->setCurrentIndex(i);
            }
        }
    }

    SpellCommands &m_commands;
    TfrmMain &m_window;
    FieldCursor m_focus;
    QList<std::pair<QPointer<QWidget>, QPalette>> m_palettes; // each field's own palette, or none
    QList<std::pair<QPointer<QTabWidget>, int>> m_tabs;       // the tabs selected before
    QList<QPointer<QWidget>> m_selected;
    SpellCheckRun m_run;
};

SpellCommands::SpellCommands(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("SpellCommands"));
}

SpellCommands::~SpellCommands() = default;

SpellCommands *SpellCommands::of(const TfrmMain &window)
{
    return window.findChild<SpellCommands *>(QStringLiteral("SpellCommands"), Qt::FindDirectChildrenOnly);
}

void SpellCommands::install()
{
    m_window.actions().setHandlers(actions());
    m_live = new LiveSpelling(m_window, checker()); // owned by the window
}

CommandActions SpellCommands::actions()
{
    return {
        {QStringLiteral("actionSpellCheck"), [this] { SpellCheckActivePage(); }, [this] { return !m_checking; }},
        {QStringLiteral("actionSpellCheckSetup"), [this] { SpellCheckSetup(); }},
    };
}

SpellChecker &SpellCommands::checker()
{
    if (!m_checker)
        m_checker = SpellCheck::userChecker();
    return *m_checker;
}

TSpellCheckDialog &SpellCommands::checkDialog()
{
    if (!m_dialog)
        m_dialog = new TSpellCheckDialog(&m_window);
    return *m_dialog;
}

void SpellCommands::SpellCheckActivePage()
{
    if (m_checking)
        return;
    checker().requireDictionary(checker().options().mainDictionary);
    const QList<SpellTarget> targets = SpellFields::ofPage(m_window, m_window.PageControl()->currentWidget());
    bool finished = false;
    {
        Run run(*this);
        finished = run.checkAll(targets);
    }
    // Ignore All and Add to dictionary hold for the underlines too.
    if (m_live)
        m_live->refreshAll();
    if (finished)
        userDialogs().information(Msg::SpellCheckComplete);
}

void SpellCommands::SpellCheckSetup()
{
    TSpellSetupDialog dialog(checker().catalog(), &m_window);
    dialog.setOptions(checker().options());
    dialog.setFiles(checker().userFiles());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const SpellOptions options = dialog.options();
    checker().userFiles().writeOptions(options);
    checker().setOptions(options);
    if (m_live)
        m_live->refreshAll();
}
