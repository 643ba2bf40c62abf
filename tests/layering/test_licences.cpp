// SPDX-License-Identifier: GPL-3.0-or-later
// Every source names its licence: inkseal's MIT, everything else's
// GPL-3.0-or-later; and both licence texts are there.
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Folders are relative to the source root. A new top-level folder must be added here, or its
// sources go unchecked; a listed folder that does not exist just yields no files.
const QStringList SourceFolders = {
    QStringLiteral("app"),      QStringLiteral("bench"),    QStringLiteral("cli"),      QStringLiteral("commands"),
    QStringLiteral("core"),     QStringLiteral("documents"), QStringLiteral("editor"),  QStringLiteral("fuzz"),
    QStringLiteral("inkseal"),  QStringLiteral("kep"),      QStringLiteral("packaging"), QStringLiteral("signing"),
    QStringLiteral("spelling"), QStringLiteral("tests"),    QStringLiteral("tools"),    QStringLiteral("validation"),
};

/// The licence a source's SPDX line names, or empty.
QString spdxOf(const QString &fileName)
{
    // A file that cannot be opened gives an empty name, which matches neither expected licence, so
    // the caller lists it as wrong.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The tag must stand in the first two lines; further down it counts as absent.
    for (int line = 0; line < 2 && !file.atEnd(); ++line) {
        const QString text = QString::fromUtf8(file.readLine());
        const qsizetype at = text.indexOf(QLatin1String("SPDX-License-Identifier: "));
        if (at >= 0)
            return text.mid(at + 25).remove(QLatin1String("*/")).trimmed();
    }
    return {};
}

} // namespace

TEST(Licences, EverySourceNamesItsLicence)
{
    const QDir root(QStringLiteral(VANTREL_SOURCE_DIR));
    QStringList wrong;
    int sources = 0;
    for (const QString &folder : SourceFolders) {
        QDirIterator files(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.c"), QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            // Relative, so that a checkout lying under some /data/ folder is not skipped whole,
            // and the inkseal/ prefix can be tested.
            const QString file = root.relativeFilePath(files.next());
            if (file.contains(QLatin1String("/data/")) || file.contains(QLatin1String("/corpus/")))
                continue; // test inputs and fuzzing seeds, not sources
            ++sources;
            const QString expected = file.startsWith(QLatin1String("inkseal/")) ? QStringLiteral("MIT")
                                                                                 : QStringLiteral("GPL-3.0-or-later");
            if (spdxOf(root.filePath(file)) != expected)
                wrong << file;
        }
    }
    // Guards against an empty pass: with a wrong root no file is found and the list of wrong ones
    // is empty too.
    EXPECT_GT(sources, 100);
    EXPECT_TRUE(wrong.isEmpty()) << qPrintable(wrong.join(u'\n'));
    for (const char *text : {"LICENSE", "inkseal/LICENSE"})
        EXPECT_TRUE(QFile::exists(root.filePath(QLatin1String(text)))) << text;
    QFile gpl(root.filePath(QStringLiteral("LICENSE")));
    ASSERT_TRUE(gpl.open(QIODevice::ReadOnly));
    // Matched byte for byte, indentation and bare newline included.
    EXPECT_TRUE(gpl.readAll().contains("GNU GENERAL PUBLIC LICENSE\n                       Version 3"));
}
