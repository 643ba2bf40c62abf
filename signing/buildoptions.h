#pragma once

#include <QString>

class TIniFile;

/// The Build Options of one program as the page "&Build Options" holds
/// them. The password is the field's plain text: one that trims to "?"
/// means ask at build time.
struct BuildOptions
{
    QString kepFile;
    QString pfxFile;
    QString password;

    bool operator==(const BuildOptions &) const = default;
};

/// Where the build options live in the settings file: the program's own
/// section (named by Program_Name), the password enciphered.
namespace BuildOptionsStore {

inline const QString KepFileKey = QStringLiteral("_BuildKEPFile");
inline const QString PfxFileKey = QStringLiteral("_BuildPFXFile");
inline const QString PasswordKey = QStringLiteral("_BuildPFXPwd");

/// The setting that holds the storage key of the passwords, in "Defaults".
inline const QString StorageKeyKey = QStringLiteral("BuildPasswordKey");

/// The storage key: the setting when present, else DefaultBuildPasswordKey.
QString StorageKey(const TIniFile &settings);

/// The options of programName; a missing key counts as empty.
BuildOptions Read(const TIniFile &settings, const QString &programName);

/// Writes the three keys to programName's section (an empty password as an
/// empty value). Raises VantrelError when the settings file refuses it.
void Write(TIniFile &settings, const QString &programName, const BuildOptions &options);

} // namespace BuildOptionsStore
