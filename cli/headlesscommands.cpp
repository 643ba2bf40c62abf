#include "cli/headlesscommands.h"

#include "cli/clicommandline.h"
#include "cli/clicontext.h"
#include "cli/clierror.h"
#include "cli/clifiles.h"
#include "cli/clispelling.h"
#include "cli/passwordsource.h"
#include "cli/readonlypasswordstore.h"
#include "commands/buildcommand.h"
#include "commands/commandguard.h"
#include "commands/documentcommands.h"
#include "commands/kepcommands.h"
#include "cli/headlesseditor.h"
#include "commands/verifycommands.h"
#include "core/atomicfile.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "signing/keyringpasswordstore.h"

#include <QDir>
#include <QFileInfo>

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

/// Readies the private settings for the headless editor: its start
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
    ExtensionPageState *page;
    bool include;
};

/// The choices of the command line; a name no page has is bad usage.
QList<IncludeChoice> includeChoices(const HeadlessEditor &editor, const CliCommandLine &line)
{
    QList<IncludeChoice> choices;
    for (const auto &[option, include] : {std::pair{QStringLiteral("--include"), true},
                                          std::pair{QStringLiteral("--exclude"), false}}) {
        for (const QString &name : line.values(option)) {
            ExtensionPageState *page = editor.form().extensionPage(name);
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

/// Opens the company and then the program, as the user would, and then sets
/// the include boxes the command line names (checked before anything opens).
/// A declined repair (the question was printed with its answer) and a file
/// the editor did not take end the run with status 1.
void openDocuments(HeadlessEditor &editor, CliContext &context, const Documents &files, const CliCommandLine &line)
{
    const QList<IncludeChoice> choices = includeChoices(editor, line);
    CliDialogs &dialogs = context.dialogs();
    dialogs.answer(Msg::ProgramOutdatedADDS,
                   line.has(QStringLiteral("--repair")) ? UserDialogs::Answer::Ok : UserDialogs::Answer::Cancel);
    bool opened = false;
    step([&] { opened = editor.documents().OpenCompany(files.company); });
    if (!opened)
        throw CliError(ExitStatus::Failed, Msg::CliNotOpened.arg(files.company));
    const qsizetype asked = dialogs.questions().size();
    step([&] { opened = editor.documents().OpenProgram(files.program); });
    if (!opened) {
        const bool declined = dialogs.questions().mid(asked).contains(Msg::ProgramOutdatedADDS);
        throw CliError(ExitStatus::Failed,
                       (declined ? Msg::CliRepairDeclined : Msg::CliNotOpened).arg(files.program));
    }
    applyIncludeChoices(choices);
}

/// The report as a page of its own. It holds field values as markup, as the
/// report window shows them; a browser that opens it may run nothing and
/// load nothing, like the report editor.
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

/// The company and program text fields as the editor's spell check visits them.
QList<SpellingField> spellingFields(const HeadlessEditor &editor)
{
    QList<SpellingField> fields;
    for (const FormModel::TextField &field : editor.form().textFields())
        fields.append({field.name, field.text, field.language});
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

    HeadlessEditor editor;
    openDocuments(editor, context, files, line);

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
    step([&] { written = KepCommands::of(editor).GenerateKEP(false); });
    if (!written)
        return ExitStatus::Failed;

    // The example comes with its page, unless the settings wrote it already.
    if (html.isEmpty() && files.example && !context.settings().ReadBoolSetting(Setting::AutoGenHTMFile)) {
        const QString page = KepFiles::pageFileName(target);
        if (QFileInfo(page).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
            dialogs.printOut(Msg::KEPHtmlWouldReplaceKep.arg(page));
        else
            html = page;
    }
    if (!html.isEmpty()) {
        dialogs.answerSaveFile([&](const UserDialogs::FileRequest &) { return std::optional<QString>(html); });
        step([&] { KepCommands::of(editor).GenerateHTML(); });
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

    HeadlessEditor editor;
    openDocuments(editor, context, files, line);

    const int errors = dialogs.errorCount();
    std::optional<VerificationResult> result;
    step([&] { result = VerifyCommands::of(editor).verifyEntriesReport(); });
    if (!result)
        return ExitStatus::Failed;
    for (const QString &error : result->errorLines())
        dialogs.printOut(error);
    if (!report.isEmpty())
        writeReport(report, *result);
    bool misspelt = false;
    if (line.has(QStringLiteral("--spelling")) || line.has(QStringLiteral("--dictionary"))) {
        const QStringList words = cliSpellingLines(spellingFields(editor), line.value(QStringLiteral("--dictionary")));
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

    HeadlessEditor editor;
    dialogs.answerOpenFile([&](const UserDialogs::FileRequest &) { return std::optional<QString>(kep); });
    step([&] { KepCommands::of(editor).ImportKEP(); });
    // A successful import leaves both documents modified; a failed one
    // showed its message and changed nothing.
    if (!editor.CompanyModified() || !editor.ProgramModified())
        return ExitStatus::Failed;

    // Each document is saved whatever became of the other.
    SaveResult company = SaveResult::Cancelled;
    SaveResult program = SaveResult::Cancelled;
    CommandGuard::run([&] { company = editor.documents().SaveCompany(companyOut, false); });
    CommandGuard::run([&] { program = editor.documents().SaveProgram(programOut, false); });
    return company == SaveResult::Saved && program == SaveResult::Saved ? ExitStatus::Success : ExitStatus::Failed;
}

int runBuild(const CliCommandLine &line, CliContext &context)
{
    CliDialogs &dialogs = context.dialogs();
    const Documents files = documentFiles(line, context.context());
    if (line.has(QStringLiteral("--password-file")))
        CliFiles::inputFile(line.value(QStringLiteral("--password-file")), CliFiles::Accept::FileOrPipe);
    PasswordSource source(line.value(QStringLiteral("--password-file")));
    prepareSettings(context.settings(), line);

    // The Build Options' password comes from the keyring when one answers;
    // nothing is written to it.
    KeyringPasswordStore keyring;
    ReadOnlyPasswordStore passwords(&keyring);
    const InstalledPasswordStore installed(passwords);

    HeadlessEditor editor;
    openDocuments(editor, context, files, line);

    // When the Build Options hold no password or ask for it, it is found
    // before the build starts, so that a missing one stops nothing halfway.
    BuildOptions options = editor.buildOptions();
    std::optional<QString> password;
    if (!options.pfxFile.isEmpty()) {
        password = source.buildPassword(options.password);
        options.password = *password;
        editor.setBuildOptions(options);
    }
    dialogs.answerPassword([&] { return password; }); // a password that is itself "?"
    const bool ignoreErrors = line.has(QStringLiteral("--ignore-errors"));
    dialogs.answer(Msg::ReportBuildErrors, ignoreErrors ? UserDialogs::Answer::Ignore : UserDialogs::Answer::Ok);

    const qsizetype asked = dialogs.questions().size();
    bool built = false;
    step([&] { built = BuildCommand::of(editor).Build(); });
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
        CommandGuard::run([&] { result = VerifyCommands::of(editor).verifyEntriesReport(); });
        if (result) {
            for (const QString &error : result->errorLines())
                dialogs.printErr(error);
        }
    }
    return ExitStatus::Failed;
}
