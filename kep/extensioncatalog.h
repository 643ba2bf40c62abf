// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TIniFile;
class TKEPExtension;

/// Where extension description pages come from, and the per-program
/// include flags that decide which of them go into a KEP file.
namespace ExtensionCatalog {

/// One description file found: the extension's name and its folder (ending in "/").
struct PageFile
{
    QString name;
    QString folder;
};

/// The user's own folder of pages: $XDG_DATA_HOME/Vantrel/extensions/, else
/// ~/.local/share/Vantrel/extensions/ (ending in "/"), whether or not it exists.
QString userFolder();

/// True for the names that are never extensions ("kep_file", "adds"; letter
/// case not significant).
bool isReservedName(const QString &name);

/// The "*.htm" files of the program folder and then of the user's folder,
/// each folder by file name (letter case not significant); reserved names
/// and names already taken (letter case not significant) are skipped.
QList<PageFile> pageFiles(const QString &exeFolder, const QString &userFolder);

/// Reads the pages of pageFiles() in that order, as the editor shows them.
/// A file that cannot be read, or whose name the settings file cannot hold
/// as the key of its include flag, shows an error (through userDialogs())
/// and is left out; a page without title is left out silently.
std::vector<std::unique_ptr<TKEPExtension>> LoadExtensions(const QString &exeFolder, const QString &userFolder);

/// Whether the extension goes into the KEP files of the program: the boolean
/// key named after the extension in the section named after the program;
/// absent means true.
bool ReadIncludeFlag(const TIniFile &settings, const QString &programName, const QString &extensionName);
void WriteIncludeFlag(TIniFile &settings, const QString &programName, const QString &extensionName, bool include);

} // namespace ExtensionCatalog
