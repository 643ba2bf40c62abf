/*
 * Fills one set of widgets anew for each question and blocks its caller in a nested event loop
 * until an answer arrives. ask() prepares the widgets, shows the window and waits; the buttons, a
 * double click, closing, rejecting and hiding all end in decide(), which stores the answer and
 * releases the loop through m_wait. That pointer is set only while a question is open. A button
 * leaves the dialog visible for the next question, so hiding it is up to the caller.
 */
#include "app/spelling/spellcheckdialog.h"

#include "core/messages.h"

#include "ui_spellcheckdialog.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

TSpellCheckDialog::TSpellCheckDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TSpellCheckDialog>())
{
    ui->setupUi(this);
    setModal(false);
    ui->memSentence->setFixedHeight(ui->memSentence->fontMetrics().lineSpacing() * 4 + 12);

    connect(ui->btnIgnore, &QPushButton::clicked, this, [this] { decide(Action::Ignore); });
    connect(ui->btnIgnoreAll, &QPushButton::clicked, this, [this] { decide(Action::IgnoreAll); });
    connect(ui->btnAdd, &QPushButton::clicked, this, [this] { decide(Action::Add); });
    connect(ui->btnChange, &QPushButton::clicked, this, [this] { decide(Action::Change); });
    connect(ui->btnChangeAll, &QPushButton::clicked, this, [this] { decide(Action::ChangeAll); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { decide(Action::Cancel); });
    // Clearing the list reports an empty text, and the "no suggestions" entry has no flags;
    // neither may overwrite the replacement field.
    connect(ui->lstSuggestions, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        const QListWidgetItem *item = ui->lstSuggestions->currentItem();
        if (!text.isEmpty() && item && item->flags() != Qt::NoItemFlags)
            ui->editChangeTo->setText(text);
    });
    connect(ui->lstSuggestions, &QListWidget::itemDoubleClicked, this, [this] { decide(Action::Change); });
}

// Defaulted here because the unique_ptr needs the complete Ui type, which the header only
// declares.
TSpellCheckDialog::~TSpellCheckDialog() = default;

void TSpellCheckDialog::showSentence(const Prompt &prompt)
{
    const QString before = prompt.sentence.left(prompt.wordInSentence).toHtmlEscaped();
    const qsizetype length = prompt.word.size();
    const QString word = prompt.sentence.mid(prompt.wordInSentence, length).toHtmlEscaped();
    const QString after = prompt.sentence.mid(prompt.wordInSentence + length).toHtmlEscaped();
    // The three parts go in with a single arg() call, so a "%1" in the user's own text stays as it
    // is.
    ui->memSentence->setHtml(QStringLiteral("<p style=\"white-space: pre-wrap\">%1<b><font color=\"#c00000\">%2</font></b>%3</p>")
                            .arg(before, word, after));
}

TSpellCheckDialog::Decision TSpellCheckDialog::ask(const Prompt &prompt, std::optional<QPoint> position)
{
    m_prompt = prompt;
    ui->lblProblem->setText(prompt.repeated ? Msg::SpellRepeatedWord : Msg::SpellNotInDictionary);
    showSentence(prompt);
    ui->lstSuggestions->clear();
    if (prompt.repeated) {
        // decide() returns this field's text, so Change on a repeated word yields an empty
        // replacement.
        ui->editChangeTo->clear();
    } else if (prompt.suggestions.isEmpty()) {
        auto *none = new QListWidgetItem(Msg::SpellNoSuggestions, ui->lstSuggestions);
        none->setFlags(Qt::NoItemFlags);
        ui->editChangeTo->setText(prompt.word);
    } else {
        ui->lstSuggestions->addItems(prompt.suggestions);
        ui->lstSuggestions->setCurrentRow(0);
        ui->editChangeTo->setText(prompt.suggestions.first());
    }
    ui->btnChange->setText(prompt.repeated ? Msg::SpellDelete : Msg::SpellChange);
    ui->btnChangeAll->setEnabled(!prompt.repeated);
    ui->btnAdd->setEnabled(!prompt.repeated);
    ui->editChangeTo->setEnabled(!prompt.repeated);
    ui->lstSuggestions->setEnabled(!prompt.repeated);

    if (!m_placed && position) {
        move(*position);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    moveOff(prompt.wordRect);
    ui->btnChange->setFocus();

    // Reset before the signal, since a slot of promptShown may already store the answer.
    m_decision = {};
    QEventLoop wait;
    m_wait = &wait;
    emit promptShown();
    if (m_wait) // a decision may have come from a slot of promptShown
        wait.exec();
    // The loop is a local: if it ended without decide(), m_wait would dangle.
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
    // Below is preferred, and also taken when neither side fits. With a word at 800 to 819, a
    // frame 300 high and a screen from 0 to 1039, below would end at 1127, so the frame moves up
    // to 492.
    if (room.isNull() || below + frame.height() <= room.bottom() || above < room.top())
        frame.moveTop(below);
    else
        frame.moveTop(above);
    move(frame.topLeft());
}

void TSpellCheckDialog::decide(Action action)
{
    m_decision.action = action;
    m_decision.replacement = ui->editChangeTo->text();
    // quit() has no effect on a loop not yet running, so clearing m_wait is what tells ask() to
    // skip exec().
    if (m_wait) {
        m_wait->quit();
        m_wait = nullptr;
    }
}

void TSpellCheckDialog::closeEvent(QCloseEvent *event)
{
    // The base class may go on to reject() and hide; by then m_wait is null, so the repeat only
    // stores Cancel again.
    decide(Action::Cancel);
    QDialog::closeEvent(event);
}

void TSpellCheckDialog::reject()
{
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
