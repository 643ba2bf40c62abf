#pragma once

#include <QString>

class PasswordStore;
class TIniFile;

/// The Build Options of one program as the page "&Build Options" holds
/// them. The password is the field's plain text: one that trims to "?"
/// means ask at build time. A key URI signs with a key on a token instead
/// of the PFX file; its PIN is asked at build time (or kept in the keyring
/// when the user asked for it), never kept in the settings.
struct BuildOptions
{
    QString kepFile;
    QString pfxFile;
    QString password;
    QString keyUri;    // empty: sign with the PFX file
    QString chainFile; // PEM certificates added after the signer's; empty: none
    QString digest;    // "sha1", "sha256"; empty: the key's default

    bool operator==(const BuildOptions &) const = default;
};

/// Where the build password of a program is kept.
enum class PasswordPlace {
    Keyring,      // the password store (the desktop's keyring)
    SettingsFile, // enciphered in the settings file: the keyring did not answer, or it is not moved yet
    Nowhere,      // "?": asked for at build time
};

/// What reading or writing the build options came to for the password.
struct PasswordKeeping
{
    PasswordPlace place = PasswordPlace::Keyring;
    QString unreachable; // set when the keyring could not be reached: why
};

/// Where the build options live: the program's own settings section (named
/// by Program_Name) holds the files, the password store the password. The
/// settings key of the password holds the enciphered "?" that asks at build
/// time, a password saved while no keyring answered, or one from an older
/// settings file that the next save moves into the keyring.
namespace BuildOptionsStore {

inline const QString KepFileKey = QStringLiteral("_BuildKEPFile");
inline const QString PfxFileKey = QStringLiteral("_BuildPFXFile");
inline const QString PasswordKey = QStringLiteral("_BuildPFXPwd");
inline const QString KeyUriKey = QStringLiteral("_BuildKeyURI");
inline const QString ChainFileKey = QStringLiteral("_BuildChainFile");
inline const QString DigestKey = QStringLiteral("_BuildDigest");

/// The page shows the digest as one check box, "sign RSA keys with SHA-256":
/// the digest it stands for, and whether a digest checks it.
QString digestOf(bool sha256);
bool signsWithSha256(const QString &digest);

/// The setting that holds the storage key of the passwords, in "Defaults".
inline const QString StorageKeyKey = QStringLiteral("BuildPasswordKey");

/// The storage key: the setting when present, else DefaultBuildPasswordKey.
QString StorageKey(const TIniFile &settings);

/// The options of programName; a missing key counts as empty. A non-empty
/// settings value is the password (deciphered); it is the newer one when
/// the keyring holds another. Else the password store is read.
BuildOptions Read(const TIniFile &settings, PasswordStore &passwords, const QString &programName,
                  PasswordKeeping *keeping = nullptr);

/// Writes the files to programName's section and keeps the password: in the
/// password store, the settings value emptied; "?" enciphered in the
/// settings as ever, with nothing in the store; when the store cannot be
/// reached, enciphered in the settings. Raises VantrelError when the
/// settings file refuses it.
PasswordKeeping Write(TIniFile &settings, PasswordStore &passwords, const QString &programName,
                      const BuildOptions &options);

} // namespace BuildOptionsStore
