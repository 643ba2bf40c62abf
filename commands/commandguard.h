// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <utility>

/// The frame every command handler runs in. Qt lets no exception cross its
/// event loop, so an error raised by a command (VantrelError or any
/// std::exception) ends the command here: its text is shown in an error box
/// through userDialogs() and the window goes on. A SilentAbort ends the
/// command without a box.
class CommandGuard
{
public:
    /// Runs the command; true when it ran to its end, false when it raised.
    static bool run(const std::function<void()> &command);

    /// The command wrapped for a signal connection:
    /// connect(action, &QAction::triggered, this, CommandGuard::wrap([this] { save(); }));
    template <typename F>
    static std::function<void()> wrap(F command)
    {
        return [command = std::move(command)]() { run(command); };
    }
};
