#pragma once

#include "kep/xmlkepfile.h"

#include <QByteArray>
#include <QString>

#include <memory>

class EditorState;
class TVantrelIniFile;
class TValidateErrList;
struct ConsistencyValues;

/// Fills a fresh KEP document from the editor: a new company and a new
/// program document are read from its fields (the program as for
/// generation, with the included extensions only) and composed into kep.
/// With errors, both documents are first checked against the field
/// specification of the program folder ("kep_spec.xml"; a missing file is
/// reported and the checks are skipped, one that cannot be read raises).
/// With values, the program values the consistency rules look at are
/// taken from the same program document. Nothing outlives the call but kep.
void ComposeFromWindow(EditorState &editor, TXMLKEPFile &kep, TValidateErrList *errors,
                       ConsistencyValues *values = nullptr);

/// The KEP document of the editor as Generate writes it: composed by
/// ComposeFromWindow, with the encoding the settings EncodeMode,
/// EncodeString and WriteBOM give it.
struct ComposedKep
{
    std::unique_ptr<TXMLKEPFile> kep;
    QString encoding;
    bool writeBOM = false;

    /// The bytes of the KEP file.
    QByteArray bytes() const { return kep->SaveToBytes(encoding, writeBOM); }
};

/// Composes the editor's KEP document for generation. Stores nothing: the
/// caller stores the include flags first when it writes a file.
ComposedKep ComposeForGeneration(EditorState &editor);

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

/// The editor's KEP file commands: "&Generate KEP File..." (and the
/// generation step of Build), "Generate &HTML File..." and "&Import KEP
/// file...". Every question and message goes through userDialogs(), so the
/// commands run the same on the window and on the headless editor. They
/// keep nothing of their own between calls.
///
/// Entry points for a front end without a window (vantrel-cli):
/// generateKepTo() and generateHtmlTo() write to a given name instead of
/// asking for one, importKepFile() imports a given file. They show no file
/// dialog and remember no name; their messages (a refusal, a missing
/// template, the success message) still go through userDialogs().
class KepCommands
{
public:
    /// The commands on editor.
    static KepCommands of(EditorState &editor) { return KepCommands(editor); }

    explicit KepCommands(EditorState &editor);

    /// fromBuild: the target is the Build Options' KEP file, nothing is
    /// asked and no success message is shown. Interactive: asks to verify
    /// first (while not verified and ConfirmVerify is on), then for the file
    /// name. True when the KEP file was written.
    bool GenerateKEP(bool fromBuild);

    /// The save dialog for the KEP file with its proposal; the choice is
    /// remembered (LastDIZSave and the program's "_LastKEPFile") before any
    /// other test. False when the user cancelled.
    bool ChooseKEPFileName(QString &fileName);

    /// "Generate &HTML File...".
    void GenerateHTML();

    /// "&Import KEP file...": protects unsaved changes, asks for the file
    /// (unless one is given) and imports it.
    void ImportKEP(const QString &fileName = QString());

    /// Checks the names, refuses the program folder, composes and writes the
    /// KEP file (and, with AutoGenHTMFile, its page) to target with the
    /// encoding settings; shows the success message unless fromBuild. True
    /// when the KEP file was written. No dialog asks for a name.
    bool generateKepTo(const QString &target, bool fromBuild = false);

    /// Checks the names, refuses the program folder, composes and writes
    /// the HTML information page to target and says so. True when written;
    /// false also when the template is missing (it was reported).
    bool generateHtmlTo(const QString &target);

    /// Loads the KEP file into the editor, as the import command does after
    /// its dialogs: the fields, the settings LastImported, LastCompany and
    /// LastProgram, and both modified flags change only when the file could
    /// be split into a company and a program. Raises with the reason otherwise.
    void importKepFile(const QString &path);

private:
    /// Asks whether to verify first; true when generation may go on.
    bool confirmUnverified();
    /// Composes and writes target; the page beside it with AutoGenHTMFile.
    /// The steps after the target is known: the installation-folder
    /// refusal, the include flags, the file; false when refused.
    bool writeUnlessForbidden(const QString &target, bool fromBuild);
    void writeKepFile(const QString &target, bool fromBuild);
    bool refuseInstallationFolder(const QString &fileName);
    QString programSection() const;

    EditorState &m_editor;
};
