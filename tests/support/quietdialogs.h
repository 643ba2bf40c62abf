/*
 * Stands in for the user where nobody is there to click: messages and questions go to stderr with
 * their kind, and each question returns a fixed answer at once.
 */
#pragma once

#include "core/userdialogs.h"

#include <cstdio>

/// Answers every question with its safe answer and prints the messages, so
/// that no message box stands in front of a picture.
class QuietDialogs : public UserDialogs
{
public:
    void information(const QString &text) override { say("information", text); }
    void warning(const QString &text) override { say("warning", text); }
    void error(const QString &text) override { say("error", text); }
    // The comma operator prints first and then yields the answer as the return value.
    Answer askYesNoCancel(const QString &text) override { return say("question", text), Answer::Cancel; }
    Answer askYesNo(const QString &text) override { return say("question", text), Answer::No; }
    Answer askOkIgnore(const QString &text) override { return say("question", text), Answer::Ignore; }
    Answer askOkCancel(const QString &text) override { return say("question", text), Answer::Cancel; }
    // File and password requests come back as nothing chosen, and unlike the questions they print
    // nothing.
    std::optional<QString> openFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> askPassword(const QString &, const QString &) override { return std::nullopt; }

private:
    static void say(const char *kind, const QString &text)
    {
        // The text is an argument and not the format, so percent signs in it print as they are.
        std::fprintf(stderr, "(%s) %s\n", kind, qPrintable(text));
    }
};
