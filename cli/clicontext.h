#pragma once

#include "cli/clidialogs.h"
#include "cli/privatesettings.h"
#include "cli/readonlypasswordstore.h"

#include <QString>

#include <memory>

class TdmMain;
class TVantrelIniFile;

/// What the window commands of vantrel-cli run in: the private copy of the
/// settings file (held in memory), the application context on it, the dialogs answered from
/// the command line and a password store that keeps nothing (installed for
/// the libraries while it lives; build reads the keyring through its own).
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
    /// The settings of the run (the private copy).
    TVantrelIniFile &settings();

private:
    CliDialogs m_dialogs;
    UserDialogs *m_previousDialogs = nullptr;
    ReadOnlyPasswordStore m_noPasswords;
    InstalledPasswordStore m_installedPasswords{m_noPasswords};
    std::unique_ptr<TdmMain> m_context;
};
