// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>
#include <functional>

/// Exit statuses of vantrel-cli.
namespace ExitStatus {
inline constexpr int Success = 0;
/// The operation itself failed: errors found, an invalid signature, a refused save.
inline constexpr int Failed = 1;
/// Bad usage or input: an unknown option, a missing or unreadable file.
inline constexpr int BadUsage = 2;
} // namespace ExitStatus

/// Ends a vantrel-cli run with an exit status and, when the message is not
/// empty, one line on standard error.
class CliError : public std::exception
{
public:
    CliError(int status, QString message)
        : m_status(status), m_message(std::move(message))
    {
    }

    int status() const noexcept { return m_status; }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return "vantrel-cli error"; }

private:
    int m_status;
    QString m_message;
};

/// Bad usage or input (exit status 2).
inline CliError usageError(const QString &message)
{
    return CliError(ExitStatus::BadUsage, message);
}

/// Runs the body of a vantrel-cli run and turns what it raises into the
/// exit status and the line on standard error.
int runGuarded(const std::function<int()> &body);
