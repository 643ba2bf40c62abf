#pragma once

#include <QString>

#include <memory>

class TVantrelIniFile;

/// The settings of one vantrel-cli run: the user's settings file (or
/// --settings FILE) read once into a copy held in memory. The commands read
/// and write the copy, so what they remember and what an option overrides
/// for the run never reaches a file, and it costs no write at all.
class PrivateSettings
{
public:
    /// source: --settings FILE, or empty for the user's own settings file
    /// (which need not exist). Raises CliError (exit status 2) when a given
    /// file is missing or unreadable.
    explicit PrivateSettings(const QString &source);
    ~PrivateSettings();

    PrivateSettings(const PrivateSettings &) = delete;
    PrivateSettings &operator=(const PrivateSettings &) = delete;

    /// The copy, once: the application context takes it over.
    std::unique_ptr<TVantrelIniFile> take();

private:
    std::unique_ptr<TVantrelIniFile> m_settings;
};
