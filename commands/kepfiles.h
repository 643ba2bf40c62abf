#pragma once

#include <QString>

class TVantrelIniFile;

/// How a generated KEP file is encoded: the settings EncodeMode,
/// EncodeString and WriteBOM, or what a caller without a window gives in
/// their place for one run.
struct KepEncoding
{
    int encodeMode = 1; // see KepFiles::encodingFor
    QString encodeString;
    bool writeBOM = false;

    /// As the settings say.
    static KepEncoding fromSettings(const TVantrelIniFile &settings);
    /// The encoding name for a text that does or does not need more than ASCII.
    QString name(bool hasNonASCIIText) const;
};

/// The rules behind the KEP file commands that need no window.
namespace KepFiles {

/// True when a file written to fileName would land in the program folder
/// exeFolder. Both are made absolute (relative names against the current
/// folder) and canonical: "." and "..", symbolic links of the folders and a
/// symbolic link at fileName itself are resolved, parts that do not exist
/// yet are taken as they stand. Lexical and physical resolution of ".."
/// are both tried, and any of them matching refuses. Letter case is
/// ignored. A subfolder of the program folder is not the program folder.
bool isInstallationFolder(const QString &fileName, const QString &exeFolder);

/// The encoding name of a generated KEP file, by the setting EncodeMode: 1
/// "UTF-8" when the text needs more than ASCII, else none; 2 the setting
/// EncodeString; any other mode none.
QString encodingFor(int encodeMode, const QString &encodeString, bool hasNonASCIIText);

/// The start makes an undecided encoding mode (-1) a definite one: 2 when
/// the setting EncodeString holds a name, else 1.
void settleEncodeMode(TVantrelIniFile &settings);

/// The text after the last "/", "\" or ":" of an address.
QString lastUrlSegment(const QString &url);

/// The name the KEP save dialog proposes: the program's last KEP file,
/// else lastDIZSave; without a file-name part the last segment of the
/// KEP XML file address; without one either "kep_file.xml".
QString proposedKepFileName(const QString &programLastKepFile, const QString &lastDIZSave,
                            const QString &xmlFileUrl);

/// The name the HTML save dialog proposes: the program's last page, else
/// lastHTMSave, else "kep_file.htm" when that has no file-name part.
QString proposedHtmlFileName(const QString &programLastHtmFile, const QString &lastHTMSave);

/// The name of the page written beside a KEP file: its last extension
/// replaced by ".htm" (added when it has none).
QString pageFileName(const QString &kepFileName);

/// Keys of the program's own settings section.
inline const QString LastKEPFileKey = QStringLiteral("_LastKEPFile");
inline const QString LastHTMFileKey = QStringLiteral("_LastHTMFile");

} // namespace KepFiles
