/*
 * Turns a settings file into an in-memory settings object that one caller can take. A path given
 * by the user goes through CliFiles::inputFile, while the default path may name no file; the bytes
 * then stay empty.
 */
#include "cli/privatesettings.h"

#include "cli/clierror.h"
#include "cli/clifiles.h"
#include "core/dmmain.h"
#include "core/inputlimits.h"
#include "core/messages.h"

#include <QFile>
#include <QFileInfo>

PrivateSettings::PrivateSettings(const QString &source)
{
    const QString original = source.isEmpty() ? TdmMain::DefaultSettingsFileName() : CliFiles::inputFile(source);
    QByteArray bytes;
    // A missing file is the user's first start: every setting has its default.
    if (QFile::exists(original)) {
        QString error;
        if (!InputLimits::readFile(original, &bytes, &error))
            throw usageError(Msg::CliCannotRead.arg(original, error));
    }
    m_settings = std::make_unique<TVantrelIniFile>(QFileInfo(original).absoluteFilePath(), bytes);
}

PrivateSettings::~PrivateSettings() = default;

std::unique_ptr<TVantrelIniFile> PrivateSettings::take()
{
    // Leaves m_settings null, so a second call returns null.
    return std::move(m_settings);
}
