#include "signing/buildoptions.h"

#include "documents/inifile.h"
#include "signing/buildpasswordcipher.h"

namespace BuildOptionsStore {

namespace {
const QString DefaultsSection = QStringLiteral("Defaults");
}

QString StorageKey(const TIniFile &settings)
{
    return settings.ReadString(DefaultsSection, StorageKeyKey, DefaultBuildPasswordKey);
}

BuildOptions Read(const TIniFile &settings, const QString &programName)
{
    BuildOptions options;
    options.kepFile = settings.ReadString(programName, KepFileKey);
    options.pfxFile = settings.ReadString(programName, PfxFileKey);
    options.password = DecipherBuildPassword(settings.ReadString(programName, PasswordKey),
                                             StorageKey(settings));
    return options;
}

void Write(TIniFile &settings, const QString &programName, const BuildOptions &options)
{
    settings.WriteString(programName, KepFileKey, options.kepFile);
    settings.WriteString(programName, PfxFileKey, options.pfxFile);
    settings.WriteString(programName, PasswordKey,
                         EncipherBuildPassword(options.password, StorageKey(settings)));
}

} // namespace BuildOptionsStore
