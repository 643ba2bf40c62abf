/*
 * Asks the user about one doubtful word at a time and returns the answer to the caller. ask()
 * fills the modeless window, shows it and waits in a local event loop, so the other windows stay
 * usable meanwhile. Buttons, a double click, Escape and closing all lead to decide(), which stores
 * the action with the replacement text and ends the loop through m_wait. m_wait is set only while
 * a question is open. The window is not hidden after an answer, so the next question can reuse it
 * in place.
 */
#include "app/spellcheckdialog.h"

#include "documents/messages.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QPushButton *makeButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in the change-to field
    // would then press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TSpellCheckDialog::TSpellCheckDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SpellCheckDialog"));
    setWindowTitle(Msg::SpellCheckCaption);
    setModal(false);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblProblem"));
    m_sentence = new QTextEdit(this);
    m_sentence->setObjectName(QStringLiteral("memSentence"));
    m_sentence->setReadOnly(true);
    m_sentence->setTabChangesFocus(true);
    // Four lines of text and 12 pixels more: a line spacing of 16 gives 76.
    m_sentence->setFixedHeight(m_sentence->fontMetrics().lineSpacing() * 4 + 12);
    m_changeTo = new QLineEdit(this);
    m_changeTo->setObjectName(QStringLiteral("editChangeTo"));
    auto *changeLabel = new QLabel(Msg::SpellChangeTo, this);
    changeLabel->setBuddy(m_changeTo);
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("lstSuggestions"));
    auto *suggestionsLabel = new QLabel(Msg::SpellSuggestions, this);
    suggestionsLabel->setBuddy(m_suggestions);

    m_ignore = makeButton(Msg::SpellIgnore, "btnIgnore", this);
    m_ignoreAll = makeButton(Msg::SpellIgnoreAll, "btnIgnoreAll", this);
    m_add = makeButton(Msg::SpellAddToDictionary, "btnAdd", this);
    m_change = makeButton(Msg::SpellChange, "btnChange", this);
    m_changeAll = makeButton(Msg::SpellChangeAll, "btnChangeAll", this);
    m_cancel = makeButton(Msg::SpellCancel, "btnCancel", this);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {m_ignore, m_ignoreAll, m_add})
        buttons->addWidget(button);
    buttons->addSpacing(12);
    for (QPushButton *button : {m_change, m_changeAll})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_problem, 0, 0);
    grid->addWidget(m_sentence, 1, 0);
    grid->addWidget(changeLabel, 2, 0);
    grid->addWidget(m_changeTo, 3, 0);
    grid->addWidget(suggestionsLabel, 4, 0);
    grid->addWidget(m_suggestions, 5, 0);
    // Rows 1 to 5 of the second column, beside everything from the sentence to the suggestions.
    grid->addLayout(buttons, 1, 1, 5, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(0, 1);
    resize(460, 340);

    connect(m_ignore, &QPushButton::clicked, this, [this] { decide(Action::Ignore); });
    connect(m_ignoreAll, &QPushButton::clicked, this, [this] { decide(Action::IgnoreAll); });
    connect(m_add, &QPushButton::clicked, this, [this] { decide(Action::Add); });
    connect(m_change, &QPushButton::clicked, this, [this] { decide(Action::Change); });
    connect(m_changeAll, &QPushButton::clicked, this, [this] { decide(Action::ChangeAll); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { decide(Action::Cancel); });
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, [this](const QString &text) {
        // Emptying the list reports an empty text, and the "no suggestions" row has no flags;
        // neither may become the replacement.
        if (!text.isEmpty() && m_suggestions->currentItem() && m_suggestions->currentItem()->flags() != Qt::NoItemFlags)
            m_changeTo->setText(text);
    });
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { decide(Action::Change); });
}

TSpellCheckDialog::~TSpellCheckDialog() = default;

void TSpellCheckDialog::showSentence(const Prompt &prompt)
{
    // Cut first and escaped afterwards: wordInSentence counts characters of the plain sentence,
    // and escaping lengthens it (an ampersand becomes five characters).
    const QString before = prompt.sentence.left(prompt.wordInSentence).toHtmlEscaped();
    const qsizetype length = prompt.word.size();
    const QString word = prompt.sentence.mid(prompt.wordInSentence, length).toHtmlEscaped();
    const QString after = prompt.sentence.mid(prompt.wordInSentence + length).toHtmlEscaped();
    m_sentence->setHtml(QStringLiteral("<p style=\"white-space: pre-wrap\">%1<b><font color=\"#c00000\">%2</font></b>%3</p>")
                            .arg(before, word, after));
}

TSpellCheckDialog::Decision TSpellCheckDialog::ask(const Prompt &prompt, std::optional<QPoint> position)
{
    m_prompt = prompt;
    m_problem->setText(prompt.repeated ? Msg::SpellRepeatedWord : Msg::SpellNotInDictionary);
    showSentence(prompt);
    m_suggestions->clear();
    if (prompt.repeated) {
        // decide() returns this field's text, so for a repeated word the Change action, captioned
        // as Delete below, carries an empty replacement.
        m_changeTo->clear();
    } else if (prompt.suggestions.isEmpty()) {
        auto *none = new QListWidgetItem(Msg::SpellNoSuggestions, m_suggestions);
        none->setFlags(Qt::NoItemFlags);
        m_changeTo->setText(prompt.word);
    } else {
        m_suggestions->addItems(prompt.suggestions);
        m_suggestions->setCurrentRow(0);
        m_changeTo->setText(prompt.suggestions.first());
    }
    m_change->setText(prompt.repeated ? Msg::SpellDelete : Msg::SpellChange);
    m_changeAll->setEnabled(!prompt.repeated);
    m_add->setEnabled(!prompt.repeated);
    m_changeTo->setEnabled(!prompt.repeated);
    m_suggestions->setEnabled(!prompt.repeated);

    // The caller's position counts only once; after that the window stays where the user or
    // moveOff() put it.
    if (!m_placed && position) {
        move(*position);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    // Comes after show(), because the frame's size is known only once the window is on screen.
    moveOff(prompt.wordRect);
    m_change->setFocus();

    m_decision = {};
    QEventLoop wait;
    m_wait = &wait;
    emit promptShown();
    // quit() does nothing to a loop that isn't running yet, so exec() after an early decision
    // would wait for another one.
    if (m_wait) // a decision may have come from a slot of promptShown
        wait.exec();
    // The loop is a local variable; no later decide() may reach it.
    m_wait = nullptr;
    return m_decision;
}

void TSpellCheckDialog::moveOff(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    QRect frame = frameGeometry();
    if (!frame.intersects(rect))
        return;
    const QScreen *screen = QGuiApplication::screenAt(rect.center());
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int below = rect.bottom() + 8;
    const int above = rect.top() - 8 - frame.height();
    // Below the word when it fits or when there is no room above. With a word from 500 to 519, a
    // frame 340 high and a screen ending at 799, below is 527 and would reach 867, so the window
    // goes to 500 - 8 - 340 = 152.
    if (room.isNull() || below + frame.height() <= room.bottom() || above < room.top())
        frame.moveTop(below);
    else
        frame.moveTop(above);
    move(frame.topLeft());
}

void TSpellCheckDialog::decide(Action action)
{
    m_decision.action = action;
    m_decision.replacement = m_changeTo->text();
    if (m_wait) {
        m_wait->quit();
        // Tells hideEvent() that the question is answered, so hiding the window afterwards doesn't
        // turn the answer into Cancel.
        m_wait = nullptr;
    }
}

void TSpellCheckDialog::closeEvent(QCloseEvent *event)
{
    decide(Action::Cancel);
    QDialog::closeEvent(event);
}

void TSpellCheckDialog::reject()
{
    // Escape arrives here without a close event, so it needs its own Cancel.
    decide(Action::Cancel);
    QDialog::reject();
}

void TSpellCheckDialog::hideEvent(QHideEvent *event)
{
    // Hidden while waiting, by whatever means: nothing can answer any more.
    if (m_wait)
        decide(Action::Cancel);
    QDialog::hideEvent(event);
}
