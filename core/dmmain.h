// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vantrelinifile.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

/// Index of a version string (1 to 11).
namespace VersionKey {
enum Index : int {
    CompanyName = 1,
    FileDescription = 2,
    FileVersion = 3,
    InternalName = 4,
    LegalCopyright = 5,
    LegalTradeMarks = 6,
    OriginalFileName = 7,
    ProductName = 8,
    ProductVersion = 9,
    HomePage = 10,
    KEPVersion = 11,
};
} // namespace VersionKey

/// The application context: the folders the editor works in, its version
/// strings, the settings file, fetching a URL and opening a file or URL on
/// the desktop. The front end creates exactly one; everything else reaches
/// it through `dmMain`.
class TdmMain
{
public:
    enum class SpecialFolderKind { Documents, ApplicationData };

    /// Request settings of FetchURL; the defaults are the editor's own.
    struct FetchSettings
    {
        int readTimeoutMs = 10000; // no data for this long ends the transfer
        int maxRedirects = 2;
        int totalTimeoutMs = 0; // when above 0, the whole transfer ends after this long
        const std::atomic<bool> *cancel = nullptr; // when given and set, the transfer ends at once
    };

    /// Opens the desktop's default handler; installed by the GUI front end.
    using ShellOpenHook = std::function<void(const QString &target)>;

    /// settingsFileName: the settings file to use; empty for the user's own
    /// (DefaultSettingsFileName). exeFolder: the program folder; empty for
    /// the folder of the running executable. Creates DataFolder and
    /// SettingsFolder when missing. Raises std::logic_error when another
    /// context exists.
    explicit TdmMain(const QString &settingsFileName = QString(), const QString &exeFolder = QString());
    /// The same on settings of the caller's (a copy held in memory).
    explicit TdmMain(std::unique_ptr<TVantrelIniFile> settings, const QString &exeFolder = QString());
    ~TdmMain();

    TdmMain(const TdmMain &) = delete;
    TdmMain &operator=(const TdmMain &) = delete;

    /// Each ends with "/".
    const QString &ExeFolder() const { return m_exeFolder; }
    const QString &DataFolder() const { return m_dataFolder; }
    const QString &SettingsFolder() const { return m_settingsFolder; }
    const QString &SettingsFileName() const { return m_settings->FileName(); }
    /// The program's help file: the program folder's "vantrel.html".
    const QString &HelpFile() const { return m_helpFile; }

    TVantrelIniFile &Settings() const { return *m_settings; }

    /// Version string 1 to 11 (see VersionKey); outside that range empty.
    QString VersionString(int index) const;
    /// The same without a context (--version answers before one exists).
    static QString BuiltInVersionString(int index);

    /// The user's documents folder ($XDG_DOCUMENTS_DIR, else the platform's
    /// documents location, else ~/Documents) or configuration folder
    /// ($XDG_CONFIG_HOME, else ~/.config), without a trailing separator;
    /// empty when it cannot be told.
    static QString SpecialFolder(SpecialFolderKind kind);
    /// The settings folder and file the editor uses when none is given.
    static QString DefaultSettingsFolder();
    static QString DefaultSettingsFileName();

    /// HTTP GET of an http or https URL (redirects too). Returns the body;
    /// on a status of 400 or more or a transfer error shows "Error
    /// retrieving ..." through userDialogs() and returns nothing. Never raises.
    std::optional<QByteArray> FetchURL(const QString &url) const;
    /// The same with other request settings for this one fetch.
    std::optional<QByteArray> FetchURL(const QString &url, const FetchSettings &settings) const;
    /// The same, raising VantrelError with the text FetchURL would show.
    QByteArray FetchURLOrRaise(const QString &url) const;
    QByteArray FetchURLOrRaise(const QString &url, const FetchSettings &settings) const;
    /// FetchURLOrRaise on a transfer of its own, for a thread other than the
    /// GUI thread: it shares no connection with the context and shows nothing.
    static QByteArray FetchDetached(const QString &url, const FetchSettings &settings);
    const FetchSettings &Fetching() const { return m_fetchSettings; }
    void SetFetching(const FetchSettings &settings) { m_fetchSettings = settings; }

    /// Hands a file name or URL to the desktop; empty does nothing; failures
    /// are ignored. Uses the installed hook, else starts xdg-open.
    void ShellOpen(const QString &target) const;
    /// Installs the hook (empty restores xdg-open); returns the previous one.
    static ShellOpenHook SetShellOpenHook(ShellOpenHook hook);
    /// The URL ShellOpen hands over: a file name (absolute or relative to the
    /// current folder) as a file URL, anything else as a web address.
    static QUrl ShellUrl(const QString &target);

private:
    struct HttpClient;

    void setUpFolders(const QString &exeFolder);

    QString m_exeFolder;
    QString m_dataFolder;
    QString m_settingsFolder;
    QString m_helpFile;
    std::unique_ptr<TVantrelIniFile> m_settings;
    FetchSettings m_fetchSettings;
    std::unique_ptr<HttpClient> m_http;
};

/// The one application context while it exists, else null.
extern TdmMain *dmMain;

/// The settings file of the application context, which must exist.
inline TVantrelIniFile &settings()
{
    return dmMain->Settings();
}
