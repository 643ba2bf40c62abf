// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <optional>

/// Points HOME and the XDG folders at a fresh temporary folder for one test
/// and puts the previous values back afterwards, so a test run by hand never
/// touches the real user's files.
class IsolatedHome
{
public:
    IsolatedHome()
    {
        set("HOME", path());
        set("XDG_CONFIG_HOME", path() + QStringLiteral("/.config"));
        set("XDG_DOCUMENTS_DIR", path() + QStringLiteral("/Documents"));
    }
    ~IsolatedHome()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    IsolatedHome(const IsolatedHome &) = delete;
    IsolatedHome &operator=(const IsolatedHome &) = delete;

    QString path() const { return m_dir.path(); }

    /// Sets (or with nothing, unsets) a variable until the end of the test.
    void set(const char *name, const std::optional<QString> &value)
    {
        std::optional<QByteArray> previous;
        if (qEnvironmentVariableIsSet(name))
            previous = qgetenv(name);
        m_saved.append({QByteArray(name), previous});
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_saved;
};
