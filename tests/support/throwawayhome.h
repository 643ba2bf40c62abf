#pragma once

#include "isolatedhome.h"

/// The start of the picture tools and benchmarks that run the editor: the
/// offscreen platform unless another one is set, and HOME, the XDG folders
/// and the session bus in a throw-away folder, so the user's own settings,
/// documents, extension pages and keyring are never read or written.
/// Construct it before the application object.
class ThrowAwayHome
{
public:
    ThrowAwayHome()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QString path() const { return m_home.path(); }
    QString filePath(const QString &name) const { return m_home.filePath(name); }

private:
    IsolatedHome m_home;
};
