#include "app/editorcommandline.h"

#include "app/mainwindow/tfrmmain.h"
#include "commands/commandguard.h"
#include "commands/documentcommands.h"
#include "commands/kepcommands.h"
#include "core/dmmain.h"
#include "core/filename.h"
#include "core/messages.h"
#include "core/userdialogs.h"

#include <QFileInfo>

#include <cstdio>

namespace EditorCommandLine {

namespace {

bool isOption(const QString &argument)
{
    return argument.startsWith(QLatin1Char('-')) && argument.size() > 1;
}

QString versionText()
{
    const auto version = [](int index) { return TdmMain::BuiltInVersionString(index); };
    return Msg::EditorVersion.arg(version(VersionKey::ProductName), version(VersionKey::ProductVersion),
                                  version(VersionKey::FileVersion), version(VersionKey::KEPVersion),
                                  version(VersionKey::LegalCopyright), version(VersionKey::HomePage));
}

void print(FILE *stream, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    std::fputs(bytes.constData(), stream);
}

} // namespace

Request parse(const QStringList &arguments)
{
    Request request;
    bool onlyFiles = false;
    for (const QString &argument : arguments) {
        if (!onlyFiles && argument == QLatin1String("--")) {
            onlyFiles = true;
        } else if (!onlyFiles && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            return Request{Request::Action::Help, {}, {}};
        } else if (!onlyFiles && argument == QLatin1String("--version")) {
            return Request{Request::Action::Version, {}, {}};
        } else if (!onlyFiles && isOption(argument)) {
            if (request.action == Request::Action::Run)
                request = Request{Request::Action::BadUsage, {}, argument};
        } else if (!argument.isEmpty()) {
            request.files.append(argument);
        }
    }
    return request;
}

std::optional<int> answerOnTerminal(const Request &request)
{
    switch (request.action) {
    case Request::Action::Help:
        print(stdout, Msg::EditorHelp);
        return 0;
    case Request::Action::Version:
        print(stdout, versionText());
        return 0;
    case Request::Action::BadUsage:
        print(stderr, Msg::EditorUnknownOption.arg(request.badOption));
        return 2;
    case Request::Action::Run:
        break;
    }
    return std::nullopt;
}

FileKind kindOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.compare(QLatin1String("cml"), Qt::CaseInsensitive) == 0)
        return FileKind::Company;
    if (suffix.compare(QLatin1String("pml"), Qt::CaseInsensitive) == 0)
        return FileKind::Program;
    return FileKind::KEPFile;
}

void openFiles(TfrmMain &window, const QStringList &files)
{
    for (const QString &given : files) {
        // The settings remember the file by this name.
        const QString file = FileName::absolute(given);
        // Opening records the name as the current file: only one that is there.
        if (!FileName::isFile(file)) {
            userDialogs().error(Msg::EditorFileNotFound.arg(file));
            continue;
        }
        CommandGuard::run([&window, &file] {
            switch (kindOf(file)) {
            case FileKind::Company:
                window.documents().OpenCompany(file);
                break;
            case FileKind::Program:
                window.documents().OpenProgram(file);
                break;
            case FileKind::KEPFile:
                KepCommands(window).ImportKEP(file);
                break;
            }
        });
    }
}

} // namespace EditorCommandLine
