#pragma once

#include "cli/clidialogs.h"
#include "cli/privatesettings.h"

#include <QString>

#include <memory>

class TdmMain;

/// What every vantrel-cli command runs in: the private copy of the settings
/// file, the application context on it and the dialogs answered from the
/// command line (installed for the libraries while the context lives).
class CliContext
{
public:
    /// settingsSource: --settings FILE or empty for the user's file.
    explicit CliContext(const QString &settingsSource);
    ~CliContext();

    CliContext(const CliContext &) = delete;
    CliContext &operator=(const CliContext &) = delete;

    CliDialogs &dialogs() { return m_dialogs; }
    TdmMain &context() { return *m_context; }
    const PrivateSettings &settings() const { return m_settings; }

    /// An input file as an absolute path. Raises CliError (exit status 2)
    /// when it does not exist, is a folder or cannot be read.
    static QString inputFile(const QString &fileName);
    /// An input folder as an absolute path, likewise.
    static QString inputFolder(const QString &folderName);
    /// An output file as an absolute, clean path (relative to the current folder).
    static QString outputFile(const QString &fileName);

private:
    PrivateSettings m_settings;
    CliDialogs m_dialogs;
    UserDialogs *m_previousDialogs = nullptr;
    std::unique_ptr<TdmMain> m_context;
};
