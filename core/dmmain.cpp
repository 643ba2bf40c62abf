// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dmmain.h"

#include "core/curlapi.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

#include <array>
#include <stdexcept>

// Both constructors set this as their last step, so a constructor that throws leaves it null and
// another context can still be made.
TdmMain *dmMain = nullptr;

namespace {

// The order must match VersionKey, whose values are one higher than the positions here:
// FileVersion is 3 and reads element 2.
constexpr std::array<const char *, 11> versionStrings = {
    "Vantrel Project",                                    // CompanyName
    "Vantrel, the editor of KEP product description files", // FileDescription
    "3.1.1.50",                                           // FileVersion
    "vantrel",                                            // InternalName
    "Copyright \u00a9 2026 Vantrel Project - Free software under the GNU GPL, version 3 or later", // LegalCopyright
    "Vantrel is a trademark of the Vantrel Project",      // LegalTradeMarks
    "vantrel",                                            // OriginalFileName
    "Vantrel",                                            // ProductName
    "3.1.1.50",                                           // ProductVersion
    "https://vantrel.example.org/",                       // HomePage
    "3.11",                                               // KEPVersion
};

const QString settingsFileName = QStringLiteral("vantrel.ini");
const QString helpFileName = QStringLiteral("vantrel.html");
const QString ownSubfolder = QStringLiteral("Vantrel/");

// What FetchURL sends, as the update server and extension pages expect it.
const char *const userAgent = "Mozilla/3.0 (compatible; Indy Library)";
const char *const acceptHeader = "Accept: text/html, */*";
const char *const allowedProtocols = "http,https";
// Nothing the editor fetches comes near this; it keeps a rogue server from
// filling the memory.
constexpr qsizetype maxBodyBytes = 64 * 1024 * 1024;

TdmMain::ShellOpenHook &shellOpenHook()
{
    static TdmMain::ShellOpenHook hook;
    return hook;
}

// An empty folder would come out as "/", the root, so callers test for empty first and choose a
// fallback.
QString withSlash(const QString &folder)
{
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The root "/" keeps its slash; the size test stops the loop from cutting it to an empty string.
QString withoutSlash(const QString &folder)
{
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// applicationDirPath() needs an application object. Before one exists the folder is taken from the
// link Linux keeps to the running executable, and from the current folder if that link cannot be
// read.
QString runningExeFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QString() : withoutSlash(home);
}

// An XDG folder variable: "$HOME" at its start stands for the home folder
// (the form of user-dirs.dirs); a relative path is not valid.
QString xdgFolder(const char *variable)
{
    QString value = qEnvironmentVariable(variable);
    // "$HOME" is five characters, so with HOME=/home/u the value "$HOME/Docs" becomes
    // "/home/u/Docs". Without a home folder the text stays as it is, fails the absolute path test
    // below and yields an empty result.
    if (value.startsWith(QLatin1String("$HOME")) && !homeFolder().isEmpty())
        value = homeFolder() + value.mid(5);
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return QString();
    return withoutSlash(value);
}

// Creates the folder with its parents; a new last level is private to the
// user. A folder that exists is no error; one that cannot be made is left for
// the first write there to report.
void makeFolder(const QString &folder, bool privateFolder)
{
    QDir dir;
    if (dir.exists(folder))
        return;
    // The slash has to go first: absolutePath() of "/a/b/" is "/a/b" itself, so mkpath would
    // create the last level with default permissions and the private mkdir after it would fail.
    const QString path = withoutSlash(folder);
    dir.mkpath(QFileInfo(path).absolutePath());
    const bool made = privateFolder
        ? dir.mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        : dir.mkdir(path);
    // mkdir also fails when another process has made the folder since the first test, so only a
    // folder that is still absent is reported.
    if (!made && !dir.exists(path))
        qWarning("Cannot create the folder %s", qPrintable(path));
}

// What the libcurl callbacks collect during one fetch. get() makes a new one each time and passes
// its address as the callbacks' user pointer, so it must outlive easyPerform.
struct Transfer
{
    QByteArray body;
    bool tooLarge = false;
    QString reason; // reason phrase of the last status line
};

// Returning a count other than the one offered makes libcurl abort with a general write error;
// tooLarge records the real cause for get(). A body of exactly maxBodyBytes still passes, one byte
// more does not.
size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + qsizetype(bytes) > maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, qsizetype(bytes));
    return bytes;
}

// A non-zero result makes libcurl abort the transfer. The flag is atomic because another thread
// may set it while the transfer runs.
int checkCancel(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *cancel = static_cast<const std::atomic<bool> *>(user);
    return cancel->load() ? 1 : 0;
}

// libcurl calls this once per header line and needs the full byte count back, or it aborts the
// transfer.
size_t readHeader(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
    // Each response of a redirect chain starts with its status line:
    // "HTTP/1.1 404 Not Found" (HTTP/2 has no reason phrase).
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.split(' ');
        // The offset skips version, code and two spaces: for "HTTP/1.1 404 Not Found" it is 8 + 3
        // + 2 = 13, leaving "Not Found". A line without a phrase clears the one from an earlier
        // redirect.
        transfer->reason = parts.size() > 2
            ? QString::fromLatin1(line.mid(parts.at(0).size() + parts.at(1).size() + 2)).trimmed()
            : QString();
    }
    return bytes;
}

} // namespace

/// The one HTTP client of the context; its handle keeps connections for reuse.
/// libcurl is loaded at the first fetch, not before.
struct TdmMain::HttpClient
{
    HttpClient() = default;
    ~HttpClient()
    {
        // A handle is created only after api is set, so a non-null handle implies a usable api.
        if (handle)
            api->easyCleanup(handle);
    }
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    QByteArray get(const QString &url, const FetchSettings &settings);

    const CurlApi *api = nullptr;
    CURL *handle = nullptr;
};

// Runs one blocking GET and returns the body, or throws VantrelError with the URL and the reason.
// The handle is reused and reconfigured by each call, so one client must not serve two threads at
// once; FetchDetached makes its own for that reason.
QByteArray TdmMain::HttpClient::get(const QString &url, const FetchSettings &settings)
{
    const auto fail = [&url](const QString &why) { return VantrelError(Msg::FetchFailed.arg(url, why)); };

    // Checked before libcurl is loaded, so a refused address does not need the library at all.
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw fail(Msg::FetchSchemeRefused);
    if (!api) {
        QString why;
        api = curlApi(why);
        if (!api)
            throw fail(why);
    }
    const CurlApi &curl = *api;
    if (!handle)
        handle = curl.easyInit();
    if (!handle)
        throw fail(QString::fromLatin1(curl.easyStrerror(CURLE_FAILED_INIT)));

    // Drops the options of the previous fetch, among them its time limit, its cancel flag and
    // pointers to a Transfer that no longer exists. Open connections survive the reset.
    curl.easyReset(handle);
    Transfer transfer;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    // Kept at 1 or more because libcurl takes a connect timeout of 0 as its own long default. The
    // stall time is rounded up: 1500 ms gives (1500 + 999) / 1000 = 2 seconds.
    const long timeoutMs = std::max(1, settings.readTimeoutMs);
    // libcurl measures a stalled transfer in whole seconds.
    const long stallSeconds = std::max(1L, (timeoutMs + 999) / 1000);

    curl.easySetopt(handle, CURLOPT_URL, address.constData());
    // A libcurl too old to restrict the protocols would follow a redirect
    // anywhere: refuse to fetch with it rather than lose the limit.
    for (const CURLoption option : {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR}) {
        const CURLcode set = curl.easySetopt(handle, option, allowedProtocols);
        if (set != CURLE_OK)
            throw fail(QString::fromLatin1(curl.easyStrerror(set)));
    }
    // Built only after the protocol checks, which can throw, so that the list does not leak.
    // libcurl does not copy it; it must stay alive until the transfer has ended.
    curl_slist *headers = curl.slistAppend(nullptr, acceptHeader);
    // easySetopt is variadic and reads numeric options as long, hence the L suffixes and the long
    // casts.
    curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // libcurl reads -1 as no limit, so a negative setting is raised to 0, which refuses every
    // redirect.
    curl.easySetopt(handle, CURLOPT_MAXREDIRS, long(std::max(0, settings.maxRedirects)));
    curl.easySetopt(handle, CURLOPT_USERAGENT, userAgent);
    curl.easySetopt(handle, CURLOPT_HTTPHEADER, headers);
    curl.easySetopt(handle, CURLOPT_PROXY, "");
    // "*" matches every host, so proxies named in the environment are not used.
    curl.easySetopt(handle, CURLOPT_NOPROXY, "*");
    // Keeps libcurl from using signals for its timeouts, which does not work in a program with
    // several threads.
    curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Together these two end a transfer that stays below one byte per second for stallSeconds.
    curl.easySetopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easySetopt(handle, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    if (settings.totalTimeoutMs > 0)
        curl.easySetopt(handle, CURLOPT_TIMEOUT_MS, long(settings.totalTimeoutMs));
    // libcurl calls the progress callback only when NOPROGRESS is 0. The caller's flag must stay
    // alive until get() returns.
    if (settings.cancel) {
        curl.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl.easySetopt(handle, CURLOPT_XFERINFODATA, settings.cancel);
        curl.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    curl.easySetopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
    curl.easySetopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl.easySetopt(handle, CURLOPT_HEADERFUNCTION, readHeader);
    curl.easySetopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl.easySetopt(handle, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl.easyPerform(handle);
    long status = 0;
    curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // The handle outlives this call, so it must let go of the header list and the local error
    // buffer before both disappear.
    curl.easySetopt(handle, CURLOPT_HTTPHEADER, nullptr);
    curl.easySetopt(handle, CURLOPT_ERRORBUFFER, nullptr);
    curl.slistFreeAll(headers);

    // Tested before result, which holds only the write error that writeBody provoked.
    if (transfer.tooLarge)
        throw fail(Msg::FetchTooLarge.arg(maxBodyBytes));
    if (result != CURLE_OK) {
        // The buffer has the more specific text but may stay empty, in which case the general text
        // for the code is used.
        const QString why = errorText[0] ? QString::fromUtf8(errorText).trimmed()
                                         : QString::fromLatin1(curl.easyStrerror(result));
        throw fail(why);
    }
    // libcurl counts an HTTP error status as a successful transfer, so it has to be tested
    // separately; the error page in body is dropped.
    if (status >= 400) {
        throw fail(transfer.reason.isEmpty() ? Msg::FetchStatusOnly.arg(status)
                                             : QStringLiteral("%1 %2").arg(status).arg(transfer.reason));
    }
    return transfer.body;
}

TdmMain::TdmMain(const QString &settingsFileName, const QString &exeFolder)
{
    // Must come first: it refuses a second context and sets m_settingsFolder, which the default
    // file name needs. A given name is made absolute so that a later change of the current folder
    // does not affect it.
    setUpFolders(exeFolder);
    const QString settingsFile = settingsFileName.isEmpty()
        ? m_settingsFolder + ::settingsFileName
        : QFileInfo(settingsFileName).absoluteFilePath();
    m_settings = std::make_unique<TVantrelIniFile>(settingsFile);
    dmMain = this;
}

// Takes ownership of settings, which must not be null because Settings() and SettingsFileName()
// dereference it unchecked.
TdmMain::TdmMain(std::unique_ptr<TVantrelIniFile> settings, const QString &exeFolder)
{
    setUpFolders(exeFolder);
    m_settings = std::move(settings);
    dmMain = this;
}

void TdmMain::setUpFolders(const QString &exeFolder)
{
    // Tested before any folder is created, so a refused second context leaves nothing on disk.
    if (dmMain)
        throw std::logic_error("the application context exists already");

    m_exeFolder = withSlash(QFileInfo(exeFolder.isEmpty() ? runningExeFolder() : exeFolder).absoluteFilePath());

    const QString documents = SpecialFolder(SpecialFolderKind::Documents);
    // "/home/u/Documents" gives "/home/u/Documents/Vantrel/". Without a documents folder the
    // program folder is used directly, with no subfolder added.
    m_dataFolder = documents.isEmpty() ? m_exeFolder : withSlash(documents) + ownSubfolder;
    makeFolder(m_dataFolder, false);

    const QString settingsBase = SpecialFolder(SpecialFolderKind::ApplicationData);
    m_settingsFolder = settingsBase.isEmpty() ? m_exeFolder : withSlash(settingsBase) + ownSubfolder;
    makeFolder(m_settingsFolder, true);

    m_helpFile = m_exeFolder + helpFileName;
    m_http = std::make_unique<HttpClient>();
}

TdmMain::~TdmMain()
{
    // The members are destroyed after this body, so dmMain is already null while the settings and
    // the HTTP client go away.
    if (dmMain == this)
        dmMain = nullptr;
}

QString TdmMain::VersionString(int index) const
{
    return BuiltInVersionString(index);
}

QString TdmMain::BuiltInVersionString(int index)
{
    if (index < 1 || index > int(versionStrings.size()))
        return QString();
    return QString::fromUtf8(versionStrings[std::size_t(index - 1)]);
}

// The fallback order differs by kind: for documents Qt's location comes before the home folder,
// for configuration the home folder comes first and Qt's location last.
QString TdmMain::SpecialFolder(SpecialFolderKind kind)
{
    if (kind == SpecialFolderKind::Documents) {
        QString folder = xdgFolder("XDG_DOCUMENTS_DIR");
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() && !homeFolder().isEmpty())
            folder = homeFolder() + QStringLiteral("/Documents");
        return folder.isEmpty() ? QString() : withoutSlash(folder);
    }
    QString folder = xdgFolder("XDG_CONFIG_HOME");
    if (folder.isEmpty() && !homeFolder().isEmpty())
        folder = homeFolder() + QStringLiteral("/.config");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString() : withoutSlash(folder);
}

// Follows the same rule as setUpFolders and must change with it, but creates nothing and needs no
// context.
QString TdmMain::DefaultSettingsFolder()
{
    const QString base = SpecialFolder(SpecialFolderKind::ApplicationData);
    return base.isEmpty() ? withSlash(runningExeFolder()) : withSlash(base) + ownSubfolder;
}

QString TdmMain::DefaultSettingsFileName()
{
    return DefaultSettingsFolder() + ::settingsFileName;
}

QByteArray TdmMain::FetchDetached(const QString &url, const FetchSettings &settings)
{
    // Its destructor closes the handle on return and also when get() throws.
    HttpClient client;
    return client.get(url, settings);
}

QByteArray TdmMain::FetchURLOrRaise(const QString &url) const
{
    return m_http->get(url, m_fetchSettings);
}

QByteArray TdmMain::FetchURLOrRaise(const QString &url, const FetchSettings &settings) const
{
    return m_http->get(url, settings);
}

std::optional<QByteArray> TdmMain::FetchURL(const QString &url) const
{
    return FetchURL(url, m_fetchSettings);
}

std::optional<QByteArray> TdmMain::FetchURL(const QString &url, const FetchSettings &settings) const
{
    try {
        return FetchURLOrRaise(url, settings);
    } catch (const VantrelError &error) {
        // Showing the message can itself fail; that is logged with both texts, and the caller
        // still just gets no value.
        try {
            userDialogs().error(error.message());
        } catch (const std::exception &shown) {
            qWarning("%s (%s)", error.what(), shown.what());
        }
    }
    return std::nullopt;
}

QUrl TdmMain::ShellUrl(const QString &target)
{
    if (target.isEmpty())
        return QUrl();
    // An existing file or anything that looks like a path is a file; the
    // rest (with or without a scheme) is a web address.
    return QUrl::fromUserInput(target, QDir::currentPath());
}

// The hook receives the target exactly as given, not the URL made from it. Once a hook is
// installed xdg-open is not tried, even if the hook throws.
void TdmMain::ShellOpen(const QString &target) const
{
    if (target.trimmed().isEmpty())
        return;
    const ShellOpenHook &hook = shellOpenHook();
    if (hook) {
        try {
            hook(target);
        } catch (...) {
            // the desktop's failures are not the user's problem here
        }
        return;
    }
    const QUrl url = ShellUrl(target);
    if (!url.isValid())
        return;
    // One argument, never through a shell.
    QProcess::startDetached(QStringLiteral("xdg-open"),
                            {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

// Keeping the returned hook and passing it back later restores the earlier state.
TdmMain::ShellOpenHook TdmMain::SetShellOpenHook(ShellOpenHook hook)
{
    ShellOpenHook previous = std::move(shellOpenHook());
    shellOpenHook() = std::move(hook);
    return previous;
}
