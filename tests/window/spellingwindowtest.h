#pragma once

#include "windowfixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <utility>

/// A window whose spelling files live in the test's folder: the settings and
/// data folders point there for the test, with the small fixture dictionaries
/// (en_US, fr_FR) as the user's own.
class SpellingWindowTest : public WindowTest
{
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        home.set("XDG_CONFIG_HOME", path("config"));
        home.set("XDG_DATA_HOME", path("share"));
        const QString dictionaries = path("share/Vantrel/dictionaries");
        QDir().mkpath(dictionaries);
        for (const char *name : {"en_US.aff", "en_US.dic", "fr_FR.aff", "fr_FR.dic"})
            QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/tests/spelling/data/dictionaries/") + name,
                        dictionaries + u'/' + name);
    }
};
