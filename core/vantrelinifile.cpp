/*
 * Gives numbered access to the settings of the Defaults section. A table row supplies the key,
 * type and default text for an index, and the typed readers and writers pass that key on to the
 * inherited ini-file calls. They don't compare the row's type with the accessor used, so the
 * caller has to pick the matching one, with SettingType() to ask.
 */
#include "core/vantrelinifile.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

// The default stays text whatever the type; the reader called converts it.
struct Row
{
    const char *key;
    TVantrelIniFile::Type type;
    const char *defaultText;
};

using T = TVantrelIniFile::Type;

// Indexed by Setting::Index - 1.
constexpr std::array<Row, 20> rows = {{
    {"LastCompany", T::String, ""},
    {"LastProgram", T::String, ""},
    {"LastDIZSave", T::String, ""},
    {"LastImported", T::String, ""},
    {"AutoNameInfo", T::String, ""},
    {"EncodeMode", T::Integer, "1"},
    {"EncodeString", T::String, "UTF-8"},
    {"ShowHints", T::Boolean, "True"},
    {"DisplayFont", T::String, "Tahoma"},
    {"DefaultFont", T::Boolean, "True"},
    {"SplashDelay", T::Integer, "3000"},
    {"LastHTMSave", T::String, ""},
    {"AutoGenHTMFile", T::Boolean, "False"},
    {"WriteBOM", T::Boolean, "False"},
    {"AutoUpdate", T::Boolean, "True"},
    {"AutoUpdateNextDate", T::Integer, "0"},
    {"ConfirmVerify", T::Boolean, "True"},
    {"LastTXTFile", T::String, ""},
    {"LastEXEFile", T::String, ""},
    {"LastPFXFile", T::String, ""},
}};

const Row &row(int index)
{
    // Checked before subtracting, since index 0 would wrap to a huge std::size_t. Index 8 passes
    // and yields rows[7], ShowHints.
    if (index < Setting::First || index > Setting::Last)
        throw std::out_of_range("setting index " + std::to_string(index) + " is outside 1..20");
    return rows[std::size_t(index - 1)];
}

} // namespace

TVantrelIniFile::TVantrelIniFile(const QString &fileName)
    : TIniFile(fileName)
{
}

TVantrelIniFile::TVantrelIniFile(const QString &fileName, const QByteArray &contents)
    : TIniFile(fileName, contents)
{
}

QString TVantrelIniFile::SettingKey(int index)
{
    return QString::fromLatin1(row(index).key);
}

TVantrelIniFile::Type TVantrelIniFile::SettingType(int index)
{
    return row(index).type;
}

QString TVantrelIniFile::SettingDefaultText(int index)
{
    return QString::fromLatin1(row(index).defaultText);
}

bool TVantrelIniFile::ReadBoolSetting(int index) const
{
    // Any default other than "True", in whatever case, gives false.
    const bool fallback = SettingDefaultText(index).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return ReadBool(DefaultsSection, SettingKey(index), fallback);
}

int TVantrelIniFile::ReadIntegerSetting(int index) const
{
    // Index 11 falls back to 3000; a default that is no number, such as "Tahoma" at index 9, gives
    // 0.
    return ReadInteger(DefaultsSection, SettingKey(index), SettingDefaultText(index).toInt());
}

QString TVantrelIniFile::ReadStringSetting(int index) const
{
    return ReadString(DefaultsSection, SettingKey(index), SettingDefaultText(index));
}

void TVantrelIniFile::WriteBoolSetting(int index, bool value)
{
    // A bad index throws in SettingKey(), before anything is written; the other two writers rely
    // on the same order.
    WriteBool(DefaultsSection, SettingKey(index), value);
}

void TVantrelIniFile::WriteIntegerSetting(int index, int value)
{
    WriteInteger(DefaultsSection, SettingKey(index), value);
}

void TVantrelIniFile::WriteStringSetting(int index, const QString &value)
{
    WriteString(DefaultsSection, SettingKey(index), value);
}
