#pragma once

#include "core/userdialogs.h"

#include <QString>

#include <cstdio>
#include <optional>

/// The user of vantrel-cli: the dialogs of the editor's commands answered
/// from the command line. Information goes to standard output, warnings and
/// errors to standard error, each with the editor's text. The command line
/// gives the commands its answers as arguments; a question asked all the
/// same gets its safe answer (Cancel, No, OK). Either way the question is
/// printed with the answer taken. File dialogs and the password prompt are
/// cancelled: names and passwords go to the commands as arguments too.
class CliDialogs : public UserDialogs
{
public:
    /// out and err: where the messages go (stdout and stderr in the program).
    explicit CliDialogs(std::FILE *out = stdout, std::FILE *err = stderr);

    /// Error boxes shown so far (a command that showed one has failed).
    int errorCount() const { return m_errors; }

    /// The text as printed: line breaks of every kind (CR LF, CR, LF) as one
    /// LF each, and one LF at the end.
    static QString printable(const QString &text);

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
    /// Prints the question with the answer the command line gave.
    void answeredInAdvance(const QString &text, Answer answer) override;

    /// Writes a text to standard output or error as printable() makes it.
    void printOut(const QString &text) const;
    void printErr(const QString &text) const;

private:
    Answer ask(const QString &text, Answer safeAnswer);
    static QString answerName(Answer answer);

    std::FILE *m_out;
    std::FILE *m_err;
    int m_errors = 0;
};
