#pragma once

#include "commands/spellcheck.h"

#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

#include <memory>

class QEventLoop;

namespace Ui {
class TSpellCheckDialog;
}

/// The spell check's own dialog: not modal, so the window stays usable
/// behind it. It shows the word under check in its sentence with the
/// suggestions and waits, with window events processed meanwhile, for the
/// user's decision: Ignore, Ignore All, Change, Change All, Add to
/// dictionary or Cancel (closing the dialog cancels too).
class TSpellCheckDialog : public QDialog
{
    Q_OBJECT

public:
    /// The user's decisions are the spell check run's.
    using Action = SpellCheckRun::Action;
    using Decision = SpellCheckRun::Decision;

    /// What to ask about.
    struct Prompt
    {
        QString word;
        bool repeated = false; // a repeated word: Change deletes it
        QString sentence;      // the text around the word
        int wordInSentence = 0;
        QStringList suggestions;
        QRect wordRect;        // on the screen, for the dialog to stay off
    };

    explicit TSpellCheckDialog(QWidget *parent = nullptr);
    ~TSpellCheckDialog() override;

    /// Shows the prompt and returns the user's decision. At the first call
    /// the dialog appears at position when given.
    Decision ask(const Prompt &prompt, std::optional<QPoint> position = std::nullopt);

    /// Rejecting the dialog (Escape, or closed by the program) cancels the check.
    void reject() override;

    /// What the dialog asks about now.
    const Prompt &prompt() const { return m_prompt; }

    /// Moves the dialog so that it covers nothing of rect (global).
    void moveOff(const QRect &rect);

signals:
    /// The prompt is shown and the dialog waits for the decision.
    void promptShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void decide(Action action);
    void showSentence(const Prompt &prompt);

    std::unique_ptr<Ui::TSpellCheckDialog> ui;
    QEventLoop *m_wait = nullptr;
    Prompt m_prompt;
    Decision m_decision;
    bool m_placed = false;
};
