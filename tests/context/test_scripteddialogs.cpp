// The scripted dialog fake must fail a test on every dialog it was not told of.
#include "scripteddialogs.h"

#include "core/vantrelerror.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using Answer = UserDialogs::Answer;

TEST(ScriptedDialogsTest, AnswersInOrderAndRecordsWhatWasShown)
{
    ScriptedDialogs dialogs;
    // A plain string matches as a part of the shown text: "replace it?" is enough for the longer
    // question asked below. exactly() demands the whole text. The calls chain, and their order is
    // the order in which the dialogs must come.
    dialogs.expectYesNoCancel("replace it?", Answer::No)
        .expectSaveFile("Save", QStringLiteral("/tmp/out.kep"))
        .expectPassword(ScriptedDialogs::exactly(QStringLiteral("Password:")), QStringLiteral("s3cret"))
        .expectInformation("written")
        .expectOpenFile("Open", std::nullopt)
        .expectOkIgnore("error(s)", Answer::Ignore);

    // Constructing the fake is enough to install it, so code that calls userDialogs() reaches it
    // without being handed it.
    EXPECT_EQ(&userDialogs(), &dialogs);
    EXPECT_EQ(userDialogs().askYesNoCancel(QStringLiteral("a.cml already exists. Do you want to replace it?")), Answer::No);
    UserDialogs::FileRequest request;
    request.title = QStringLiteral("Save KEP file");
    request.proposedName = QStringLiteral("out.kep");
    EXPECT_EQ(userDialogs().saveFileName(request), std::optional<QString>(QStringLiteral("/tmp/out.kep")));
    EXPECT_EQ(userDialogs().askPassword(QStringLiteral("Sign"), QStringLiteral("Password:")),
              std::optional<QString>(QStringLiteral("s3cret")));
    userDialogs().information(QStringLiteral("/tmp/out.kep written."));
    EXPECT_EQ(userDialogs().openFileName({QStringLiteral("Open company"), {}, {}, {}, {}}), std::nullopt);
    EXPECT_EQ(userDialogs().askOkIgnore(QStringLiteral("3 error(s) found in KEP data.")), Answer::Ignore);

    // Each dialog shown used up one expectation, so none is left for the destructor to report.
    EXPECT_EQ(dialogs.pendingCount(), 0);
    // Only the information text counts as a message; the five questions and file dialogs appear in
    // shown() alone.
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("/tmp/out.kep written.")});
    // Must be an ASSERT, since at(1) below needs the entry to exist. Index 1 is the save dialog,
    // the second one shown.
    ASSERT_EQ(dialogs.shown().size(), 6);
    EXPECT_EQ(dialogs.shown().at(1).request.proposedName, QStringLiteral("out.kep"));
}

TEST(ScriptedDialogsTest, RestoresThePreviousDialogs)
{
    // Fakes nest like scopes: the inner one takes over while it lives, and its destructor puts the
    // outer one back.
    ScriptedDialogs outer;
    {
        ScriptedDialogs inner;
        EXPECT_EQ(&userDialogs(), &inner);
    }
    EXPECT_EQ(&userDialogs(), &outer);
}

// EXPECT_NONFATAL_FAILURE demands exactly one failure containing the given text. Each block owns
// its fake, so failures raised by the destructor count too, and a mismatched expectation must not
// be reported a second time as one that never came.
TEST(ScriptedDialogsTest, FailsOnWhatWasNotScripted)
{
    // An unexpected message fails but lets the code go on.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            userDialogs().warning(QStringLiteral("surprise"));
        },
        "unexpected warning \"surprise\"");

    // An unexpected question fails and stops the code under test.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            EXPECT_THROW(userDialogs().askYesNo(QStringLiteral("Sure?")), VantrelError);
        },
        "unexpected Yes/No question");

    // Another kind, another text or another order.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.expectError("blank");
            userDialogs().warning(QStringLiteral("blank"));
        },
        "expected error \"blank\", shown warning");
    // "Save?" is part of "Save? Really?", so a plain string would have matched; exactly() makes it
    // a mismatch, and the question throws.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.expectYesNo(ScriptedDialogs::exactly(QStringLiteral("Save?")), Answer::Yes);
            EXPECT_THROW(userDialogs().askYesNo(QStringLiteral("Save? Really?")), VantrelError);
        },
        "expected Yes/No question \"Save?\"");

    // A dialog that never came fails when the fake goes.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.expectInformation("done");
        },
        "expected dialog never came: information \"done\"");
}

TEST(ScriptedDialogsTest, ToleratedMessagesStillFulfilExpectations)
{
    ScriptedDialogs dialogs;
    dialogs.setTolerateMessages(true);
    // "first" arrives while "second" is still expected. It must pass without using up that
    // expectation, which the error then fulfils; "third" comes with nothing left in the script.
    dialogs.expectError("second");
    userDialogs().information(QStringLiteral("first"));
    userDialogs().error(QStringLiteral("second"));
    userDialogs().warning(QStringLiteral("third"));
    EXPECT_EQ(dialogs.pendingCount(), 0);
    // Tolerated messages are recorded as well as expected ones.
    EXPECT_EQ(dialogs.messages().size(), 3);
    // Tolerance covers messages only: a question needs an answer that nobody scripted, so it still
    // fails and throws.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs strictAboutQuestions;
            strictAboutQuestions.setTolerateMessages(true);
            EXPECT_THROW(userDialogs().askYesNoCancel(QStringLiteral("?")), VantrelError);
        },
        "unexpected");
}

} // namespace
