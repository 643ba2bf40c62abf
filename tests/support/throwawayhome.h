// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>

/// The start of the picture tools and benchmarks that run the editor: the
/// offscreen platform unless another one is set, and HOME and the XDG folders
/// in a throw-away folder, so the user's own settings, documents and extension
/// pages are never read or written. Construct it before the application object.
class ThrowAwayHome
{
public:
    ThrowAwayHome()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", path().toUtf8());
        qputenv("XDG_CONFIG_HOME", filePath(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_DATA_HOME", filePath(QStringLiteral(".local/share")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", filePath(QStringLiteral("Documents")).toUtf8());
    }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
