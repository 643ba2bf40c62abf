// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/kepcommands.h"

#include "commands/documentcommands.h"
#include "commands/kepcomposer.h"
#include "editor/editorstate.h"
#include "commands/verifycommands.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "kep/htmlpage.h"
#include "kep/xmlkepfile.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const QString XmlExtension = QStringLiteral("xml");
const QString HtmlExtension = QStringLiteral("htm");
const QString ProgramInfoSection = QStringLiteral("Program_Info");

// A path ending in a slash is not empty but has no file name: for "kep/out/" QFileInfo gives an
// empty fileName(), so the result is false.
bool hasFileNamePart(const QString &fileName)
{
    return !fileName.isEmpty() && !QFileInfo(fileName).fileName().isEmpty();
}

} // namespace

// ---- KepCommands ---------------------------------------------------------------

KepCommands::KepCommands(EditorState &editor)
    : m_editor(editor)
{
}

CommandActions KepCommands::actions(EditorState &editor)
{
    // The actions capture the editor by reference and make a short-lived KepCommands on each call,
    // so the editor must outlive them.
    return {
        {QStringLiteral("actionImportKEP"), [&editor] { KepCommands(editor).ImportKEP(); }},
        {QStringLiteral("actionGenKEP"), [&editor] { KepCommands(editor).GenerateKEP(false); }},
        {QStringLiteral("actionGenHTM"), [&editor] { KepCommands(editor).GenerateHTML(); }},
    };
}

QString KepCommands::programSection() const
{
    // The program name doubles as the settings section for the last KEP and HTML names. It is read
    // at each call, so a renamed program reads and writes another section.
    return m_editor.programName();
}

// True means refused, with the error already shown; callers just stop and add no message of their
// own.
bool KepCommands::refuseInstallationFolder(const QString &fileName)
{
    if (!KepFiles::isInstallationFolder(fileName, dmMain->ExeFolder()))
        return false;
    userDialogs().error(Msg::KEPInstallFolderForbidden);
    return true;
}

bool KepCommands::confirmUnverified()
{
    // Without a question, generation goes on when the entries are verified or when the
    // ConfirmVerify setting is off.
    if (m_editor.EntriesVerified() || !settings().ReadBoolSetting(Setting::ConfirmVerify))
        return true;
    switch (userDialogs().askYesNoCancel(Msg::KEPVerifyFirst)) {
    case UserDialogs::Answer::Yes:
        // The report takes the place of the file; the user generates after reading it.
        VerifyCommands(m_editor).VerifyEntries(false);
        return false;
    case UserDialogs::Answer::No:
        return true;
    default:
        return false;
    }
}

// fileName is assigned only when a file was chosen; after a cancel it keeps the caller's value and
// no setting changes.
bool KepCommands::ChooseKEPFileName(QString &fileName)
{
    TVantrelIniFile &ini = settings();
    const QString section = programSection();

    UserDialogs::FileRequest request;
    request.title = Msg::KEPSaveTitle;
    request.filter = Msg::KEPFileFilter;
    request.defaultExtension = XmlExtension;
    request.proposedName = proposedKepFileName();
    request.folder = dmMain->DataFolder();
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = userDialogs().saveFileName(request);
    if (!chosen)
        return false;

    // Remembered before the folder is tested, so a refused name is proposed again.
    ini.WriteStringSetting(Setting::LastDIZSave, *chosen);
    // The name is kept twice, once for the whole editor and once in the program's section;
    // proposedKepFileName() reads both back.
    ini.WriteString(section, KepFiles::LastKEPFileKey, *chosen);
    fileName = *chosen;
    return true;
}

QString KepCommands::proposedKepFileName() const
{
    const TVantrelIniFile &ini = settings();
    return KepFiles::proposedKepFileName(ini.ReadString(programSection(), KepFiles::LastKEPFileKey),
                                         ini.ReadStringSetting(Setting::LastDIZSave),
                                         m_editor.fieldText(QStringLiteral("Application_XML_File_URL")));
}

bool KepCommands::GenerateKEP(bool fromBuild)
{
    // The names come first because ChooseKEPFileName() uses the program name as its settings
    // section.
    if (!m_editor.CheckNamesForGeneration())
        return false;

    QString target;
    if (fromBuild) {
        // A build takes its target from the Build Options and skips both the verify question and
        // the save dialog. With the target blank, the page holding the field is shown before the
        // error.
        target = m_editor.buildOptions().kepFile;
        if (target.isEmpty()) {
            m_editor.showPage(EditorPage::BuildOptions);
            userDialogs().error(Msg::SignBuildTargetMissing);
            return false;
        }
    } else {
        if (!confirmUnverified())
            return false;
        if (!ChooseKEPFileName(target))
            return false;
    }

    return writeUnlessForbidden(target, fromBuild, KepEncoding::fromSettings(settings()));
}

bool KepCommands::generateKepTo(const QString &target, bool fromBuild)
{
    return m_editor.CheckNamesForGeneration()
           && writeUnlessForbidden(target, fromBuild, KepEncoding::fromSettings(settings()));
}

// The success message is shown here, since fromBuild is passed as false. composed is filled only
// after the file was written; on a refusal it stays as the caller left it.
bool KepCommands::generateKepTo(const QString &target, const KepEncoding &encoding,
                                std::unique_ptr<TXMLKEPFile> *composed)
{
    return m_editor.CheckNamesForGeneration() && writeUnlessForbidden(target, false, encoding, composed);
}

bool KepCommands::writeUnlessForbidden(const QString &target, bool fromBuild, const KepEncoding &encoding,
                                       std::unique_ptr<TXMLKEPFile> *composed)
{
    // Tested before the include flags are stored, so a refused target changes nothing in the
    // editor. The flags are then stored before the document is composed.
    if (refuseInstallationFolder(target))
        return false;
    m_editor.StoreIncludeFlags();
    writeKepFile(target, fromBuild, encoding, composed);
    return true;
}

void KepCommands::writeKepFile(const QString &target, bool fromBuild, const KepEncoding &encoding,
                               std::unique_ptr<TXMLKEPFile> *handedBack)
{
    const TVantrelIniFile &ini = settings();
    // The message grows along the way: the KEP file's line first, then a separator and a line
    // about the page if one was written or would have replaced the KEP file.
    QString message = Msg::KEPGenerated.arg(target);
    {
        // The block ends the busy scope before the closing message waits for the user.
        const BusyScope busy(m_editor);
        ComposedKep composed = ComposeForGeneration(m_editor, encoding);
        // Only borrowed: composed owns the document until it is handed back below, or destroys it
        // at the end of the block.
        TXMLKEPFile *kep = composed.kep.get();
        // The KEP file is written before the page is tried, so a missing template or a refused
        // page still leaves a finished KEP file and its success message.
        kep->SaveToFile(target, composed.encoding, composed.writeBOM);

        if (ini.ReadBoolSetting(Setting::AutoGenHTMFile)) {
            QStringList lines;
            // The page's name is derived from the target, so the two can be the same file. Both
            // are made absolute for the comparison, which lets a relative and a full path match.
            const QString page = KepFiles::pageFileName(target);
            // A KEP file named *.htm would be overwritten by its own page.
            if (QFileInfo(page).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
                message += Msg::KEPGeneratedSeparator + Msg::KEPHtmlWouldReplaceKep.arg(page);
            // The page could be a link of its own into the program folder.
            else if (kep->LoadAndFillTemplate(lines, dmMain->ExeFolder()) && !refuseInstallationFolder(page)) {
                HtmlPage::WriteHtmlPage(page, lines);
                message += Msg::KEPGeneratedSeparator + Msg::KEPHtmlGenerated.arg(page);
            }
        }
        // Moved out last, because the page above is still filled from this document.
        if (handedBack)
            *handedBack = std::move(composed.kep);
    }
    if (!fromBuild)
        userDialogs().information(message);
}

void KepCommands::GenerateHTML()
{
    if (!m_editor.CheckNamesForGeneration())
        return;
    if (!confirmUnverified())
        return;
    m_editor.StoreIncludeFlags();

    // Composed in memory before the file dialog opens; the page is later filled from this
    // document, and no KEP file is written.
    const auto kep = TXMLFile::Create<TXMLKEPFile>();
    {
        const BusyScope busy(m_editor);
        ComposeFromWindow(m_editor, *kep, nullptr);
    }

    TVantrelIniFile &ini = settings();
    const QString section = programSection();
    UserDialogs::FileRequest request;
    request.title = Msg::KEPHtmlSaveTitle;
    request.filter = Msg::KEPHtmlFileFilter;
    request.defaultExtension = HtmlExtension;
    request.proposedName = KepFiles::proposedHtmlFileName(ini.ReadString(section, KepFiles::LastHTMFileKey),
                                                          ini.ReadStringSetting(Setting::LastHTMSave));
    request.folder = dmMain->DataFolder();
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = userDialogs().saveFileName(request);
    if (!chosen)
        return;
    // Unlike ChooseKEPFileName(), the refusal comes before the name is remembered, so a refused
    // name is not proposed next time.
    if (refuseInstallationFolder(*chosen))
        return;

    ini.WriteStringSetting(Setting::LastHTMSave, *chosen);
    ini.WriteString(section, KepFiles::LastHTMFileKey, *chosen);

    QStringList lines;
    if (!kep->LoadAndFillTemplate(lines, dmMain->ExeFolder()))
        return;
    {
        const BusyScope busy(m_editor);
        HtmlPage::WriteHtmlPage(*chosen, lines);
    }
    userDialogs().information(Msg::KEPHtmlGenerated.arg(*chosen));
}

// composed stays the caller's and is only read; with nullptr the document is composed here from
// the window.
bool KepCommands::generateHtmlTo(const QString &target, const TXMLKEPFile *composed)
{
    if (!m_editor.CheckNamesForGeneration())
        return false;
    if (refuseInstallationFolder(target))
        return false;
    m_editor.StoreIncludeFlags();

    QStringList lines;
    {
        const BusyScope busy(m_editor);
        // Declared outside the if so that a document made here lives as long as kep points to it.
        std::unique_ptr<TXMLKEPFile> made;
        if (!composed) {
            made = TXMLFile::Create<TXMLKEPFile>();
            ComposeFromWindow(m_editor, *made, nullptr);
        }
        const TXMLKEPFile *kep = composed ? composed : made.get();
        if (!kep->LoadAndFillTemplate(lines, dmMain->ExeFolder()))
            return false;
        HtmlPage::WriteHtmlPage(target, lines);
    }
    userDialogs().information(Msg::KEPHtmlGenerated.arg(target));
    return true;
}

void KepCommands::ImportKEP(const QString &fileName)
{
    TVantrelIniFile &ini = settings();
    DocumentCommands &documents = m_editor.documents();
    // Only Cancelled stops the import. After Declined it goes on, and the unsaved company fields
    // are replaced by the imported ones.
    if (m_editor.CompanyModified()
        && documents.SaveCompany(ini.ReadStringSetting(Setting::LastCompany), true) == SaveResult::Cancelled)
        return;
    // Asked after the company, so a cancel here ends the import but leaves a company saved just
    // before on disk.
    if (m_editor.ProgramModified()
        && documents.SaveProgram(ini.ReadStringSetting(Setting::LastProgram), true) == SaveResult::Cancelled)
        return;
    // A given name skips the file dialog, not the questions about unsaved changes above.
    if (!fileName.isEmpty()) {
        importKepFile(fileName);
        return;
    }

    UserDialogs::FileRequest request;
    request.title = Msg::KEPImportTitle;
    request.filter = Msg::KEPFileFilter;
    request.defaultExtension = XmlExtension;
    request.proposedName = ini.ReadStringSetting(Setting::LastImported);
    // With no earlier import, or a remembered path that ends in a slash, the default file name is
    // proposed instead.
    if (!hasFileNamePart(request.proposedName))
        request.proposedName = Msg::KEPDefaultFileName;
    request.folder = dmMain->DataFolder();
    const std::optional<QString> chosen = userDialogs().openFileName(request);
    if (!chosen)
        return;
    importKepFile(*chosen);
}

void KepCommands::importKepFile(const QString &path)
{
    {
        const BusyScope busy(m_editor);
        std::unique_ptr<TXMLKEPFile> kep;
        try {
            kep = TXMLFile::CreateFromFile<TXMLKEPFile>(path);
        } catch (const VantrelError &error) {
            // Raised again with the path and the original reason, so the user sees which file
            // failed and why.
            throw VantrelError(Msg::FileNotValid.arg(path, Msg::WordKEP, error.message()));
        }
        // Without a program there is nothing to import; say so before the
        // window is touched.
        if (!kep->NodeFromPath(ProgramInfoSection))
            throw VantrelError(Msg::KEPImportNoProgramInfo.arg(path));
        // The file is split into two fresh documents first; if that raises, neither the window nor
        // the settings have changed.
        const auto company = TXMLFile::Create<TXMLCompany>();
        const auto program = TXMLFile::Create<TXMLProgram>();
        kep->Extract(*company, *program);
        m_editor.CompanyToWindow(*company);
        m_editor.ProgramToWindow(*program);
    }

    // The imported data belong to no company or program file until saved.
    TVantrelIniFile &ini = settings();
    ini.WriteStringSetting(Setting::LastImported, path);
    // With both names empty, a later save has no earlier file's name to write the imported data
    // over.
    ini.WriteStringSetting(Setting::LastCompany, QString());
    ini.WriteStringSetting(Setting::LastProgram, QString());
    // Marked modified after the fields are filled, so that the next import asks to save this data
    // first.
    m_editor.SetCompanyModified(true);
    m_editor.SetProgramModified(true);
}
