#pragma once

#include "spelling/spellchecker.h"
#include "spelling/spellingreport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

/// A text field the spell check visits: its text, the description language
/// it is written in (empty for the main language), and the edit that
/// replaces a part of it.
class SpellCheckField
{
public:
    virtual ~SpellCheckField() = default;

    /// False once the field is gone (a language's tab removed meanwhile).
    virtual bool exists() const = 0;
    virtual QString text() const = 0;
    virtual QString language() const = 0;
    /// Replaces a part of the text as an edit of the user's would (undoable,
    /// reported as a change).
    virtual void replace(const TextRange &range, const QString &replacement) = 0;
};

/// The spell check run of "Spell Check...": the fields in the order given,
/// each from its start, every unknown or repeated word put to the user, and
/// what the user decides applied (a change, Change All for the rest of the
/// run, Ignore All and Add to dictionary for the session). The window gives
/// it its text fields and its check dialog.
class SpellCheckRun
{
public:
    enum class Action { Ignore, IgnoreAll, Change, ChangeAll, Add, Cancel };

    struct Decision
    {
        Action action = Action::Cancel;
        QString replacement; // for Change and Change All
    };

    /// A word to ask about, with what the user is shown of it.
    struct Question
    {
        SpellIssue issue;
        QString sentence; // the text around the word
        int wordInSentence = 0;
        QStringList suggestions; // none for a repeated word
    };

    /// Who decides: the window's check dialog.
    class User
    {
    public:
        virtual ~User() = default;
        virtual Decision ask(SpellCheckField &field, const Question &question) = 0;
    };

    /// The engine lives for the session; the run only for its fields.
    SpellCheckRun(SpellChecker &checker, User &user);

    /// Checks one field to its end; false when the user cancelled.
    bool checkField(SpellCheckField &field);

    /// The sentence around a range of text, and where the range begins in it.
    static std::pair<QString, int> sentenceAround(const QString &text, const TextRange &word);

private:
    /// Changes a part of the field's text; where the check goes on.
    static int change(SpellCheckField &field, const TextRange &range, const QString &replacement);
    Question question(const QString &text, const SpellIssue &issue, const QString &dictionary);

    SpellChecker &m_checker;
    User &m_user;
    QHash<QString, QString> m_changeAll; // for this run
};

/// The spell check's engine and the check of vantrel-cli's verify --spelling.
namespace SpellCheck {

/// The engine with the user's options, dictionary and learnt corrections
/// (from the settings folder of the application context); mainDictionary,
/// when not empty, replaces the options' main dictionary.
std::unique_ptr<SpellChecker> userChecker(const QString &mainDictionary = QString());

/// The unknown words of the fields as report lines (see
/// SpellingReport::unknownWordLines), with the user's engine and, when
/// dictionary is not empty, that main dictionary for this run. Raises
/// VantrelError, with the message that says how to install it, when the main
/// dictionary is missing.
QStringList unknownWords(const QList<SpellingField> &fields, const QString &dictionary);

} // namespace SpellCheck
