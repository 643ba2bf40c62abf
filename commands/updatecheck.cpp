#include "commands/updatecheck.h"

#include "core/dmmain.h"
#include "core/messages.h"
#include "core/publisheraddresses.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "kep/xmlkepfile.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

constexpr int VersionFields = 7;
constexpr int DaysToNextCheck = 7;
constexpr int MaxPort = 65535;

// Field i of a dotted text: between the i-th and the (i+1)-th dot.
QStringView versionField(QStringView text, int index)
{
    qsizetype start = 0;
    for (int dot = 0; dot < index; ++dot) {
        const qsizetype next = text.indexOf(u'.', start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const qsizetype end = text.indexOf(u'.', start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// An optional sign and decimal digits that fit an int; anything else is 0.
qint64 fieldValue(QStringView field)
{
    qsizetype i = 0;
    const bool negative = !field.isEmpty() && field[0] == u'-';
    if (!field.isEmpty() && (field[0] == u'-' || field[0] == u'+'))
        ++i;
    if (i == field.size())
        return 0;
    qint64 value = 0;
    for (; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return value;
}

} // namespace

int CompareVersions(const QString &a, const QString &b)
{
    for (int i = 0; i < VersionFields; ++i) {
        const QStringView fieldA = versionField(a, i);
        const QStringView fieldB = versionField(b, i);
        if (fieldA.isEmpty() && fieldB.isEmpty())
            return 0;
        // Two ints may differ by more than an int holds.
        const qint64 difference = fieldValue(fieldA) - fieldValue(fieldB);
        if (difference != 0)
            return int(std::clamp<qint64>(difference, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return 0;
}

namespace UpdateCheck {

PublishedVersion ParsePublishedDocument(const QByteArray &bytes)
{
    // The bytes as they came: none of the repairs of opening a file.
    TXMLKEPFile document;
    document.XMLDocument() = XmlDocument::parseBytes(bytes);
    return {document.GetProgramVersion(), document.GetPrimaryDownloadURL()};
}

std::optional<QString> UpdateAddress(const QString &host)
{
    // A DNS name or IPv4 address, or an IPv6 address in brackets; then an
    // optional port.
    static const QRegularExpression form(QStringLiteral(
        R"(^(?:\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?)(?::([0-9]{1,5}))?$)"));
    const QRegularExpressionMatch match = form.match(host);
    if (!match.hasMatch())
        return std::nullopt;
    if (match.hasCaptured(1)) {
        const int port = match.captured(1).toInt();
        if (port < 1 || port > MaxPort)
            return std::nullopt;
    }
    const QString address = QStringLiteral("http://") + host + DocumentPath;
    if (!QUrl(address, QUrl::StrictMode).isValid())
        return std::nullopt;
    return address;
}

bool IsDownloadAddress(const QString &url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !address.host().isEmpty();
}

std::optional<QByteArray> FetchPublishedDocument(const QString &address)
{
    // A server that sends a byte now and then would keep a read time-out
    // from ever ending: the whole document comes within that time or not at all.
    TdmMain::FetchSettings limits = dmMain->Fetching();
    limits.totalTimeoutMs = limits.readTimeoutMs;
    return dmMain->FetchURL(address, limits);
}

int DayNumber(const QDate &date)
{
    return int(QDate(1899, 12, 30).daysTo(date));
}

bool RunUpdateCheck(bool manual, const Fetch &fetch)
{
    const QString host = PublisherAddress::updateHost(settings());
    if (host.isEmpty()) {
        if (manual)
            userDialogs().information(Msg::UpdateNoServer.arg(dmMain->SettingsFileName()));
        return false;
    }
    const std::optional<QString> address = UpdateAddress(host);
    if (!address) {
        userDialogs().error(Msg::UpdateBadHost.arg(host, dmMain->SettingsFileName()));
        return false;
    }

    // FetchURL has shown what went wrong.
    const std::optional<QByteArray> bytes = fetch ? fetch(*address) : FetchPublishedDocument(*address);
    if (!bytes)
        return false;

    PublishedVersion published;
    try {
        published = ParsePublishedDocument(*bytes);
    } catch (const std::exception &) {
        return false; // not the document we publish: nothing to tell the user
    }

    const QString own = dmMain->VersionString(VersionKey::FileVersion);
    if (CompareVersions(published.version, own) > 0) {
        if (userDialogs().askYesNo(Msg::UpdateAvailable.arg(own, published.version)) == UserDialogs::Answer::Yes
            && IsDownloadAddress(published.downloadURL))
            dmMain->ShellOpen(published.downloadURL.trimmed());
    } else if (manual) {
        userDialogs().information(Msg::UpdateUpToDate);
    }
    return true;
}

bool AutomaticCheckDue(const TVantrelIniFile &settings, const QDate &today)
{
    return settings.ReadBoolSetting(Setting::AutoUpdate) && !PublisherAddress::updateHost(settings).isEmpty()
        && settings.ReadIntegerSetting(Setting::AutoUpdateNextDate) <= DayNumber(today);
}

void RunAutomaticUpdateCheck(const QDate &today, const Fetch &fetch)
{
    if (AutomaticCheckDue(settings(), today) && RunUpdateCheck(false, fetch))
        settings().WriteIntegerSetting(Setting::AutoUpdateNextDate, DayNumber(today) + DaysToNextCheck);
}

} // namespace UpdateCheck
