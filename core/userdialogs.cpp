/*
 * Keeps the process-wide pointer through which library code reaches the front end's dialogs, and
 * the default behaviour of two optional calls. Before setUserDialogs() installs an object, the
 * pointer names a fallback that throws.
 */
#include "core/userdialogs.h"

#include "core/messages.h"
#include "core/vantrelerror.h"

namespace {

// Until a front end installs its dialogs, a question cannot be answered: fail
// loudly instead of picking an answer for the user.
class NoDialogs final : public UserDialogs
{
public:
    void information(const QString &) override { fail(); }
    void warning(const QString &) override { fail(); }
    void error(const QString &) override { fail(); }
    Answer askYesNoCancel(const QString &) override { fail(); }
    Answer askYesNo(const QString &) override { fail(); }
    Answer askOkIgnore(const QString &) override { fail(); }
    Answer askOkCancel(const QString &) override { fail(); }
    std::optional<QString> openFileName(const FileRequest &) override { fail(); }
    std::optional<QString> saveFileName(const FileRequest &) override { fail(); }
    std::optional<QString> askPassword(const QString &, const QString &) override { fail(); }

private:
    // Being noreturn, it lets the overrides that should return an answer end here without a return
    // statement.
    [[noreturn]] static void fail()
    {
        throw VantrelError(QStringLiteral("No dialogs are installed to ask the user."));
    }
};

NoDialogs g_noDialogs;
UserDialogs *g_dialogs = &g_noDialogs;

} // namespace

void UserDialogs::answeredInAdvance(const QString &, Answer)
{
}

std::optional<UserDialogs::PinAnswer> UserDialogs::askPin(const QString &token)
{
    const std::optional<QString> typed = askPassword(Msg::SignPinCaption, Msg::SignPinPrompt.arg(token));
    // Only a missing value counts as cancelled; an empty PIN that was confirmed is passed on as
    // typed.
    if (!typed)
        return std::nullopt;
    return PinAnswer{*typed, false};
}

UserDialogs &userDialogs()
{
    return *g_dialogs;
}

UserDialogs *setUserDialogs(UserDialogs *dialogs)
{
    // Null stands for the fallback in both directions, so handing the returned pointer back
    // restores the earlier state.
    UserDialogs *previous = g_dialogs == &g_noDialogs ? nullptr : g_dialogs;
    g_dialogs = dialogs ? dialogs : &g_noDialogs;
    return previous;
}
