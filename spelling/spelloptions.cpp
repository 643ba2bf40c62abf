/*
 * Stores one user's spell-check settings in an INI file and works out where that user's files lie.
 * The login name, reduced to a plain file name, is both the section in the configuration file and
 * the stem of the other two file names. The options and the dialog's position share that section,
 * so saving the options has to carry the position over. Each read or write makes its own TIniFile,
 * and nothing is cached between calls.
 */
#include "spelling/spelloptions.h"

#include "core/inifile.h"

#include <pwd.h>
#include <unistd.h>

namespace {

struct BoolKey
{
    const char *key;
    bool SpellOptions::*member;
};

// Reading and writing both walk this table, so a switch added here is loaded and saved without
// further code. One left out is not saved and comes back as its default.
const BoolKey BoolKeys[] = {
    {"CheckCapitals", &SpellOptions::checkCapitals},
    {"CheckDigits", &SpellOptions::checkDigits},
    {"MainDictionaryOnly", &SpellOptions::mainDictionaryOnly},
    {"RepeatedWords", &SpellOptions::repeatedWords},
    {"SpellAsYouType", &SpellOptions::spellAsYouType},
    {"CorrectAsYouType", &SpellOptions::correctAsYouType},
    {"IgnoreAddresses", &SpellOptions::ignoreAddresses},
    {"Abbreviations", &SpellOptions::abbreviations},
};

const QString MainDictionaryKey = QStringLiteral("MainDictionary");
const QString DialogLeftKey = QStringLiteral("DialogLeft");
const QString DialogTopKey = QStringLiteral("DialogTop");

} // namespace

SpellUserFiles::SpellUserFiles(const QString &folder, const QString &loginName)
    : m_folder(folder.endsWith(u'/') ? folder : folder + u'/')
    , m_login(safeFileName(loginName))
{
}

QString SpellUserFiles::configFile() const
{
    return m_folder + QStringLiteral("Spell.cfg");
}

QString SpellUserFiles::userDictionaryFile() const
{
    return m_folder + m_login + QStringLiteral(".adu");
}

QString SpellUserFiles::correctionsFile() const
{
    return m_folder + m_login + QStringLiteral("_sp.adl");
}

SpellOptions SpellUserFiles::readOptions() const
{
    const TIniFile file(configFile());
    SpellOptions options;
    for (const BoolKey &entry : BoolKeys)
        options.*entry.member = file.ReadBool(m_login, QLatin1String(entry.key), options.*entry.member);
    // A blank entry counts as absent, so the default dictionary name stays.
    const QString dictionary = file.ReadString(m_login, MainDictionaryKey).trimmed();
    if (!dictionary.isEmpty())
        options.mainDictionary = dictionary;
    return options;
}

void SpellUserFiles::writeOptions(const SpellOptions &options) const
{
    TIniFile file(configFile());
    QList<QPair<QString, QString>> entries;
    for (const BoolKey &entry : BoolKeys)
        entries.append({QLatin1String(entry.key), options.*entry.member ? QStringLiteral("1") : QStringLiteral("0")});
    entries.append({MainDictionaryKey, options.mainDictionary});
    // The dialog's place is kept with the options.
    for (const QString &key : {DialogLeftKey, DialogTopKey})
        if (file.ValueExists(m_login, key))
            entries.append({key, file.ReadString(m_login, key)});
    file.ReplaceSection(m_login, entries);
}

std::optional<QPoint> SpellUserFiles::readDialogPosition() const
{
    const TIniFile file(configFile());
    // Both coordinates must be stored; one alone gives no position.
    if (!file.ValueExists(m_login, DialogLeftKey) || !file.ValueExists(m_login, DialogTopKey))
        return std::nullopt;
    return QPoint(file.ReadInteger(m_login, DialogLeftKey, 0), file.ReadInteger(m_login, DialogTopKey, 0));
}

void SpellUserFiles::writeDialogPosition(const QPoint &position) const
{
    TIniFile file(configFile());
    file.WriteInteger(m_login, DialogLeftKey, position.x());
    file.WriteInteger(m_login, DialogTopKey, position.y());
}

// An empty login gives "user" and ".." gives "user__", while ".a" passes unchanged because not all
// of it is dots.
QString SpellUserFiles::safeFileName(const QString &loginName)
{
    QString name;
    for (const QChar c : loginName) {
        // The ranges are ASCII on purpose of the result: an accented letter is replaced too, so
        // "café" gives "caf_".
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'.' || c == u'_' || c == u'-';
        name += plain ? c : u'_';
    }
    // A name made of dots alone would name a folder.
    if (name.isEmpty() || name.count(u'.') == name.size())
        name = QStringLiteral("user") + name.replace(u'.', u'_');
    return name;
}

QString SpellUserFiles::currentLoginName()
{
    // The password database is asked first, by effective user id; the environment counts only when
    // that gives no name.
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    for (const char *variable : {"LOGNAME", "USER"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("user");
}
