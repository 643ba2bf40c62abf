#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class TVantrelIniFile;

/// Compares two dotted versions field by field, at most seven fields: a
/// field that is empty or not a decimal integer counts as 0, and the first
/// pair that differs decides. Above 0 when a is newer, 0 when both are
/// equal, below 0 when b is newer.
int CompareVersions(const QString &a, const QString &b);

/// The update check: the publisher's KEP file describing the editor,
/// fetched from the update server, read and compared with the own version.
/// No widget is involved; the user is asked through userDialogs().
namespace UpdateCheck {

/// The path of the published document on the update server.
inline const QString DocumentPath = QStringLiteral("/kepinfo/vantrel.xml");

/// What the published document says.
struct PublishedVersion
{
    QString version;     // Program_Info/Program_Version
    QString downloadURL; // Web_Info/Download_URLs/Primary_Download_URL
};

/// Parses the fetched bytes as the published KEP document (the encoding
/// from the bytes, no external entities, no network) and reads its two
/// texts; a missing element gives an empty text. Raises VantrelError when
/// the bytes are not well-formed XML or a path cannot be read.
PublishedVersion ParsePublishedDocument(const QByteArray &bytes);

/// "http://" + host + DocumentPath; nothing when host is not a host name
/// or address, optionally with ":port" (a scheme, a path, a user or blanks
/// in it make it none).
std::optional<QString> UpdateAddress(const QString &host);

/// True for an http or https address with a host: the only download
/// addresses the check hands to the desktop.
bool IsDownloadAddress(const QString &url);

/// FetchURL of the update address, also ended when the whole transfer
/// takes longer than the read time-out.
std::optional<QByteArray> FetchPublishedDocument(const QString &address);

/// Whole days since 30 December 1899, the form of AutoUpdateNextDate.
int DayNumber(const QDate &date);

/// Fetches a URL; nothing after a failure it has reported itself.
using Fetch = std::function<std::optional<QByteArray>(const QString &url)>;

/// One check. manual: the command (says so when the version is current or
/// no server is set); otherwise silent unless there is news or a failure
/// to report. True when the published document was fetched, read and
/// compared, whatever the user answered. fetch defaults to dmMain's FetchURL.
bool RunUpdateCheck(bool manual, const Fetch &fetch = {});

/// True when the start-up check is due on today: AutoUpdate is on, an
/// update server is set and AutoUpdateNextDate is not after today.
bool AutomaticCheckDue(const TVantrelIniFile &settings, const QDate &today);

/// The start-up check: when due, a silent RunUpdateCheck, and after a
/// completed one the next date a week from today.
void RunAutomaticUpdateCheck(const QDate &today, const Fetch &fetch = {});

} // namespace UpdateCheck
