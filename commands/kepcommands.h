// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandaction.h"
#include "commands/kepfiles.h"

#include <QString>

#include <memory>

class EditorState;
class TXMLKEPFile;

/// The editor's KEP file commands: "&Generate KEP File..." (and the
/// generation step of Build), "Generate &HTML File..." and "&Import KEP
/// file...". Every question and message goes through userDialogs(), so the
/// commands run the same on the window and on the headless editor. They
/// keep nothing of their own between calls.
///
/// Entry points for a front end without a window (vantrel-cli):
/// generateKepTo() and generateHtmlTo() write to a given name (and the KEP
/// file with a given encoding) instead of asking for one, ImportKEP() with a
/// file name imports that file. They show no file dialog and remember no
/// name; their messages (a refusal, a missing template, the success
/// message) still go through userDialogs().
class KepCommands
{
public:
    /// The commands on editor.
    static KepCommands of(EditorState &editor) { return KepCommands(editor); }

    explicit KepCommands(EditorState &editor);

    /// The window's actions these commands handle: actionImportKEP,
    /// actionGenKEP and actionGenHTM on editor.
    static CommandActions actions(EditorState &editor);

    /// fromBuild: the target is the Build Options' KEP file, nothing is
    /// asked and no success message is shown. Interactive: asks to verify
    /// first (while not verified and ConfirmVerify is on), then for the file
    /// name. True when the KEP file was written.
    bool GenerateKEP(bool fromBuild);

    /// The save dialog for the KEP file with its proposal; the choice is
    /// remembered (LastDIZSave and the program's "_LastKEPFile") before any
    /// other test. False when the user cancelled.
    bool ChooseKEPFileName(QString &fileName);
    /// The name the KEP save dialog proposes for the current program (see
    /// KepFiles::proposedKepFileName).
    QString proposedKepFileName() const;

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
    /// The same with the encoding given in place of the settings'. With
    /// composed, the document written is handed back there, for a page
    /// made right after from the same fields (generateHtmlTo()).
    bool generateKepTo(const QString &target, const KepEncoding &encoding,
                       std::unique_ptr<TXMLKEPFile> *composed = nullptr);

    /// Checks the names, refuses the program folder, composes and writes
    /// the HTML information page to target and says so. True when written;
    /// false also when the template is missing (it was reported). A composed
    /// document given (by generateKepTo(), no field changed since) is used
    /// instead of composing again.
    bool generateHtmlTo(const QString &target, const TXMLKEPFile *composed = nullptr);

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
    bool writeUnlessForbidden(const QString &target, bool fromBuild, const KepEncoding &encoding,
                              std::unique_ptr<TXMLKEPFile> *composed = nullptr);
    void writeKepFile(const QString &target, bool fromBuild, const KepEncoding &encoding,
                      std::unique_ptr<TXMLKEPFile> *composed);
    bool refuseInstallationFolder(const QString &fileName);
    QString programSection() const;

    EditorState &m_editor;
};
