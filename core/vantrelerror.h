#pragma once

#include <QString>

#include <exception>

/// The error every library of the editor raises: it carries the message text
/// that the window's command helper shows in a box.
class VantrelError : public std::exception
{
public:
    explicit VantrelError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

/// Ends a command without any message: the user declined something the
/// command needed, and was asked already.
class SilentAbort : public VantrelError
{
public:
    SilentAbort() : VantrelError(QString()) {}
};
