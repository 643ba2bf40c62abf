// Each folder's sources include only the project headers of the floors it
// stands on; the rules are read against the sources themselves.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

/// Every folder of the project whose files a source could name.
const QStringList ProjectFolders = {
    QStringLiteral("inkseal"),  QStringLiteral("core"),     QStringLiteral("documents"),
    QStringLiteral("kep"),      QStringLiteral("validation"), QStringLiteral("signing"),
    QStringLiteral("spelling"), QStringLiteral("editor"),   QStringLiteral("commands"),
    QStringLiteral("app"),      QStringLiteral("cli"),      QStringLiteral("tests"),
    QStringLiteral("tools"),    QStringLiteral("bench"),    QStringLiteral("fuzz"),
    QStringLiteral("data"),     QStringLiteral("packaging"),
};

/// The project folders a folder's sources may include, besides their own.
/// An entry may be a subfolder: inkseal's public header is the library's
/// interface, which its client needs, while the rest of inkseal/ is not.
struct Rule
{
    QString folder;
    QStringList mayInclude;
};

void PrintTo(const Rule &rule, std::ostream *out)
{
    *out << rule.folder.toStdString();
}

QStringList allBut(const QStringList &above)
{
    QStringList folders = ProjectFolders;
    for (const QString &folder : above)
        folders.removeAll(folder);
    return folders;
}

const QStringList CoreAndDocuments = {QStringLiteral("core"), QStringLiteral("documents")};

const Rule Rules[] = {
    {QStringLiteral("core"), {}},
    {QStringLiteral("documents"), {QStringLiteral("core")}},
    {QStringLiteral("kep"), CoreAndDocuments},
    {QStringLiteral("validation"), CoreAndDocuments},
    {QStringLiteral("signing"), CoreAndDocuments + QStringList{QStringLiteral("inkseal/include")}},
    {QStringLiteral("spelling"), CoreAndDocuments},
    {QStringLiteral("editor"), allBut({QStringLiteral("commands"), QStringLiteral("app"), QStringLiteral("cli")})},
    {QStringLiteral("commands"), allBut({QStringLiteral("app"), QStringLiteral("cli")})},
    {QStringLiteral("cli"), allBut({QStringLiteral("app")})},
    {QStringLiteral("inkseal"), {}},
};

/// The file an #include line names, relative to the source root: a path
/// with "." or ".." is taken from the including file's folder, any other
/// as the project writes its includes, from the root. Empty for a line
/// that includes nothing.
QString includedPath(const QString &line, const QString &includingFolder)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*["<]([^">]+)[">])"));
    const QRegularExpressionMatch match = include.match(line);
    if (!match.hasMatch())
        return {};
    const QString named = match.captured(1);
    if (named.startsWith(u'.'))
        return QDir::cleanPath(includingFolder + u'/' + named);
    return QDir::cleanPath(named);
}

bool isProjectPath(const QString &path)
{
    return ProjectFolders.contains(path.section(u'/', 0, 0));
}

bool isWithin(const QString &path, const QString &folder)
{
    return path.startsWith(folder + u'/');
}

struct Scan
{
    int projectIncludes = 0;
    QStringList violations;
};

Scan scanFolder(const Rule &rule)
{
    const QDir root(QStringLiteral(VANTREL_SOURCE_DIR));
    Scan scan;
    QDirIterator files(root.filePath(rule.folder),
                       {QStringLiteral("*.h"), QStringLiteral("*.c"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = root.relativeFilePath(files.next());
        QFile source(root.filePath(file));
        if (!source.open(QIODevice::ReadOnly)) {
            scan.violations << file + QStringLiteral(" cannot be read");
            continue;
        }
        const QString folder = QFileInfo(file).path();
        for (const QByteArray &line : source.readAll().split('\n')) {
            const QString path = includedPath(QString::fromUtf8(line), folder);
            if (path.isEmpty() || !isProjectPath(path))
                continue;
            ++scan.projectIncludes;
            const bool allowed = isWithin(path, rule.folder)
                || std::any_of(rule.mayInclude.begin(), rule.mayInclude.end(),
                               [&path](const QString &below) { return isWithin(path, below); });
            if (!allowed)
                scan.violations << file + QStringLiteral(" includes ") + path;
        }
    }
    return scan;
}

TEST(IncludeRules, IncludedPathIsRootRelative)
{
    const struct
    {
        const char *line;
        const char *folder;
        const char *path;
    } cases[] = {
        {"#include \"core/messages.h\"", "documents", "core/messages.h"},
        {"  #  include <documents/fieldcontrol.h>", "kep", "documents/fieldcontrol.h"},
        {"#include \"../app/widgets/memoedit.h\"", "documents", "app/widgets/memoedit.h"},
        {"#include \"./inifile.h\"", "core", "core/inifile.h"},
        {"#include \"ui_tfrmmain.h\"", "app/mainwindow", "ui_tfrmmain.h"},
        {"// #include \"app/startup.h\"", "core", ""},
        {"#define INCLUDE \"app/startup.h\"", "core", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(includedPath(QString::fromUtf8(c.line), QString::fromUtf8(c.folder)), QString::fromUtf8(c.path))
            << c.line;
}

class FolderIncludes : public ::testing::TestWithParam<Rule>
{
};

TEST_P(FolderIncludes, OnlyFromTheFloorsBelow)
{
    const Rule &rule = GetParam();
    const Scan scan = scanFolder(rule);
    // Every folder includes its own headers; none found means nothing was read.
    EXPECT_GT(scan.projectIncludes, 0) << qPrintable(rule.folder) << "/ was not read";
    EXPECT_TRUE(scan.violations.isEmpty()) << "includes from a floor above:\n"
                                           << qPrintable(scan.violations.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(IncludeRules, FolderIncludes, ::testing::ValuesIn(Rules),
                         [](const ::testing::TestParamInfo<Rule> &info) { return info.param.folder.toStdString(); });

} // namespace
