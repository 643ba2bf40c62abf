// Saves one kind of file again and again, alternating between two contents,
// and prints "saved" after each save, until it is killed. With "once" it
// saves one content a single time and exits.
//
//   crashsaver program|kep|settings <target> loop|once <version>
//   crashsaver signed <target> loop|once <version> <kep0> <kep1> <pfx> <password>
#include "core/dmmain.h"
#include "core/vantrelinifile.h"
#include "documents/xmlprogram.h"
#include "kep/xmlkepfile.h"

#include <inkseal.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Large enough that a save takes a while, so the kills land inside it.
QString payload(int version)
{
    return QString(2 * 1024 * 1024, QLatin1Char(version == 0 ? 'a' : 'b'));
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
    } else if (kind == QLatin1String("signed")) {
        const QByteArray input = QFile::encodeName(args.at(5 + version));
        if (inkseal_signfile_pfx(input.constData(), QFile::encodeName(target).constData(),
                                 QFile::encodeName(args.at(7)).constData(), args.at(8).toUtf8().constData()) != 0) {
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
    if (args.size() < 5)
        return 2;
    QTemporaryDir contextFolder;
    TdmMain context(contextFolder.filePath(QStringLiteral("context.ini")), contextFolder.path());
    const QString target = args.at(2);
    const bool loop = args.at(3) == QLatin1String("loop");
    int version = args.at(4).toInt();
    do {
        if (const int status = save(args, target, version))
            return status;
        std::puts("saved");
        std::fflush(stdout);
        version = 1 - version;
    } while (loop);
    return 0;
}
