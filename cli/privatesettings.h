// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

/// The settings file of one vantrel-cli run: a private copy of the user's
/// file (or of --settings FILE) in a temporary folder only the user can
/// enter. The commands read and write the copy, so what they remember and
/// what an option overrides for the run never reaches the original.
class PrivateSettings
{
public:
    /// source: --settings FILE, or empty for the user's own settings file
    /// (which need not exist). Raises CliError (exit status 2) when a given
    /// file is missing or unreadable, or no private copy can be made.
    explicit PrivateSettings(const QString &source);

    /// The copy; it does not exist when there was nothing to copy.
    const QString &fileName() const { return m_fileName; }

private:
    QTemporaryDir m_folder;
    QString m_fileName;
};
