// The questions of a command on the command line: answered in advance by
// the command's arguments, or else with their safe answer; either way the
// question is printed with the answer taken, on standard error.
#include "cli/clidialogs.h"

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace {

using Answer = UserDialogs::Answer;

/// What the dialogs wrote to standard error.
QByteArray errorText(const std::function<void(CliDialogs &)> &use)
{
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    CliDialogs dialogs(out, err);
    use(dialogs);
    QByteArray text;
    std::rewind(err);
    char buffer[256];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, err)) > 0;)
        text.append(buffer, qsizetype(read));
    std::fclose(out);
    std::fclose(err);
    return text;
}

} // namespace

TEST(CliDialogsQuestions, EachIsPrintedWithTheAnswerTaken)
{
    const struct
    {
        const char *name;
        std::function<Answer(CliDialogs &)> ask;
        Answer answer;
        const char *printed;
    } cases[] = {
        {"given in advance", [](CliDialogs &d) { d.answeredInAdvance("Go on?", Answer::Ignore); return Answer::Ignore; },
         Answer::Ignore, "Go on?\n(answered Ignore)\n"},
        {"yes, no or cancel", [](CliDialogs &d) { return d.askYesNoCancel("Save?"); }, Answer::Cancel,
         "Save?\n(answered Cancel)\n"},
        {"yes or no", [](CliDialogs &d) { return d.askYesNo("Replace?\r\nReally?"); }, Answer::No,
         "Replace?\nReally?\n(answered No)\n"},
        {"OK or ignore", [](CliDialogs &d) { return d.askOkIgnore("Errors."); }, Answer::Ok, "Errors.\n(answered OK)\n"},
        {"OK or cancel", [](CliDialogs &d) { return d.askOkCancel("Repair?"); }, Answer::Cancel,
         "Repair?\n(answered Cancel)\n"},
    };
    for (const auto &c : cases) {
        Answer answer{};
        EXPECT_EQ(errorText([&](CliDialogs &dialogs) { answer = c.ask(dialogs); }), QByteArray(c.printed)) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}
