#pragma once

#include <QString>

class TVantrelIniFile;

/// The publisher's addresses that the editor opens (its KEP pages, the
/// support newsgroup) or fetches (the update server), kept as settings of
/// section "Defaults" beside the twenty indexed ones, with defaults of ours.
namespace PublisherAddress {

enum Kind { KEPHome, Extensions, Newsgroup, KEPSites };

/// The settings key of an address ("KEPInfoURL", ...).
QString key(Kind kind);
/// The address used while the settings hold none.
QString defaultValue(Kind kind);
/// The address as the settings hold it, else its default.
QString read(const TVantrelIniFile &settings, Kind kind);

/// The update server: a host, optionally with ":port". Empty by default,
/// which turns the update check off.
inline const QString UpdateHostKey = QStringLiteral("UpdateHost");
QString updateHost(const TVantrelIniFile &settings);

} // namespace PublisherAddress
