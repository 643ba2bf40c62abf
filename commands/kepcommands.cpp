#include "commands/kepcommands.h"

#include "commands/documentcommands.h"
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
#include "validation/consistency.h"
#include "validation/kepfieldvalidator.h"
#include "validation/validateerrlist.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const QString Utf8 = QStringLiteral("UTF-8");
const QString XmlExtension = QStringLiteral("xml");
const QString HtmlExtension = QStringLiteral("htm");
const QString ProgramInfoSection = QStringLiteral("Program_Info");

// A chain of symbolic links longer than this is left as written.
constexpr int MaxLinkDepth = 40;

bool hasFileNamePart(const QString &fileName)
{
    return !fileName.isEmpty() && !QFileInfo(fileName).fileName().isEmpty();
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString parentPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString absolutePath(const QString &path)
{
    const QString native = QDir::fromNativeSeparators(path);
    // Not cleaned: "..", taken lexically, could step back over a link.
    return QDir::isAbsolutePath(native) ? native : joinPath(QDir::currentPath(), native);
}

/// The path as the file system resolves it: one part at a time, a link
/// replaced by its target, ".." taken from the resolved folder, parts that
/// do not exist yet appended as they stand.
QString resolvedPath(const QString &path, int depth = 0)
{
    const QString absolute = absolutePath(path);
    if (depth > MaxLinkDepth)
        return QDir::cleanPath(absolute);
    QString resolved = QStringLiteral("/");
    bool existing = true;
    for (const QString &part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            resolved = parentPath(resolved);
            continue;
        }
        QString next = joinPath(resolved, part);
        if (existing) {
            const QFileInfo info(next);
            if (info.isSymLink()) {
                next = resolvedPath(info.symLinkTarget(), depth + 1);
                existing = QFileInfo::exists(next);
            } else if (!info.exists()) {
                existing = false;
            }
        }
        resolved = next;
    }
    return resolved;
}

bool sameFolder(QString a, QString b)
{
    while (a.size() > 1 && a.endsWith(QLatin1Char('/')))
        a.chop(1);
    while (b.size() > 1 && b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- ComposeFromWindow ---------------------------------------------------------

void ComposeFromWindow(EditorState &editor, TXMLKEPFile &kep, TValidateErrList *errors, ConsistencyValues *values)
{
    const auto company = TXMLFile::Create<TXMLCompany>();
    const auto program = TXMLFile::Create<TXMLProgram>();
    std::unique_ptr<TKEPFieldValidator> validator;
    if (errors)
        validator = TKEPFieldValidator::LoadForVerification(dmMain->ExeFolder());

    editor.WindowToCompany(*company);
    if (validator)
        company->Validate(*validator, *errors);

    editor.WindowToProgram(*program, true);
    if (validator)
        program->Validate(*validator, *errors);

    if (values) {
        *values = ConsistencyValues::fromFields([&program](const QString &fieldName) {
            return program->GetFieldValue(program->FieldIndex(fieldName));
        });
    }

    validator.reset();
    kep.Compose(*company, *program);
}

ComposedKep ComposeForGeneration(EditorState &editor)
{
    const TVantrelIniFile &ini = settings();
    ComposedKep composed{TXMLFile::Create<TXMLKEPFile>(), QString(), ini.ReadBoolSetting(Setting::WriteBOM)};
    ComposeFromWindow(editor, *composed.kep, nullptr);
    composed.encoding = KepFiles::encodingFor(ini.ReadIntegerSetting(Setting::EncodeMode),
                                              ini.ReadStringSetting(Setting::EncodeString),
                                              composed.kep->HasNonASCIIText());
    return composed;
}

// ---- KepFiles ------------------------------------------------------------------

bool KepFiles::isInstallationFolder(const QString &fileName, const QString &exeFolder)
{
    if (fileName.isEmpty() || exeFolder.isEmpty())
        return false;
    const QString installation = resolvedPath(exeFolder);
    const QString absolute = absolutePath(fileName);
    // Where the file lands when ".." is taken physically and when it is
    // taken lexically first (as Qt's own path handling does), with and
    // without following a link at the file itself.
    for (const QString &path : {absolute, QDir::cleanPath(absolute)}) {
        if (sameFolder(parentPath(resolvedPath(path)), installation)
            || sameFolder(resolvedPath(parentPath(path)), installation))
            return true;
    }
    return false;
}

QString KepFiles::encodingFor(int encodeMode, const QString &encodeString, bool hasNonASCIIText)
{
    switch (encodeMode) {
    case 1:
        return hasNonASCIIText ? Utf8 : QString();
    case 2:
        return encodeString;
    default:
        return QString();
    }
}

void KepFiles::settleEncodeMode(TVantrelIniFile &settings)
{
    if (settings.ReadIntegerSetting(Setting::EncodeMode) == -1)
        settings.WriteIntegerSetting(Setting::EncodeMode,
                                     settings.ReadStringSetting(Setting::EncodeString).isEmpty() ? 1 : 2);
}

QString KepFiles::lastUrlSegment(const QString &url)
{
    const qsizetype last = std::max({url.lastIndexOf(QLatin1Char('/')), url.lastIndexOf(QLatin1Char('\\')),
                                     url.lastIndexOf(QLatin1Char(':'))});
    return url.mid(last + 1);
}

QString KepFiles::proposedKepFileName(const QString &programLastKepFile, const QString &lastDIZSave,
                                      const QString &xmlFileUrl)
{
    QString proposal = programLastKepFile.isEmpty() ? lastDIZSave : programLastKepFile;
    if (!hasFileNamePart(proposal))
        proposal = lastUrlSegment(xmlFileUrl);
    if (!hasFileNamePart(proposal))
        proposal = Msg::KEPDefaultFileName;
    return proposal;
}

QString KepFiles::proposedHtmlFileName(const QString &programLastHtmFile, const QString &lastHTMSave)
{
    QString proposal = programLastHtmFile.isEmpty() ? lastHTMSave : programLastHtmFile;
    if (!hasFileNamePart(proposal))
        proposal = Msg::KEPDefaultHtmlName;
    return proposal;
}

QString KepFiles::pageFileName(const QString &kepFileName)
{
    const QFileInfo info(kepFileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? kepFileName : kepFileName.left(kepFileName.size() - (name.size() - dot));
    return stem + QLatin1Char('.') + HtmlExtension;
}

// ---- KepCommands ---------------------------------------------------------------

KepCommands::KepCommands(EditorState &editor)
    : m_editor(editor)
{
}

QString KepCommands::programSection() const
{
    return m_editor.programName();
}

bool KepCommands::refuseInstallationFolder(const QString &fileName)
{
    if (!KepFiles::isInstallationFolder(fileName, dmMain->ExeFolder()))
        return false;
    userDialogs().error(Msg::KEPInstallFolderForbidden);
    return true;
}

bool KepCommands::confirmUnverified()
{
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

bool KepCommands::ChooseKEPFileName(QString &fileName)
{
    TVantrelIniFile &ini = settings();
    const QString section = programSection();

    UserDialogs::FileRequest request;
    request.title = Msg::KEPSaveTitle;
    request.filter = Msg::KEPFileFilter;
    request.defaultExtension = XmlExtension;
    request.proposedName = KepFiles::proposedKepFileName(ini.ReadString(section, KepFiles::LastKEPFileKey),
                                                         ini.ReadStringSetting(Setting::LastDIZSave),
                                                         m_editor.fieldText(QStringLiteral("Application_XML_File_URL")));
    request.folder = dmMain->DataFolder();
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = userDialogs().saveFileName(request);
    if (!chosen)
        return false;

    // Remembered before the folder is tested, so a refused name is proposed again.
    ini.WriteStringSetting(Setting::LastDIZSave, *chosen);
    ini.WriteString(section, KepFiles::LastKEPFileKey, *chosen);
    fileName = *chosen;
    return true;
}

bool KepCommands::GenerateKEP(bool fromBuild)
{
    if (!m_editor.CheckNamesForGeneration())
        return false;

    QString target;
    if (fromBuild) {
        target = m_editor.buildOptions().kepFile;
        if (target.isEmpty()) {
            m_editor.showPage(EditorState::Page::BuildOptions);
            userDialogs().error(Msg::SignBuildTargetMissing);
            return false;
        }
    } else {
        if (!confirmUnverified())
            return false;
        if (!ChooseKEPFileName(target))
            return false;
    }

    return writeUnlessForbidden(target, fromBuild);
}

bool KepCommands::generateKepTo(const QString &target, bool fromBuild)
{
    return m_editor.CheckNamesForGeneration() && writeUnlessForbidden(target, fromBuild);
}

bool KepCommands::writeUnlessForbidden(const QString &target, bool fromBuild)
{
    if (refuseInstallationFolder(target))
        return false;
    m_editor.StoreIncludeFlags();
    writeKepFile(target, fromBuild);
    return true;
}

void KepCommands::writeKepFile(const QString &target, bool fromBuild)
{
    const TVantrelIniFile &ini = settings();
    QString message = Msg::KEPGenerated.arg(target);
    {
        const BusyScope busy(m_editor);
        const ComposedKep composed = ComposeForGeneration(m_editor);
        TXMLKEPFile *kep = composed.kep.get();
        kep->SaveToFile(target, composed.encoding, composed.writeBOM);

        if (ini.ReadBoolSetting(Setting::AutoGenHTMFile)) {
            QStringList lines;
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

bool KepCommands::generateHtmlTo(const QString &target)
{
    if (!m_editor.CheckNamesForGeneration())
        return false;
    if (refuseInstallationFolder(target))
        return false;
    m_editor.StoreIncludeFlags();

    QStringList lines;
    {
        const BusyScope busy(m_editor);
        const auto kep = TXMLFile::Create<TXMLKEPFile>();
        ComposeFromWindow(m_editor, *kep, nullptr);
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
    if (m_editor.CompanyModified()
        && documents.SaveCompany(ini.ReadStringSetting(Setting::LastCompany), true) == SaveResult::Cancelled)
        return;
    if (m_editor.ProgramModified()
        && documents.SaveProgram(ini.ReadStringSetting(Setting::LastProgram), true) == SaveResult::Cancelled)
        return;
    if (!fileName.isEmpty()) {
        importKepFile(fileName);
        return;
    }

    UserDialogs::FileRequest request;
    request.title = Msg::KEPImportTitle;
    request.filter = Msg::KEPFileFilter;
    request.defaultExtension = XmlExtension;
    request.proposedName = ini.ReadStringSetting(Setting::LastImported);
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
            throw VantrelError(Msg::FileNotValid.arg(path, Msg::WordKEP, error.message()));
        }
        // Without a program there is nothing to import; say so before the
        // window is touched.
        if (!kep->NodeFromPath(ProgramInfoSection))
            throw VantrelError(Msg::KEPImportNoProgramInfo.arg(path));
        const auto company = TXMLFile::Create<TXMLCompany>();
        const auto program = TXMLFile::Create<TXMLProgram>();
        kep->Extract(*company, *program);
        m_editor.CompanyToWindow(*company);
        m_editor.ProgramToWindow(*program);
    }

    // The imported data belong to no company or program file until saved.
    TVantrelIniFile &ini = settings();
    ini.WriteStringSetting(Setting::LastImported, path);
    ini.WriteStringSetting(Setting::LastCompany, QString());
    ini.WriteStringSetting(Setting::LastProgram, QString());
    m_editor.SetCompanyModified(true);
    m_editor.SetProgramModified(true);
}
