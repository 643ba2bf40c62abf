// The command guard turns every error of a command into one error box.
#include "scripteddialogs.h"

#include "app/busycursor.h"
#include "commands/commandguard.h"
#include "core/messages.h"
#include "core/vantrelerror.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(CommandGuardTest, AnErrorEndsTheCommandWithItsTextInAnErrorBox)
{
    // One row for each way an error can arrive: the program's own type, a standard exception, and
    // a thrown int. The int carries no text, so the guard has to fall back on a fixed message.
    const struct
    {
        const char *name;
        std::function<void()> command;
        QString shown;
    } cases[] = {
        {"VantrelError", [] { throw VantrelError(QStringLiteral("TXMLFile.SaveToFile: FileName may not be blank.")); },
         QStringLiteral("TXMLFile.SaveToFile: FileName may not be blank.")},
        {"std::exception", [] { throw std::runtime_error("disk on fire"); }, QStringLiteral("disk on fire")},
        {"anything else", [] { throw 42; }, Msg::CommandUnknownError},
    };
    for (const auto &c : cases) {
        // Made anew for each row, so an expectation left over from one case cannot satisfy the
        // next.
        ScriptedDialogs dialogs;
        dialogs.expectError(ScriptedDialogs::exactly(c.shown));
        // Stays false only if the exception really cut the command short at the throw.
        bool after = false;
        EXPECT_FALSE(CommandGuard::run([&] {
            c.command();
            after = true;
        })) << c.name;
        EXPECT_FALSE(after);
    }
}

TEST(CommandGuardTest, ACommandThatSucceedsShowsNothing)
{
    ScriptedDialogs dialogs;
    int runs = 0;
    // The counter is read right after run returns, so the command must have run once and within
    // the call.
    EXPECT_TRUE(CommandGuard::run([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST(CommandGuardTest, ASilentAbortEndsTheCommandWithoutABox)
{
    ScriptedDialogs dialogs; // fails the test on any box
    // Returns false like an error does, so the caller still learns that the command did not
    // finish.
    EXPECT_FALSE(CommandGuard::run([] { throw SilentAbort(); }));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(CommandGuardTest, WrappedCommandOnASignalKeepsTheEventLoopAlive)
{
    ScriptedDialogs dialogs;
    dialogs.expectError(ScriptedDialogs::exactly(QStringLiteral("refused")));
    QAction action;
    // Qt does not support exceptions that leave a slot, so wrap has to catch them inside the
    // callable that connect stores.
    QObject::connect(&action, &QAction::triggered, &action,
                     CommandGuard::wrap([] { throw VantrelError(QStringLiteral("refused")); }));
    // trigger() runs the connected callable before it returns, so an escaping exception would
    // surface right here.
    EXPECT_NO_THROW(action.trigger());
}

TEST(CommandGuardTest, WithoutDialogsTheErrorDoesNotEscape)
{
    // The dialogs are a global setting; the old pointer is kept and put back at the end so that
    // later tests find it again.
    UserDialogs *previous = setUserDialogs(nullptr);
    EXPECT_TRUE(!CommandGuard::run([] { throw VantrelError(QStringLiteral("nobody to tell")); }));
    setUserDialogs(previous);
}

TEST(BusyCursorTest, CursorComesBackOnEveryPath)
{
    // The checks below compare against an empty cursor stack, so a cursor left behind by another
    // test must stop this one.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        try {
            // Qt stacks override cursors. Unwinding destroys the inner guard before the catch, and
            // that may take off only its own entry.
            BusyCursor inner;
            throw VantrelError(QStringLiteral("x"));
        } catch (const VantrelError &) {
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the outer guard still holds";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
