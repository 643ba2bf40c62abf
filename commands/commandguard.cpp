#include "commands/commandguard.h"

#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"

#include <QtDebug>

#include <exception>

namespace {

// The box itself must not throw out of the guard: with no dialogs installed
// the text goes to the log instead.
void show(const QString &text)
{
    try {
        userDialogs().error(text);
    } catch (const std::exception &e) {
        qCritical("%s (%s)", qPrintable(text), e.what());
    } catch (...) {
        qCritical("%s", qPrintable(text));
    }
}

} // namespace

bool CommandGuard::run(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const SilentAbort &) {
        // The user was asked and declined; there is nothing to tell.
    } catch (const VantrelError &e) {
        show(e.message());
    } catch (const std::exception &e) {
        show(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        show(Msg::CommandUnknownError);
    }
    return false;
}
