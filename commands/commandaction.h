#pragma once

#include <QString>

#include <functional>
#include <vector>

/// One command of the window's command table as the class that handles it
/// declares it: the action's name ("actionGenKEP"), what triggering it runs,
/// and, when given, its enabled and checked states, asked whenever the
/// window goes idle. Each command class lists the actions it handles; the
/// window installs the lists, and a test checks that every action of the
/// table has a handler.
struct CommandAction
{
    QString name;
    std::function<void()> run;
    std::function<bool()> enabled = {};
    std::function<bool()> checked = {};
};

using CommandActions = std::vector<CommandAction>;
