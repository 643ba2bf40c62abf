// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clidialogs.h"

#include "core/filename.h"
#include "core/messages.h"

namespace {

// Flushes after each text, so that output and error messages sent to the same place keep their
// order.
void write(std::FILE *stream, const QString &text)
{
    // File names go out as the bytes they came in as.
    const QByteArray bytes = FileName::toNative(text);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CliDialogs::CliDialogs(std::FILE *out, std::FILE *err)
    : m_out(out), m_err(err)
{
}

QString CliDialogs::printable(const QString &text)
{
    QString result = text;
    // The pairs must go first: replacing single CRs before them would turn each CR LF into two
    // line breaks. "a\r\nb\rc" becomes "a\nb\nc\n", and an empty text becomes one line break.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!result.endsWith(QLatin1Char('\n')))
        result += QLatin1Char('\n');
    return result;
}

void CliDialogs::printOut(const QString &text) const
{
    write(m_out, printable(text));
}

void CliDialogs::printErr(const QString &text) const
{
    write(m_err, printable(text));
}

void CliDialogs::information(const QString &text)
{
    printOut(text);
}

void CliDialogs::warning(const QString &text)
{
    printErr(text);
}

void CliDialogs::error(const QString &text)
{
    // Commands compare this count before and after a step to tell whether it failed, so it only
    // grows. Warnings do not add to it.
    ++m_errors;
    printErr(text);
}

// Never waits for input: the safe answer is printed with the question and returned at once.
UserDialogs::Answer CliDialogs::ask(const QString &text, Answer safeAnswer)
{
    answeredInAdvance(text, safeAnswer);
    return safeAnswer;
}

void CliDialogs::answeredInAdvance(const QString &text, Answer answer)
{
    // Goes to standard error, which keeps questions out of the results a script reads from
    // standard output.
    printErr(text + QLatin1Char('\n') + Msg::CliQuestionAnswered.arg(answerName(answer)));
}

QString CliDialogs::answerName(Answer answer)
{
    switch (answer) {
    case Answer::Yes:
        return Msg::CliAnswerYes;
    case Answer::No:
        return Msg::CliAnswerNo;
    case Answer::Cancel:
        return Msg::CliAnswerCancel;
    case Answer::Ok:
        return Msg::CliAnswerOk;
    case Answer::Ignore:
        return Msg::CliAnswerIgnore;
    }
    // Reached only by a value outside the cases above.
    return QString();
}

UserDialogs::Answer CliDialogs::askYesNoCancel(const QString &text)
{
    return ask(text, Answer::Cancel);
}

UserDialogs::Answer CliDialogs::askYesNo(const QString &text)
{
    return ask(text, Answer::No);
}

UserDialogs::Answer CliDialogs::askOkIgnore(const QString &text)
{
    // OK is the answer that stops (it shows the report instead of going on).
    return ask(text, Answer::Ok);
}

UserDialogs::Answer CliDialogs::askOkCancel(const QString &text)
{
    // Cancel declines the repair a question offers.
    return ask(text, Answer::Cancel);
}

std::optional<QString> CliDialogs::openFileName(const FileRequest &)
{
    return std::nullopt;
}

std::optional<QString> CliDialogs::saveFileName(const FileRequest &)
{
    return std::nullopt;
}

std::optional<QString> CliDialogs::askPassword(const QString &, const QString &)
{
    return std::nullopt;
}
