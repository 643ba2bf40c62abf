// Saves one kind of file once, with one of two contents, and prints each
// step of the save as "step NAME". When STEPSTOP_AT names a step, it prints
// "at NAME" there instead and waits to be killed. The signed file is
// written by the signing library's own writer: its steps come from the
// stepstop library the test preloads.
//
//   crashsaver program|kep|settings|html <target> <version>
//   crashsaver signed <target> <version> <kep0> <kep1> <pfx> <password>
#include "core/atomicfile.h"
#include "core/dmmain.h"
#include "core/vantrelinifile.h"
#include "documents/xmlprogram.h"
#include "kep/htmlpage.h"
#include "kep/xmlkepfile.h"

#include <inkseal.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

// The names the crash test and the stepstop library use.
const char *stepName(AtomicFile::Step step)
{
    switch (step) {
    case AtomicFile::Step::TemporaryWritten:
        return "written";
    case AtomicFile::Step::TemporaryFlushed:
        return "flushed";
    case AtomicFile::Step::Renamed:
        return "renamed";
    case AtomicFile::Step::FolderFlushed:
        return "folder-flushed";
    }
    return "?";
}

QString g_target;

void reached(AtomicFile::Step step, const QString &target)
{
    if (target != g_target)
        return; // the context's own files
    const QByteArray stop = qgetenv("STEPSTOP_AT");
    const bool at = stop == stepName(step);
    std::printf("%s %s\n", at ? "at" : "step", stepName(step));
    std::fflush(stdout);
    while (at)
        ::pause();
}

QString payload(int version)
{
    return QString(256 * 1024, QLatin1Char(version == 0 ? 'a' : 'b'));
}

void saveDocument(TXMLFile &document, const QString &path, const QString &target, int version)
{
    document.SetNodeText(path, payload(version));
    document.SaveToFile(target, QStringLiteral("UTF-8"), false);
}

int save(const QStringList &args, const QString &target, int version)
{
    const QString kind = args.at(1);
    if (kind == QLatin1String("program")) {
        auto program = TXMLFile::Create<TXMLProgram>();
        saveDocument(*program, QStringLiteral("Program_Info/Program_Name"), target, version);
    } else if (kind == QLatin1String("kep")) {
        auto kep = TXMLFile::Create<TXMLKEPFile>();
        saveDocument(*kep, QStringLiteral("Program_Info/Program_Name"), target, version);
    } else if (kind == QLatin1String("settings")) {
        TVantrelIniFile(target).WriteStringSetting(Setting::LastDIZSave, payload(version));
    } else if (kind == QLatin1String("html")) {
        HtmlPage::WriteHtmlPage(target, {QStringLiteral("<html><body>"), payload(version), QStringLiteral("</body></html>")});
    } else if (kind == QLatin1String("signed") && args.size() >= 8) {
        const QByteArray input = QFile::encodeName(args.at(4 + version));
        if (inkseal_signfile_pfx(input.constData(), QFile::encodeName(target).constData(),
                                 QFile::encodeName(args.at(6)).constData(), args.at(7).toUtf8().constData()) != 0) {
            char message[512];
            inkseal_lasterrormsg(message, sizeof message);
            std::fprintf(stderr, "%s\n", message);
            return 1;
        }
    } else {
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    // In TMPDIR, which the test points into a folder of its own.
    QTemporaryDir contextFolder;
    TdmMain context(contextFolder.filePath(QStringLiteral("context.ini")), contextFolder.path());
    const QString target = args.at(2);
    g_target = QFileInfo(QFileInfo(target).isSymLink() ? QFileInfo(target).symLinkTarget() : target).absoluteFilePath();
    AtomicFile::setStepHook(reached);
    return save(args, target, args.at(3).toInt());
}
