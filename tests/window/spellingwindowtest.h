// SPDX-License-Identifier: GPL-3.0-or-later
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
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved.append({name, qgetenv(name)});
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("share")));
        const QString dictionaries = path("share/Vantrel/dictionaries");
        QDir().mkpath(dictionaries);
        for (const char *name : {"en_US.aff", "en_US.dic", "fr_FR.aff", "fr_FR.dic"})
            QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/tests/spelling/data/dictionaries/") + name,
                        dictionaries + u'/' + name);
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        for (const auto &[name, value] : saved)
            qputenv(name, value);
    }

private:
    QList<std::pair<const char *, QByteArray>> saved;
};
