#include "core/publisheraddresses.h"

#include "core/vantrelinifile.h"

#include <array>

namespace PublisherAddress {

namespace {

struct Row
{
    const char *key;
    const char *defaultValue;
};

// Indexed by Kind. The defaults lie under a reserved example domain: a
// packager or the user sets the real ones.
constexpr std::array<Row, 4> rows = {{
    {"KEPInfoURL", "https://kep.example.org/?referrer=Vantrel"},
    {"ExtensionsURL", "https://kep.example.org/spec/xtensions_spec.php?referrer=Vantrel"},
    {"NewsgroupURL", "news://news.example.org/kep.support"},
    {"KEPSitesURL", "https://kep.example.org/sites/?referrer=Vantrel"},
}};

} // namespace

QString key(Kind kind)
{
    return QString::fromLatin1(rows.at(std::size_t(kind)).key);
}

QString defaultValue(Kind kind)
{
    return QString::fromLatin1(rows.at(std::size_t(kind)).defaultValue);
}

QString read(const TVantrelIniFile &settings, Kind kind)
{
    return settings.ReadString(TVantrelIniFile::DefaultsSection, key(kind), defaultValue(kind)).trimmed();
}

QString updateHost(const TVantrelIniFile &settings)
{
    return settings.ReadString(TVantrelIniFile::DefaultsSection, UpdateHostKey, QString()).trimmed();
}

} // namespace PublisherAddress
