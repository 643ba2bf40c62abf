/*
 * Carries one program's build options between its settings section and BuildOptions, with the
 * password kept either in the password store or enciphered in the settings. Read and Write depend
 * on one precedence: a non-empty settings value wins, and the store is asked only when there is
 * none. Write therefore has to empty the settings value whenever the store takes the password.
 * Both report through PasswordKeeping, which starts out as Keyring and is changed only for the
 * other cases.
 */
#include "signing/buildoptions.h"

#include "core/inifile.h"
#include "core/passwordstore.h"
#include "signing/buildpasswordcipher.h"
#include "signing/signingservice.h"

namespace BuildOptionsStore {

namespace {
const QString DefaultsSection = QStringLiteral("Defaults");

// An empty password enciphers to an empty string, so this call also serves to empty the setting.
void writePassword(TIniFile &settings, const QString &programName, const QString &password)
{
    settings.WriteString(programName, PasswordKey, EncipherBuildPassword(password, StorageKey(settings)));
}
// The token keys are newer than the settings files of most programs: an
// empty one is left out (or removed), so a PFX-only section stays as it was.
void writeOptional(TIniFile &settings, const QString &programName, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        settings.WriteString(programName, key, value);
    else if (settings.ValueExists(programName, key))
        settings.DeleteKey(programName, key);
}
} // namespace

QString digestOf(bool sha256)
{
    // Unchecked gives the empty digest, the key's default, and not "sha1".
    return sha256 ? QStringLiteral("sha256") : QString();
}

bool signsWithSha256(const QString &digest)
{
    // The comparison is exact: "sha1", "SHA256" and the empty digest all leave the box unchecked.
    return digest == QLatin1String("sha256");
}

QString StorageKey(const TIniFile &settings)
{
    // A password can only be read back with the key it was written with, so a changed setting
    // garbles the values enciphered before.
    return settings.ReadString(DefaultsSection, StorageKeyKey, DefaultBuildPasswordKey);
}

BuildOptions Read(const TIniFile &settings, PasswordStore &passwords, const QString &programName,
                  PasswordKeeping *keeping)
{
    BuildOptions options;
    options.kepFile = settings.ReadString(programName, KepFileKey);
    options.pfxFile = settings.ReadString(programName, PfxFileKey);
    options.keyUri = settings.ReadString(programName, KeyUriKey);
    options.chainFile = settings.ReadString(programName, ChainFileKey);
    options.digest = settings.ReadString(programName, DigestKey);

    PasswordKeeping kept;
    const QString stored = settings.ReadString(programName, PasswordKey);
    if (!stored.isEmpty()) {
        options.password = DecipherBuildPassword(stored, StorageKey(settings));
        // The "?" is enciphered like a password, so it can be recognised only after deciphering.
        kept.place = SigningService::asksForPassword(options.password) ? PasswordPlace::Nowhere
                                                                         : PasswordPlace::SettingsFile;
    } else {
        const PasswordStore::Result found = passwords.read(programName);
        if (found.status == PasswordStore::Status::Done)
            options.password = found.password;
        // SettingsFile is reported although the setting is empty: it is where Write puts a
        // password when the store does not answer.
        if (!found.reachable()) {
            kept.place = PasswordPlace::SettingsFile;
            kept.unreachable = found.detail;
        }
    }
    if (keeping)
        *keeping = kept;
    return options;
}

PasswordKeeping Write(TIniFile &settings, PasswordStore &passwords, const QString &programName,
                      const BuildOptions &options)
{
    settings.WriteString(programName, KepFileKey, options.kepFile);
    settings.WriteString(programName, PfxFileKey, options.pfxFile);
    writeOptional(settings, programName, KeyUriKey, options.keyUri);
    writeOptional(settings, programName, ChainFileKey, options.chainFile);
    writeOptional(settings, programName, DigestKey, options.digest);

    PasswordKeeping kept;
    const QString &password = options.password;
    if (password.isEmpty() || SigningService::asksForPassword(password)) {
        // Nothing secret to keep: the settings say it, the store forgets.
        writePassword(settings, programName, password);
        // Read turns to the store when the setting is empty, so a password left there would come
        // back after the user cleared it.
        const PasswordStore::Result forgotten = passwords.forget(programName);
        // With "?" the settings value decides, so a store out of reach is not reported; for an
        // empty password it is, since an old entry may remain.
        if (!password.isEmpty())
            kept.place = PasswordPlace::Nowhere;
        else if (!forgotten.reachable())
            kept = {PasswordPlace::SettingsFile, forgotten.detail};
        return kept;
    }
    // Into the store first, so that a failure in between loses nothing.
    const PasswordStore::Result stored = passwords.store(programName, password);
    if (stored.reachable()) {
        // A settings value left here would hide the password just stored from Read.
        writePassword(settings, programName, QString());
    } else {
        // This value takes precedence in Read over an older password the store may still hold.
        writePassword(settings, programName, password);
        kept = {PasswordPlace::SettingsFile, stored.detail};
    }
    return kept;
}

} // namespace BuildOptionsStore
