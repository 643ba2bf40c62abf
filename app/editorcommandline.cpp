// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace EditorCommandLine {

namespace {

// A lone dash is no option, so parse() takes it as a file name.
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

// Qt's own options: those followed by a value, and those that stand alone.
const char *const QtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowtitle",
    "qwindowicon", "style", "stylesheet", "session", "display", "geometry", "title", "name", "font", "fn",
    "background", "bg", "foreground", "fg", "button", "btn", "visual", "ncols", "cmap", "inputstyle", "im",
    "qmljsdebugger",
};
const char *const QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

} // namespace

// Walks the list by index because an option may use up the argument after it. Given -platform,
// offscreen, --help and a.cml, it drops the first two and returns --help and a.cml. What it does
// not recognise stays in, spelled as given, for parse() to judge.
QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList ours;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            // The marker itself is kept with the rest, since parse() needs it to treat what
            // follows as file names.
            ours += arguments.mid(i);
            break;
        }
        // Qt reads "--platform" as "-platform", and "-style=fusion" as well.
        QString name = argument;
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 1);
        if (!name.startsWith(u'-') || name.size() < 2) {
            ours.append(argument);
            continue;
        }
        name.remove(0, 1);
        const qsizetype equals = name.indexOf(u'=');
        // In -style=fusion the name is style and the value is attached; an equals sign right after
        // the dash leaves no name and does not count.
        const bool inlineValue = equals > 0;
        if (inlineValue)
            name.truncate(equals);
        const auto among = [&name](const auto &names) {
            return std::any_of(std::begin(names), std::end(names),
                               [&name](const char *known) { return name == QLatin1String(known); });
        };
        if (among(QtOptionsWithValue)) {
            // The value is skipped unseen, even if it begins with a dash. When the option comes
            // last, the index just runs past the end and the loop stops.
            if (!inlineValue)
                ++i; // its value
            continue;
        }
        // A flag given a value, as in -reverse=1, is left in, and parse() then reports it as
        // unknown.
        if (among(QtFlags) && !inlineValue)
            continue;
        ours.append(argument);
    }
    return ours;
}

// Help and version win wherever they stand before a bare --, even after an unknown option: -x
// --help answers Help. Of several unknown options the first is reported, so -x -y names -x.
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
            // Replaces the whole request, dropping the files gathered so far. The test for Run
            // keeps a later unknown option from taking the first one's place.
            if (request.action == Request::Action::Run)
                request = Request{Request::Action::BadUsage, {}, argument};
        } else if (!argument.isEmpty()) {
            request.files.append(argument);
        }
    }
    return request;
}

// Gives 0 for help and version, printed to standard output, and 2 for an unknown option, reported
// on standard error. An empty result for Run lets the start go on.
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

// Only the part after the last dot counts: shop.pml.bak and a name with no dot are both KEP files.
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
        // The function borrows file by reference, so it must have run before this turn of the loop
        // ends.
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
