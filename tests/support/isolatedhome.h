#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <optional>

/// Points HOME, every XDG folder and the session bus at a fresh temporary
/// folder and puts the previous values back afterwards, so a test, run by
/// hand or by ctest, never reads or writes the real user's files, extension
/// pages or keyring. A bus that with_session_bus.sh made for the test
/// (VANTREL_TEST_BUS) is kept.
class IsolatedHome
{
public:
    IsolatedHome()
    {
        set("HOME", path());
        set("XDG_CONFIG_HOME", path() + QStringLiteral("/.config"));
        set("XDG_DATA_HOME", path() + QStringLiteral("/.local/share"));
        set("XDG_STATE_HOME", path() + QStringLiteral("/.local/state"));
        set("XDG_CACHE_HOME", path() + QStringLiteral("/.cache"));
        set("XDG_DOCUMENTS_DIR", path() + QStringLiteral("/Documents"));
        QDir(path()).mkdir(QStringLiteral("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        set("XDG_RUNTIME_DIR", path() + QStringLiteral("/run"));
        if (qEnvironmentVariableIsEmpty("VANTREL_TEST_BUS"))
            set("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + path() + QStringLiteral("/no-session-bus"));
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
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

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
