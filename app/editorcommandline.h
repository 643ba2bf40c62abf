// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TfrmMain;

/// The editor's command line: --help and --version, answered on the
/// terminal before any window or display is needed, and the files to open
/// once the window is up (what a desktop's file manager passes).
namespace EditorCommandLine {

/// What the arguments (without the program's name, after Qt took its own
/// options) ask for.
struct Request
{
    enum class Action { Run, Help, Version, BadUsage };
    Action action = Action::Run;
    QStringList files;  // Run: in the order given
    QString badOption;  // BadUsage: the option that is not known
};

Request parse(const QStringList &arguments);

/// The arguments without the options Qt takes for itself (-platform NAME,
/// -style=NAME, -reverse, ...), so that the editor's own can be answered
/// before the platform starts: an unknown option must not wait for a display.
QStringList withoutQtOptions(const QStringList &arguments);

/// Answers --help and --version (and an unknown option) on the terminal;
/// the exit status when the editor should not start, else nothing.
std::optional<int> answerOnTerminal(const Request &request);

/// How a file given on the command line opens.
enum class FileKind { Company, Program, KEPFile };
/// By extension: ".cml" the company, ".pml" the program (letter case not
/// significant), anything else a KEP file to import.
FileKind kindOf(const QString &fileName);

/// Opens the files in order (a relative name from the current folder), each
/// as its own command: one that fails is reported in a message box and the
/// next still opens.
void openFiles(TfrmMain &window, const QStringList &files);

} // namespace EditorCommandLine
