#pragma once

#include "core/userdialogs.h"

#include <QList>
#include <QString>

#include <cstdio>
#include <functional>
#include <optional>

/// The user of vantrel-cli: the dialogs of the editor's commands answered
/// from the command line. Information goes to standard output, warnings and
/// errors to standard error, each with the editor's text. A question gets
/// the answer the running command prepared for it, else its safe answer
/// (Cancel, No, OK), and is then printed with that answer. File dialogs and
/// the password prompt are answered by what the command prepared; without
/// that they are cancelled.
class CliDialogs : public UserDialogs
{
public:
    using FileAnswer = std::function<std::optional<QString>(const FileRequest &request)>;
    using PasswordAnswer = std::function<std::optional<QString>()>;

    /// out and err: where the messages go (stdout and stderr in the program).
    explicit CliDialogs(std::FILE *out = stdout, std::FILE *err = stderr);

    /// The answer to every question whose text matches format, where %1 to
    /// %9 stand for any text. A quiet answer is not printed: it is part of
    /// the command's contract (the verify-first question of generate).
    void answer(const QString &format, Answer answer, bool quiet = false);
    void answerOpenFile(FileAnswer answer) { m_openFile = std::move(answer); }
    void answerSaveFile(FileAnswer answer) { m_saveFile = std::move(answer); }
    void answerPassword(PasswordAnswer answer) { m_password = std::move(answer); }

    /// Error boxes shown so far (a command that showed one has failed).
    int errorCount() const { return m_errors; }
    /// Texts of the error boxes and warnings, in order.
    const QStringList &problems() const { return m_problems; }
    /// Texts of the questions asked so far, in order.
    const QStringList &questions() const { return m_questions; }

    /// The text as printed: line breaks of every kind (CR LF, CR, LF) as one
    /// LF each, and one LF at the end.
    static QString printable(const QString &text);
    /// Whether text is an instance of format (%1 to %9 match any text).
    static bool matchesFormat(const QString &format, const QString &text);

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

    /// Writes a text to standard output or error as printable() makes it.
    void printOut(const QString &text) const;
    void printErr(const QString &text) const;

private:
    struct Prepared
    {
        QString format;
        Answer answer;
        bool quiet;
    };

    Answer ask(const QString &text, Answer safeAnswer);
    static QString answerName(Answer answer);

    std::FILE *m_out;
    std::FILE *m_err;
    QList<Prepared> m_answers;
    FileAnswer m_openFile;
    FileAnswer m_saveFile;
    PasswordAnswer m_password;
    int m_errors = 0;
    QStringList m_problems;
    QStringList m_questions;
};
