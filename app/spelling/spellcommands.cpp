#include "app/spelling/spellcommands.h"

#include "commands/commandguard.h"
#include "app/mainwindow/fieldwidgets.h"
#include "app/spelling/livespelling.h"
#include "app/mainwindow/mainactions.h"
#include "app/spelling/spellcheckdialog.h"
#include "app/spelling/spellfields.h"
#include "app/spelling/spellsetupdialog.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "spelling/spellchecker.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextCursor>

#include <algorithm>

namespace {

constexpr int ContextReach = 160; // characters of the sentence shown on each side of the word

bool endsSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u'\r';
}

/// The sentence around a range of text, and where the range begins in it.
std::pair<QString, int> sentenceAround(const QString &text, const TextRange &word)
{
    int start = word.start;
    while (start > 0 && word.start - start < ContextReach && !endsSentence(text.at(start - 1)))
        --start;
    int end = word.end();
    while (end < text.size() && end - word.end() < ContextReach && !endsSentence(text.at(end)))
        ++end;
    if (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
        ++end; // the sentence's own full stop
    while (start < word.start && text.at(start).isSpace())
        ++start;
    return {text.mid(start, end - start), word.start - start};
}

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

} // namespace

/// One check sequence: what it changes for its duration (the selection
/// shown in every text field, the description tab, the focus) and gives
/// back at its end, also when a step fails.
class SpellCommands::Run
{
public:
    Run(SpellCommands &commands) : m_commands(commands), m_window(commands.m_window)
    {
        m_commands.m_checking = true;
        if (QWidget *focus = QApplication::focusWidget(); focus && m_window.isAncestorOf(focus))
            m_focus = FieldCursor::of(focus);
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

    ~Run()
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
            if (!checkField(target))
                return false;
            // The word checked last does not stay selected once the check moves on.
            if (target.field && m_selected.contains(target.field) && target.field != m_focus.field)
                clearSelection(target.field);
        }
        return true;
    }

private:
    bool checkField(const SpellTarget &target)
    {
        const QPointer<QWidget> field = target.field;
        SpellChecker &checker = m_commands.checker();
        const QString dictionary = checker.dictionaryFor(target.language);
        int pos = 0;
        while (field) {
            const QString text = FieldWidgets::textOf(field);
            const std::optional<SpellIssue> issue = checker.nextIssue(text, pos, dictionary);
            if (!issue)
                return true;
            const bool repeated = issue->kind == SpellIssue::Kind::Repeated;
            if (!repeated && m_changeAll.contains(issue->word)) {
                const QString replacement = m_changeAll.value(issue->word);
                replaceRange(field, issue->range, replacement);
                pos = issue->range.start + int(replacement.size());
                continue;
            }
            const TSpellCheckDialog::Decision decision = ask(field, text, *issue, dictionary);
            if (!field)
                return true;
            switch (decision.action) {
            case TSpellCheckDialog::Action::Cancel:
                return false;
            case TSpellCheckDialog::Action::Ignore:
                pos = issue->range.end();
                break;
            case TSpellCheckDialog::Action::IgnoreAll:
                checker.ignoreAll(issue->word);
                pos = issue->range.end();
                break;
            case TSpellCheckDialog::Action::Add:
                // A dictionary that cannot be written says so; the word is
                // asked about again.
                CommandGuard::run([&] { checker.addToDictionary(issue->word); });
                break;
            case TSpellCheckDialog::Action::ChangeAll:
                if (!repeated && decision.replacement != issue->word) {
                    m_changeAll.insert(issue->word, decision.replacement);
                    CommandGuard::run([&] { checker.learnCorrection(issue->word, decision.replacement); });
                }
                [[fallthrough]];
            case TSpellCheckDialog::Action::Change: {
                const QString replacement = repeated ? QString() : decision.replacement;
                replaceRange(field, issue->range, replacement);
                pos = issue->range.start + int(replacement.size());
                break;
            }
            }
        }
        return true;
    }

    TSpellCheckDialog::Decision ask(QWidget *field, const QString &text, const SpellIssue &issue,
                                    const QString &dictionary)
    {
        bringIntoView(field);
        selectRange(field, issue.range);
        m_selected.append(field);

        const bool repeated = issue.kind == SpellIssue::Kind::Repeated;
        const TextRange word = repeated ? TextRange{issue.range.end() - int(issue.word.size()), int(issue.word.size())}
                                        : issue.range;
        TSpellCheckDialog::Prompt prompt;
        prompt.word = issue.word;
        prompt.repeated = repeated;
        std::tie(prompt.sentence, prompt.wordInSentence) = sentenceAround(text, word);
        if (!repeated)
            prompt.suggestions = m_commands.checker().suggestions(issue.word, dictionary);
        prompt.wordRect = screenRect(field, issue.range);

        return m_commands.checkDialog().ask(prompt, m_commands.checker().userFiles().readDialogPosition());
    }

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
    QHash<QString, QString> m_changeAll; // for this run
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
    MainActions &actions = m_window.actions();
    actions.setHandler(QStringLiteral("actionSpellCheck"), [this] { SpellCheckActivePage(); },
                       [this] { return !m_checking; });
    actions.setHandler(QStringLiteral("actionSpellCheckSetup"), [this] { SpellCheckSetup(); });
    m_live = new LiveSpelling(m_window, checker()); // owned by the window
}

SpellChecker &SpellCommands::checker()
{
    if (!m_checker) {
        const SpellUserFiles files(dmMain->SettingsFolder());
        m_checker = std::make_unique<SpellChecker>(files.readOptions(), DictionaryCatalog(), files);
    }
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
