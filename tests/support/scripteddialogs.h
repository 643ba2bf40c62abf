#pragma once

#include "core/userdialogs.h"

#include <QList>
#include <QString>

#include <optional>

/// A scripted stand-in for the user: the test lists the dialogs it expects,
/// in order, with the answer to give. A dialog that was not expected, comes
/// in another order or does not match fails the running test; a question
/// nobody scripted also raises VantrelError so the code under test stops.
/// Every dialog shown is recorded. The constructor installs the fake with
/// setUserDialogs, the destructor restores the previous dialogs and fails
/// the test when expected dialogs never came.
class ScriptedDialogs : public UserDialogs
{
public:
    enum class Kind { Information, Warning, Error, YesNoCancel, YesNo, OkIgnore, OkCancel, OpenFile, SaveFile, Password };

    /// What a dialog's text must hold: a substring by default (an empty one
    /// matches any text), or the whole text with exactly().
    struct Match
    {
        Match() : exact(false) {}
        Match(const QString &text) : text(text), exact(false) {}
        Match(const char *text) : text(QString::fromUtf8(text)), exact(false) {}
        QString text;
        bool exact;
        bool matches(const QString &shown) const;
    };
    static Match exactly(const QString &text);

    /// A dialog as it was shown. For file dialogs text is the title; for the
    /// password prompt the prompt.
    struct Shown
    {
        Kind kind;
        QString text;
        FileRequest request; // file dialogs only
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // Expectations, in the order the dialogs must come.
    ScriptedDialogs &expectInformation(const Match &text = {});
    ScriptedDialogs &expectWarning(const Match &text = {});
    ScriptedDialogs &expectError(const Match &text = {});
    ScriptedDialogs &expectYesNoCancel(const Match &text, Answer answer);
    ScriptedDialogs &expectYesNo(const Match &text, Answer answer);
    ScriptedDialogs &expectOkIgnore(const Match &text, Answer answer);
    ScriptedDialogs &expectOkCancel(const Match &text, Answer answer);
    /// text matches the dialog's title; nothing as the answer means Cancel.
    ScriptedDialogs &expectOpenFile(const Match &title, const std::optional<QString> &fileName);
    ScriptedDialogs &expectSaveFile(const Match &title, const std::optional<QString> &fileName);
    /// text matches the prompt; nothing as the answer means Cancel.
    ScriptedDialogs &expectPassword(const Match &prompt, const std::optional<QString> &password);

    /// When set, information, warning and error boxes nobody scripted are
    /// recorded but do not fail the test (questions still do).
    void setTolerateMessages(bool tolerate) { m_tolerateMessages = tolerate; }

    /// Fails the test when expected dialogs have not come yet.
    void verify();
    int pendingCount() const { return int(m_expected.size()); }

    const QList<Shown> &shown() const { return m_shown; }
    /// The texts of every dialog shown, in order.
    QStringList texts() const;
    /// The texts of the information, warning and error boxes shown.
    QStringList messages() const;

    static QString kindName(Kind kind);

    // UserDialogs
    void information(const QString &text) override;
    void warning(const QString &text) override;
    void error(const QString &text) override;
    Answer askYesNoCancel(const QString &text) override;
    Answer askYesNo(const QString &text) override;
    Answer askOkIgnore(const QString &text) override;
    Answer askOkCancel(const QString &text) override;
    std::optional<QString> openFileName(const FileRequest &request) override;
    std::optional<QString> saveFileName(const FileRequest &request) override;
    std::optional<QString> askPassword(const QString &title, const QString &prompt) override;

private:
    struct Expected
    {
        Kind kind;
        Match match;
        Answer answer = Answer::Ok;
        std::optional<QString> text; // file name or password
    };

    void message(Kind kind, const QString &text);
    /// Takes the next expectation for a question-like dialog; fails the test
    /// and raises VantrelError when it does not fit.
    Expected take(Kind kind, const QString &text);
    ScriptedDialogs &expect(Expected expected);

    QList<Expected> m_expected;
    QList<Shown> m_shown;
    UserDialogs *m_previous = nullptr;
    bool m_tolerateMessages = false;
};
