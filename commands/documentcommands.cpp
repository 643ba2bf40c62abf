// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/documentcommands.h"

#include "editor/editorstate.h"
#include "core/codepage.h"
#include "core/dmmain.h"
#include "core/filename.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "kep/xmlkepfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Compares absolute, cleaned paths, so "/data/x/../a.cml" equals "/data/a.cml". An empty path
// equals nothing, not even another empty one: with no current file, a default name is never taken
// for it.
bool samePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

/// DataFolder, the company's subfolder (none when its stem is empty) and the file.
QString defaultFileName(const QString &companyStem, const QString &fileStem, const QString &extension)
{
    // The stem is appended without a separator, so DataFolder() has to end in a slash. Stems
    // "acme_inc" and "tool" with "pml" give DataFolder() + "acme_inc/tool.pml"; an empty company
    // stem adds no second slash.
    QString folder = dmMain->DataFolder() + companyStem;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + fileStem + u'.' + extension;
}

} // namespace

DocumentCommands::DocumentCommands(EditorState &editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
}

// The handlers capture this, so the returned list must not be run after this object is gone. The
// three plain save actions also carry an enabled state that follows the modified flags; Save All
// is enabled when either document is modified.
CommandActions DocumentCommands::actions()
{
    return {
        {QStringLiteral("actionNewCompany"), [this] { NewCompany(); }},
        {QStringLiteral("actionOpenCompany"), [this] { OpenCompany(); }},
        {QStringLiteral("actionSaveCompany"), [this] { SaveCompanyCommand(); },
         [this] { return m_editor.CompanyModified(); }},
        {QStringLiteral("actionSaveCompanyAs"), [this] { SaveCompanyAs(); }},
        {QStringLiteral("actionNewProgram"), [this] { NewProgram(); }},
        {QStringLiteral("actionOpenProgram"), [this] { OpenProgram(); }},
        {QStringLiteral("actionSaveProgram"), [this] { SaveProgramCommand(); },
         [this] { return m_editor.ProgramModified(); }},
        {QStringLiteral("actionSaveProgramAs"), [this] { SaveProgramAs(); }},
        {QStringLiteral("actionSaveAll"), [this] { SaveAll(); },
         [this] { return m_editor.CompanyModified() || m_editor.ProgramModified(); }},
    };
}

// ---- Names --------------------------------------------------------------------

QString DocumentCommands::FileNameStem(const QString &name)
{
    // Turns a product or company name into a file name part: "C+ Tool 2.0" becomes "cp_tool_20".
    // The mapping is not unique, since "Foo-Bar" and "FooBar" both give "foobar", and a name made
    // up only of removed characters gives an empty stem.
    QString stem = CodePage::throughWindows1252(name);
    stem.replace(u'+', u'p');
    stem.replace(u' ', u'_');
    static const QString removed = QStringLiteral("-!@#$%^&*()=|\\{}[]\"?/<>,.`:';");
    QString kept;
    kept.reserve(stem.size());
    for (const QChar c : std::as_const(stem))
        if (!removed.contains(c))
            kept.append(c);
    return kept.toLower();
}

QString DocumentCommands::DefaultCompanyFileName() const
{
    const QString stem = FileNameStem(m_editor.companyName());
    return defaultFileName(stem, stem, QStringLiteral("cml"));
}

QString DocumentCommands::DefaultProgramFileName() const
{
    // The program lies in the folder named after its company, so renaming the company changes the
    // default place of the program too.
    return defaultFileName(FileNameStem(m_editor.companyName()), FileNameStem(m_editor.programName()),
                           QStringLiteral("pml"));
}

// ---- Saving -------------------------------------------------------------------

SaveResult DocumentCommands::askToSave(const QString &question)
{
    switch (userDialogs().askYesNoCancel(question)) {
    case UserDialogs::Answer::Yes:
        return SaveResult::Saved; // go on and save
    case UserDialogs::Answer::No:
        return SaveResult::Declined;
    // Whatever is neither Yes nor No counts as Cancel, which keeps the document unsaved and stops
    // the calling command.
    default:
        return SaveResult::Cancelled;
    }
}

bool DocumentCommands::confirmReplaceDefault(const QString &defaultName, const QString &currentFile)
{
    // Different names can share a default name; never overwrite another
    // product's file without asking.
    return samePath(defaultName, currentFile) || confirmReplaceChosen(defaultName);
}

// True when the file may be written: it does not exist yet, or the user said Yes. Every other
// answer refuses.
bool DocumentCommands::confirmReplaceChosen(const QString &fileName)
{
    // The save dialog leaves this question to the command.
    if (!FileName::exists(fileName))
        return true;
    return userDialogs().askYesNo(Msg::FileReplaceQuestion.arg(QDir::toNativeSeparators(fileName)))
           == UserDialogs::Answer::Yes;
}

// Tells the user which name is missing and leads them to its field. It does not end the save by
// itself; the callers return Cancelled after it.
void DocumentCommands::refuseBlankName(const QString &word, EditorPage page, const QString &field)
{
    userDialogs().error(word + Msg::NameBlankWhenSaving);
    m_editor.showField(page, field);
}

// Cancelled covers three cases: the user cancelled the question, the company name is blank, or
// replacing an existing file was refused. Declined can only come back when ask is true. A failure
// to write is raised as an error instead of being returned.
SaveResult DocumentCommands::SaveCompany(const QString &fileName, bool ask)
{
    if (ask) {
        // From askToSave, Saved only means that the user said Yes and the save is to go on; the
        // other two results go straight back to the caller.
        const SaveResult answer = askToSave(Msg::CompanyFileChanged.arg(m_editor.companyName()));
        if (answer != SaveResult::Saved)
            return answer;
    }
    if (m_editor.companyName().isEmpty()) {
        refuseBlankName(Msg::WordCompany, EditorPage::CompanyInfo, QStringLiteral("Company_Name"));
        return SaveResult::Cancelled;
    }
    QString target = fileName;
    // Only a default name is checked against an existing file here. A name passed in is written as
    // it is, so a caller with a newly chosen name has to ask first, as SaveCompanyAs does.
    if (target.isEmpty()) {
        target = DefaultCompanyFileName();
        if (!confirmReplaceDefault(target, settings().ReadStringSetting(Setting::LastCompany)))
            return SaveResult::Cancelled;
    }
    {
        // The document is built from the window and written inside this block, so that the busy
        // state is over before the list and status line are updated.
        const BusyScope busy(m_editor);
        const std::unique_ptr<TXMLCompany> company = TXMLFile::Create<TXMLCompany>();
        m_editor.WindowToCompany(*company);
        company->SaveToFile(target);
    }
    // Reached only when SaveToFile did not raise: after a failed write the company still counts as
    // modified and the last file stays the old one.
    m_editor.SetCompanyModified(false);
    settings().WriteStringSetting(Setting::LastCompany, target);
    RefreshRecallList();
    m_editor.ShowStatusFormat(Msg::StatusFileSaved, target);
    return SaveResult::Saved;
}

// Follows the same path as SaveCompany, with the same meaning of its results, and additionally
// stores the Build Options under the program's name once the file is written.
SaveResult DocumentCommands::SaveProgram(const QString &fileName, bool ask)
{
    if (ask) {
        const SaveResult answer = askToSave(Msg::ProgramFileChanged.arg(m_editor.programName()));
        if (answer != SaveResult::Saved)
            return answer;
    }
    if (m_editor.programName().isEmpty()) {
        refuseBlankName(Msg::WordProgram, EditorPage::ProgramInfo, QStringLiteral("Program_Name"));
        return SaveResult::Cancelled;
    }
    QString target = fileName;
    if (target.isEmpty()) {
        target = DefaultProgramFileName();
        if (!confirmReplaceDefault(target, settings().ReadStringSetting(Setting::LastProgram)))
            return SaveResult::Cancelled;
    }
    {
        const BusyScope busy(m_editor);
        const std::unique_ptr<TXMLProgram> program = TXMLFile::Create<TXMLProgram>();
        m_editor.WindowToProgram(*program, false);
        // The set-aside elements must be added before SaveToFile, as only what the program object
        // holds by then reaches the file.
        m_editor.WriteSetAsideElements(*program);
        program->SaveToFile(target);
    }
    m_editor.SetProgramModified(false);
    settings().WriteStringSetting(Setting::LastProgram, target);
    RefreshRecallList();
    m_editor.ShowStatusFormat(Msg::StatusFileSaved, target);
    m_editor.StoreBuildOptions(m_editor.programName());
    return SaveResult::Saved;
}

// ---- Loading ------------------------------------------------------------------

bool DocumentCommands::LoadCompanyFile(const QString &fileName)
{
    // An empty name or a missing file is no error: the result is false and the window stays as it
    // is. LoadLastFiles relies on this when no last file is set.
    if (fileName.isEmpty() || !FileName::exists(fileName))
        return false;
    std::unique_ptr<TXMLCompany> company;
    {
        const BusyScope busy(m_editor);
        try {
            company = TXMLFile::CreateFromFile<TXMLCompany>(fileName);
        } catch (const VantrelError &error) {
            throw VantrelError(Msg::FileNotValid.arg(fileName, Msg::WordCompany, error.message()));
        }
    }
    // The window is filled only after the whole file was read, so an invalid file raises its error
    // and leaves the fields shown before untouched.
    m_editor.CompanyToWindow(*company);
    return true;
}

// False has two meanings, a missing file or a declined repair. Callers that must tell them apart
// test FileName::exists themselves. An unreadable program raises an error that names the file.
bool DocumentCommands::LoadProgramFile(const QString &fileName, std::optional<UserDialogs::Answer> repairAnswer)
{
    if (fileName.isEmpty() || !FileName::exists(fileName))
        return false;
    std::unique_ptr<TXMLProgram> program;
    {
        const BusyScope busy(m_editor);
        try {
            program = TXMLFile::CreateFromFile<TXMLProgram>(fileName, repairAnswer);
        } catch (const ProgramLoadDeclined &) {
            return false; // the user declined the repair: nothing more to say
        } catch (const VantrelError &error) {
            throw VantrelError(Msg::FileNotValid.arg(fileName, Msg::WordProgram, error.message()));
        }
    }
    const int osField = program->FieldIndex(QStringLiteral("Program_OS_Support"));
    QString systems = program->GetFieldValue(osField);
    // AdjustOSList changes the string in place and returns true when the field has to be written
    // back. This happens before ProgramToWindow, so the window shows the adjusted list; the file
    // on disk is not touched here.
    if (TXMLKEPFile::AdjustOSList(systems)) {
        program->SetFieldValue(osField, systems);
        userDialogs().warning(Msg::KEPOSListAdjusted);
    }
    m_editor.ProgramToWindow(*program);
    return true;
}

// ---- Opening ------------------------------------------------------------------

bool DocumentCommands::saveChangesFirst(bool askCompany)
{
    // The program is asked about first, then the company if it is to be replaced too. Only
    // Cancelled stops the caller; Declined goes on and gives the changes up. When the program was
    // saved and the company question is then cancelled, the program stays saved although nothing
    // is opened.
    if (m_editor.ProgramModified()
        && SaveProgram(settings().ReadStringSetting(Setting::LastProgram), true) == SaveResult::Cancelled)
        return false;
    return !askCompany || !m_editor.CompanyModified()
           || SaveCompany(settings().ReadStringSetting(Setting::LastCompany), true) != SaveResult::Cancelled;
}

bool DocumentCommands::OpenCompany(const QString &fileName)
{
    // This has to come before anything is loaded, because opening a company replaces the company
    // fields and empties the program's.
    if (!saveChangesFirst(true))
        return false;
    QString name = fileName;
    if (name.isEmpty()) {
        const UserDialogs::FileRequest request{Msg::OpenCompanyTitle, Msg::CompanyFileFilter, QStringLiteral("cml"),
                                               settings().ReadStringSetting(Setting::LastCompany),
                                               dmMain->DataFolder()};
        const std::optional<QString> chosen = userDialogs().openFileName(request);
        if (!chosen)
            return false;
        name = *chosen;
    }
    LoadCompanyFile(name);
    // Written after loading, so a file that raised an error does not become the current one, and
    // before RefreshRecallList, which takes the folder to list from this setting.
    settings().WriteStringSetting(Setting::LastCompany, name);
    m_companyRecent.add(name);
    StoreRecentList(TVantrelIniFile::CompanyMRUSection, m_companyRecent);
    m_editor.ClearProgramFields(); // a company starts a new, empty program
    RefreshRecallList();
    m_editor.showPage(EditorPage::CompanyInfo);
    m_editor.ShowStatusFormat(Msg::StatusFileOpened, settings().ReadStringSetting(Setting::LastCompany));
    return true;
}

bool DocumentCommands::OpenProgram(const QString &fileName, std::optional<UserDialogs::Answer> repairAnswer)
{
    // Opening a program leaves the company in place, so only program changes are asked about.
    if (!saveChangesFirst(false))
        return false;
    QString name = fileName;
    if (name.isEmpty()) {
        const UserDialogs::FileRequest request{Msg::OpenProgramTitle, Msg::ProgramFileFilter, QStringLiteral("pml"),
                                               settings().ReadStringSetting(Setting::LastProgram),
                                               dmMain->DataFolder()};
        const std::optional<QString> chosen = userDialogs().openFileName(request);
        if (!chosen)
            return false;
        name = *chosen;
    }
    // The existence test narrows the false of LoadProgramFile down to the declined repair.
    if (FileName::exists(name) && !LoadProgramFile(name, repairAnswer))
        return false; // repair declined: window, current file and list stay
    settings().WriteStringSetting(Setting::LastProgram, name);
    m_programRecent.add(name);
    StoreRecentList(TVantrelIniFile::ProgramMRUSection, m_programRecent);
    RefreshRecallList();
    m_editor.showPage(EditorPage::ProgramInfo);
    m_editor.ShowStatusFormat(Msg::StatusFileOpened, settings().ReadStringSetting(Setting::LastProgram));
    return true;
}

// ---- Commands -----------------------------------------------------------------

void DocumentCommands::NewCompany()
{
    // Both documents are emptied below, so changes in either are asked about; NewProgram asks only
    // about the program.
    if (!saveChangesFirst(true))
        return;
    m_editor.ClearCompanyFields();
    m_editor.ClearProgramFields();
    RefreshRecallList();
    m_editor.showPage(EditorPage::CompanyInfo);
    m_editor.ShowStatus(Msg::StatusNewCompany);
}

void DocumentCommands::NewProgram()
{
    if (!saveChangesFirst(false))
        return;
    m_editor.ClearProgramFields();
    m_editor.showPage(EditorPage::ProgramInfo);
    m_editor.ShowStatus(Msg::StatusNewProgram);
}

void DocumentCommands::SaveCompanyCommand()
{
    // Without a current file the setting is empty, and SaveCompany then works out the default name
    // and asks before it replaces a file there.
    SaveCompany(settings().ReadStringSetting(Setting::LastCompany), false);
}

void DocumentCommands::SaveProgramCommand()
{
    SaveProgram(settings().ReadStringSetting(Setting::LastProgram), false);
}

void DocumentCommands::SaveCompanyAs()
{
    const QString current = settings().ReadStringSetting(Setting::LastCompany);
    // A current file is proposed with its full path, a new company by bare name, such as
    // "acme_inc.cml", with the data folder given alongside.
    const QString proposed = current.isEmpty() ? FileNameStem(m_editor.companyName()) + QStringLiteral(".cml") : current;
    const UserDialogs::FileRequest request{Msg::SaveCompanyTitle, Msg::CompanyFileFilter, QStringLiteral("cml"),
                                           proposed, dmMain->DataFolder()};
    const std::optional<QString> chosen = userDialogs().saveFileName(request);
    // The replace question is asked here because SaveCompany does not ask about a name it is
    // given.
    if (chosen && confirmReplaceChosen(*chosen))
        SaveCompany(*chosen, false);
}

void DocumentCommands::SaveProgramAs()
{
    const QString current = settings().ReadStringSetting(Setting::LastProgram);
    const QString proposed = current.isEmpty() ? FileNameStem(m_editor.programName()) + QStringLiteral(".pml") : current;
    const UserDialogs::FileRequest request{Msg::SaveProgramTitle, Msg::ProgramFileFilter, QStringLiteral("pml"),
                                           proposed, dmMain->DataFolder()};
    const std::optional<QString> chosen = userDialogs().saveFileName(request);
    // As for the company, the chosen name is confirmed here, since SaveProgram writes to a given
    // name without asking.
    if (chosen && confirmReplaceChosen(*chosen))
        SaveProgram(*chosen, false);
}

SaveResult DocumentCommands::SaveAll()
{
    // A cancelled company save does not keep the program from being saved, but either one makes
    // the whole result Cancelled. With ask false, Declined cannot occur.
    SaveResult result = SaveResult::Saved;
    if (m_editor.CompanyModified()
        && SaveCompany(settings().ReadStringSetting(Setting::LastCompany), false) == SaveResult::Cancelled)
        result = SaveResult::Cancelled;
    if (m_editor.ProgramModified()
        && SaveProgram(settings().ReadStringSetting(Setting::LastProgram), false) == SaveResult::Cancelled)
        result = SaveResult::Cancelled;
    return result;
}

void DocumentCommands::OpenRecentCompany(const QString &path)
{
    openRecent(m_companyRecent, TVantrelIniFile::CompanyMRUSection, path, [this, path] { return OpenCompany(path); });
}

void DocumentCommands::OpenRecentProgram(const QString &path)
{
    openRecent(m_programRecent, TVantrelIniFile::ProgramMRUSection, path, [this, path] { return OpenProgram(path); });
}

// Runs open for an entry of a recent list and keeps that list in step with the outcome: an entry
// that did not open is dropped.
void DocumentCommands::openRecent(RecentFileList &list, const QString &section, const QString &path,
                                  const std::function<bool()> &open)
{
    bool opened = false;
    try {
        opened = open();
    } catch (...) {
        list.remove(path); // the stored list follows at the next open
        // Passed on so that the caller still learns of the error; the store at the end is skipped
        // in this case.
        throw;
    }
    if (!opened)
        list.remove(path);
    // A successful open has stored the list already; this call is what makes a removal above
    // lasting.
    StoreRecentList(section, list);
}

void DocumentCommands::OpenRecall(const QString &fileName)
{
    // The recall list holds bare file names from the folder of the current company, so the folder
    // is put back in front: "tool.pml" beside "/data/acme/acme.cml" opens "/data/acme/tool.pml".
    const QString folder = QFileInfo(settings().ReadStringSetting(Setting::LastCompany)).absolutePath();
    OpenProgram(QDir(folder).filePath(fileName));
}

// ---- Lists --------------------------------------------------------------------

void DocumentCommands::StoreRecentList(const QString &section, const RecentFileList &list)
{
    QList<QPair<QString, QString>> entries;
    // Each path is stored as the key of an entry with an empty value, in list order;
    // ReadRecentLists reads the same sections back.
    for (const QString &path : list.entries())
        entries.append({path, QString()});
    settings().ReplaceSection(section, entries);
}

void DocumentCommands::ReadRecentLists()
{
    m_companyRecent.assign(settings().ReadSection(TVantrelIniFile::CompanyMRUSection));
    m_programRecent.assign(settings().ReadSection(TVantrelIniFile::ProgramMRUSection));
}

void DocumentCommands::RefreshRecallList()
{
    // Cleared before the early return, so that without a current company the list is empty instead
    // of showing the programs of the previous one.
    m_recall.clear();
    const QString company = settings().ReadStringSetting(Setting::LastCompany);
    if (company.isEmpty())
        return;
    // Sorted by name, as a folder listing shows them here.
    const QDir folder = QFileInfo(company).absoluteDir();
    // Filtered here: a name filter of the listing compiles a regular
    // expression each time. QDir's filters ignore letter case, and so does this.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (name.endsWith(QLatin1String(".pml"), Qt::CaseInsensitive))
            m_recall.append(name);
}

void DocumentCommands::LoadLastFiles()
{
    // Each file has its own try block, so a company that cannot be loaded does not keep the
    // program from loading. Errors are shown here instead of being raised to the caller.
    const QString company = settings().ReadStringSetting(Setting::LastCompany);
    try {
        LoadCompanyFile(company);
    } catch (const VantrelError &error) {
        // The setting is emptied so that the next call does not fail on the same invalid file
        // again. A file that is merely missing raises nothing and keeps its setting.
        settings().WriteStringSetting(Setting::LastCompany, QString());
        userDialogs().error(error.message());
    }
    const QString program = settings().ReadStringSetting(Setting::LastProgram);
    try {
        // False for an existing file means that the repair was declined, and the program is
        // forgotten. For a missing file the setting stays, so it loads again once the file is
        // back.
        if (!LoadProgramFile(program) && FileName::exists(program))
            settings().WriteStringSetting(Setting::LastProgram, QString()); // repair declined
    } catch (const VantrelError &error) {
        settings().WriteStringSetting(Setting::LastProgram, QString());
        userDialogs().error(error.message());
    }
}
