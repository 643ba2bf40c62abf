#include "cli/clidialogs.h"

#include "core/filename.h"
#include "core/messages.h"

namespace {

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

void CliDialogs::answer(const QString &format, Answer answer, bool quiet)
{
    m_answers.append({format, answer, quiet});
}

QString CliDialogs::printable(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!result.endsWith(QLatin1Char('\n')))
        result += QLatin1Char('\n');
    return result;
}

bool CliDialogs::matchesFormat(const QString &format, const QString &text)
{
    // The literal parts between the placeholders %1 to %9, each of which
    // stands for any text; matched as a wildcard pattern (no regular
    // expression: compiling one costs more than the rest of a question).
    QStringList parts{QString()};
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) == u'%' && i + 1 < format.size() && format.at(i + 1) >= u'1' && format.at(i + 1) <= u'9') {
            parts.append(QString());
            ++i;
        } else {
            parts.last().append(format.at(i));
        }
    }
    if (parts.size() == 1)
        return text == format;
    const QString &first = parts.first();
    const QString &last = parts.last();
    if (text.size() < first.size() + last.size() || !text.startsWith(first) || !text.endsWith(last))
        return false;
    qsizetype from = first.size();
    const qsizetype end = text.size() - last.size();
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const qsizetype found = text.indexOf(parts.at(i), from);
        if (found < 0 || found + parts.at(i).size() > end)
            return false;
        from = found + parts.at(i).size();
    }
    return true;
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
    m_problems.append(text);
    printErr(text);
}

void CliDialogs::error(const QString &text)
{
    ++m_errors;
    m_problems.append(text);
    printErr(text);
}

UserDialogs::Answer CliDialogs::ask(const QString &text, Answer safeAnswer)
{
    m_questions.append(text);
    for (const Prepared &prepared : std::as_const(m_answers)) {
        if (matchesFormat(prepared.format, text)) {
            if (!prepared.quiet)
                printErr(text + QLatin1Char('\n') + Msg::CliQuestionAnswered.arg(answerName(prepared.answer)));
            return prepared.answer;
        }
    }
    printErr(text + QLatin1Char('\n') + Msg::CliQuestionAnswered.arg(answerName(safeAnswer)));
    return safeAnswer;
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

std::optional<QString> CliDialogs::openFileName(const FileRequest &request)
{
    return m_openFile ? m_openFile(request) : std::nullopt;
}

std::optional<QString> CliDialogs::saveFileName(const FileRequest &request)
{
    return m_saveFile ? m_saveFile(request) : std::nullopt;
}

std::optional<QString> CliDialogs::askPassword(const QString &, const QString &)
{
    return m_password ? m_password() : std::nullopt;
}
