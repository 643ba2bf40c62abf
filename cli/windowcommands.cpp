#include "cli/windowcommands.h"

#include "app/buildcommand.h"
#include "app/commandguard.h"
#include "app/documentcommands.h"
#include "app/extensionpages.h"
#include "app/fieldwidgets.h"
#include "app/kepextensiontabsheet.h"
#include "app/kepcommands.h"
#include "app/mainwindowpages.h"
#include "app/spellfields.h"
#include "app/tfrmmain.h"
#include "app/verifycommands.h"
#include "cli/clicommandline.h"
#include "cli/clicontext.h"
#include "cli/clierror.h"
#include "cli/clifiles.h"
#include "cli/clispelling.h"
#include "cli/passwordsource.h"
#include "cli/readonlypasswordstore.h"
#include "documents/atomicfile.h"
#include "documents/dmmain.h"
#include "documents/messages.h"
#include "signing/keyringpasswordstore.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

namespace {

/// The company and program files a command works on.
struct Documents
{
    QString company;
    QString program;
    bool example = false; // the shipped example, no file was named
};

Documents documentFiles(const CliCommandLine &line, const TdmMain &context)
{
    if (line.has(QStringLiteral("--company")))
        return {CliFiles::inputFile(line.value(QStringLiteral("--company"))),
                CliFiles::inputFile(line.value(QStringLiteral("--program"))), false};
    const QDir examples(context.ExeFolder() + QStringLiteral("examples"));
    const QString company = examples.filePath(CliFiles::ExampleCompany);
    const QString program = examples.filePath(CliFiles::ExampleProgram);
    if (!QFileInfo(company).isFile() || !QFileInfo(program).isFile())
        throw usageError(Msg::CliNoExample.arg(examples.path(), CliFiles::ExampleCompany, CliFiles::ExampleProgram));
    return {CliFiles::inputFile(company), CliFiles::inputFile(program), true};
}

/// Readies the private settings for a window that is never shown: its start
/// reloads no last files and checks for no update, and the options of the
/// command line override their settings for this run.
void prepareSettings(TVantrelIniFile &settings, const CliCommandLine &line)
{
    settings.WriteStringSetting(Setting::LastCompany, QString());
    settings.WriteStringSetting(Setting::LastProgram, QString());
    settings.WriteBoolSetting(Setting::AutoUpdate, false);

    const QString encoding = line.value(QStringLiteral("--encoding"));
    if (encoding == QLatin1String("none")) {
        settings.WriteIntegerSetting(Setting::EncodeMode, 0);
    } else if (encoding == QLatin1String("auto")) {
        settings.WriteIntegerSetting(Setting::EncodeMode, 1);
    } else if (!encoding.isEmpty()) {
        settings.WriteIntegerSetting(Setting::EncodeMode, 2);
        settings.WriteStringSetting(Setting::EncodeString, encoding);
    }
    if (line.has(QStringLiteral("--bom")))
        settings.WriteBoolSetting(Setting::WriteBOM, true);
    if (line.has(QStringLiteral("--no-bom")))
        settings.WriteBoolSetting(Setting::WriteBOM, false);
}

/// Runs a step of the editor inside its own command frame: what it raises is
/// shown as the editor shows it. Without a message of its own a failed step
/// ends the run with status 1.
void step(const std::function<void()> &body)
{
    if (!CommandGuard::run(body))
        throw CliError(ExitStatus::Failed, QString());
}

/// What --include and --exclude set: an extension page's include box for
/// this run. Generation stores the boxes in the private settings only.
struct IncludeChoice
{
    TKEPExtensionTabSheet *page;
    bool include;
};

/// The choices of the command line; a name no page has is bad usage.
QList<IncludeChoice> includeChoices(const TfrmMain &window, const CliCommandLine &line)
{
    QList<IncludeChoice> choices;
    for (const auto &[option, include] : {std::pair{QStringLiteral("--include"), true},
                                          std::pair{QStringLiteral("--exclude"), false}}) {
        for (const QString &name : line.values(option)) {
            TKEPExtensionTabSheet *page = window.extensionPages().page(name);
            if (!page)
                throw usageError(Msg::CliUsageUnknownExtension.arg(option, name));
            choices.append({page, include});
        }
    }
    return choices;
}

/// Sets the boxes after the program was opened, which restored its own.
void applyIncludeChoices(const QList<IncludeChoice> &choices)
{
    for (const IncludeChoice &choice : choices)
        choice.page->setIncluded(choice.include);
}

/// Opens the company and then the program, as the user would. A declined
/// repair (the question was printed with its answer) and a file the window
/// did not take end the run with status 1.
void openDocuments(TfrmMain &window, CliContext &context, const Documents &files, const CliCommandLine &line)
{
    CliDialogs &dialogs = context.dialogs();
    dialogs.answer(Msg::ProgramOutdatedADDS,
                   line.has(QStringLiteral("--repair")) ? UserDialogs::Answer::Ok : UserDialogs::Answer::Cancel);
    bool opened = false;
    step([&] { opened = window.documents().OpenCompany(files.company); });
    if (!opened)
        throw CliError(ExitStatus::Failed, Msg::CliNotOpened.arg(files.company));
    const qsizetype asked = dialogs.questions().size();
    step([&] { opened = window.documents().OpenProgram(files.program); });
    if (!opened) {
        const bool declined = dialogs.questions().mid(asked).contains(Msg::ProgramOutdatedADDS);
        throw CliError(ExitStatus::Failed,
                       (declined ? Msg::CliRepairDeclined : Msg::CliNotOpened).arg(files.program));
    }
}

/// The report as a page of its own. It holds field values as markup, as the
/// report window shows them; a browser that opens it may run nothing and
/// load nothing, like the report window.
void writeReport(const QString &fileName, const VerificationResult &result)
{
    const QString page = QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                                        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">\r\n"
                                        "<title>%1</title>\r\n</head>\r\n<body>\r\n%2\r\n</body>\r\n</html>\r\n")
                             .arg(Msg::ReportWindowCaption.toHtmlEscaped(), result.reportHtml());
    const QByteArray bytes = page.toUtf8();
    QString error;
    if (!AtomicFile::write(fileName, bytes, AtomicFile::Access::Keep, &error))
        throw CliError(ExitStatus::Failed, Msg::CliCannotWrite.arg(fileName, error));
}

/// The window's company and program text fields as the spell check visits them.
QList<SpellingField> spellingFields(TfrmMain &window)
{
    QList<SpellingField> fields;
    for (const SpellTarget &target : SpellFields::ofDocuments(window))
        fields.append({target.field->objectName(), FieldWidgets::textOf(target.field), target.language});
    return fields;
}

} // namespace

int runGenerate(const CliCommandLine &line, CliContext &context)
{
    CliDialogs &dialogs = context.dialogs();
    const Documents files = documentFiles(line, context.context());
    const QString output = line.has(QStringLiteral("--output"))
        ? CliFiles::outputFile(line.value(QStringLiteral("--output")))
        : QString();
    QString html = line.has(QStringLiteral("--html")) ? CliFiles::outputFile(line.value(QStringLiteral("--html")))
                                                      : QString();
    prepareSettings(context.settings(), line);

    TfrmMain window;
    const QList<IncludeChoice> choices = includeChoices(window, line);
    openDocuments(window, context, files, line);
    applyIncludeChoices(choices);

    // generate does not verify: that is the verify command.
    dialogs.answer(Msg::KEPVerifyFirst, UserDialogs::Answer::No, true);
    QString target;
    dialogs.answerSaveFile([&](const UserDialogs::FileRequest &request) {
        // Without --output, the name the editor proposes, in the current folder.
        target = !output.isEmpty() ? output
                                   : QDir::current().absoluteFilePath(QFileInfo(request.proposedName).fileName());
        return std::optional<QString>(target);
    });
    const int errors = dialogs.errorCount();
    bool written = false;
    step([&] { written = KepCommands::of(window).GenerateKEP(false); });
    if (!written)
        return ExitStatus::Failed;

    // The example comes with its page, unless the settings wrote it already.
    if (html.isEmpty() && files.example && !context.settings().ReadBoolSetting(Setting::AutoGenHTMFile))
        html = KepFiles::pageFileName(target);
    if (!html.isEmpty()) {
        dialogs.answerSaveFile([&](const UserDialogs::FileRequest &) { return std::optional<QString>(html); });
        step([&] { KepCommands::of(window).GenerateHTML(); });
    }
    return dialogs.errorCount() == errors ? ExitStatus::Success : ExitStatus::Failed;
}

int runVerify(const CliCommandLine &line, CliContext &context)
{
    CliDialogs &dialogs = context.dialogs();
    const Documents files = documentFiles(line, context.context());
    const QString report = line.has(QStringLiteral("--report"))
        ? CliFiles::outputFile(line.value(QStringLiteral("--report")))
        : QString();
    prepareSettings(context.settings(), line);

    TfrmMain window;
    const QList<IncludeChoice> choices = includeChoices(window, line);
    openDocuments(window, context, files, line);
    applyIncludeChoices(choices);

    const int errors = dialogs.errorCount();
    std::optional<VerificationResult> result;
    step([&] { result = VerifyCommands::of(window).verifyEntriesReport(); });
    if (!result)
        return ExitStatus::Failed;
    for (const QString &error : result->errorLines())
        dialogs.printOut(error);
    if (!report.isEmpty())
        writeReport(report, *result);
    bool misspelt = false;
    if (line.has(QStringLiteral("--spelling")) || line.has(QStringLiteral("--dictionary"))) {
        const QStringList words = cliSpellingLines(spellingFields(window), line.value(QStringLiteral("--dictionary")));
        for (const QString &word : words)
            dialogs.printOut(word);
        misspelt = !words.isEmpty();
    }
    return result->errorTotal() == 0 && !misspelt && dialogs.errorCount() == errors ? ExitStatus::Success
                                                                                   : ExitStatus::Failed;
}

int runImport(const CliCommandLine &line, CliContext &context)
{
    CliDialogs &dialogs = context.dialogs();
    const QString kep = CliFiles::inputFile(line.fileArgument());
    const QString companyOut = CliFiles::outputFile(line.value(QStringLiteral("--company-out")));
    const QString programOut = CliFiles::outputFile(line.value(QStringLiteral("--program-out")));
    prepareSettings(context.settings(), line);

    TfrmMain window;
    dialogs.answerOpenFile([&](const UserDialogs::FileRequest &) { return std::optional<QString>(kep); });
    step([&] { KepCommands::of(window).ImportKEP(); });
    // A successful import leaves both documents modified; a failed one
    // showed its message and changed nothing.
    if (!window.CompanyModified() || !window.ProgramModified())
        return ExitStatus::Failed;

    // Each document is saved whatever became of the other.
    SaveResult company = SaveResult::Cancelled;
    SaveResult program = SaveResult::Cancelled;
    CommandGuard::run([&] { company = window.documents().SaveCompany(companyOut, false); });
    CommandGuard::run([&] { program = window.documents().SaveProgram(programOut, false); });
    return company == SaveResult::Saved && program == SaveResult::Saved ? ExitStatus::Success : ExitStatus::Failed;
}

int runBuild(const CliCommandLine &line, CliContext &context)
{
    CliDialogs &dialogs = context.dialogs();
    const Documents files = documentFiles(line, context.context());
    if (line.has(QStringLiteral("--password-file")))
        CliFiles::inputFile(line.value(QStringLiteral("--password-file")));
    PasswordSource source(line.value(QStringLiteral("--password-file")));
    prepareSettings(context.settings(), line);

    // The Build Options' password comes from the keyring when one answers;
    // nothing is written to it.
    KeyringPasswordStore keyring;
    ReadOnlyPasswordStore passwords(&keyring);
    const InstalledPasswordStore installed(passwords);

    TfrmMain window;
    const QList<IncludeChoice> choices = includeChoices(window, line);
    openDocuments(window, context, files, line);
    applyIncludeChoices(choices);

    // When the Build Options hold no password or ask for it, it is found
    // before the build starts, so that a missing one stops nothing halfway.
    const MainWindowPages &pages = window.pages();
    std::optional<QString> password;
    if (!pages.editBuildPFX()->text().isEmpty()) {
        password = source.buildPassword(pages.editBuildPwd()->text());
        pages.editBuildPwd()->setText(*password);
    }
    dialogs.answerPassword([&] { return password; }); // a password that is itself "?"
    const bool ignoreErrors = line.has(QStringLiteral("--ignore-errors"));
    dialogs.answer(Msg::ReportBuildErrors, ignoreErrors ? UserDialogs::Answer::Ignore : UserDialogs::Answer::Ok);

    const qsizetype asked = dialogs.questions().size();
    bool built = false;
    step([&] { built = BuildCommand::of(window).Build(); });
    if (built)
        return ExitStatus::Success;

    // Errors stopped the build: where the editor opens the report, show its
    // errors as verify prints them.
    const QStringList questions = dialogs.questions().mid(asked);
    const bool stoppedByErrors = !ignoreErrors && std::any_of(questions.begin(), questions.end(), [](const QString &q) {
        return CliDialogs::matchesFormat(Msg::ReportBuildErrors, q);
    });
    if (stoppedByErrors) {
        std::optional<VerificationResult> result;
        CommandGuard::run([&] { result = VerifyCommands::of(window).verifyEntriesReport(); });
        if (result) {
            for (const QString &error : result->errorLines())
                dialogs.printErr(error);
        }
    }
    return ExitStatus::Failed;
}
