// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/headlesscommands.h"

#include "cli/clicommandline.h"
#include "cli/clicontext.h"
#include "cli/clierror.h"
#include "cli/clifiles.h"
#include "cli/passwordsource.h"
#include "cli/readonlypasswordstore.h"
#include "commands/buildcommand.h"
#include "commands/commandguard.h"
#include "commands/documentcommands.h"
#include "commands/kepcommands.h"
#include "cli/headlesseditor.h"
#include "commands/spellcheck.h"
#include "commands/verifycommands.h"
#include "core/atomicfile.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/passwordstore.h"
#include "core/vantrelerror.h"
#include "kep/xmlkepfile.h"
#include "signing/keyringpasswordstore.h"
#include "signing/signingservice.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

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
    // Said apart from what the command prints, so that a script can tell.
    std::fputs((Msg::CliUsingExample.arg(company, program) + u'\n').toLocal8Bit().constData(), stderr);
    return {CliFiles::inputFile(company), CliFiles::inputFile(program), true};
}

/// Readies the private settings for the headless editor: its start
/// reloads no last files and checks for no update.
void prepareSettings(TVantrelIniFile &settings)
{
    settings.WriteStringSetting(Setting::LastCompany, QString());
    settings.WriteStringSetting(Setting::LastProgram, QString());
    settings.WriteBoolSetting(Setting::AutoUpdate, false);
}

/// The encoding of the generated KEP file: the settings', with what
/// --encoding, --bom and --no-bom say in their place for this run.
KepEncoding kepEncoding(const TVantrelIniFile &settings, const CliCommandLine &line)
{
    KepEncoding encoding = KepEncoding::fromSettings(settings);
    const QString name = line.value(QStringLiteral("--encoding"));
    if (name == QLatin1String("none")) {
        encoding.encodeMode = 0;
    } else if (name == QLatin1String("auto")) {
        encoding.encodeMode = 1;
    } else if (!name.isEmpty()) {
        encoding.encodeMode = 2;
        encoding.encodeString = name;
    }
    if (line.has(QStringLiteral("--bom")))
        encoding.writeBOM = true;
    if (line.has(QStringLiteral("--no-bom")))
        encoding.writeBOM = false;
    return encoding;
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
/// The repair a program file may need is declined unless --repair is given
/// (the question is printed with its answer). A declined repair and a file
/// the editor did not take end the run with status 1.
void openDocuments(HeadlessEditor &editor, const Documents &files, const CliCommandLine &line)
{
    const QList<IncludeChoice> choices = includeChoices(editor, line);
    const bool repair = line.has(QStringLiteral("--repair"));
    bool opened = false;
    step([&] { opened = editor.documents().OpenCompany(files.company); });
    if (!opened)
        throw CliError(ExitStatus::Failed, Msg::CliNotOpened.arg(files.company));
    step([&] {
        opened = editor.documents().OpenProgram(files.program,
                                                repair ? UserDialogs::Answer::Ok : UserDialogs::Answer::Cancel);
    });
    if (!opened) {
        // A program file that is there fails to open, without a message of
        // its own, only when its repair was declined.
        throw CliError(ExitStatus::Failed, (repair ? Msg::CliNotOpened : Msg::CliRepairDeclined).arg(files.program));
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

/// verify --spelling: the unknown words as report lines. A missing main
/// dictionary is bad input (exit status 2), with the message that says how
/// to install it.
QStringList unknownWords(const HeadlessEditor &editor, const QString &dictionary)
{
    try {
        return SpellCheck::unknownWords(spellingFields(editor), dictionary);
    } catch (const VantrelError &error) {
        throw usageError(error.message());
    }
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
    prepareSettings(context.settings());

    HeadlessEditor editor;
    openDocuments(editor, files, line);

    // generate does not verify first: that is the verify command. Without
    // --output, the name the editor proposes, in the current folder.
    const QString target = !output.isEmpty()
        ? output
        : QDir::current().absoluteFilePath(QFileInfo(KepCommands::of(editor).proposedKepFileName()).fileName());
    const int errors = dialogs.errorCount();
    bool written = false;
    const KepEncoding encoding = kepEncoding(context.settings(), line);
    // The page comes from the document the KEP file was written from: the
    // fields do not change in between.
    std::unique_ptr<TXMLKEPFile> composed;
    step([&] { written = KepCommands::of(editor).generateKepTo(target, encoding, &composed); });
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
    if (!html.isEmpty())
        step([&] { KepCommands::of(editor).generateHtmlTo(html, composed.get()); });
    return dialogs.errorCount() == errors ? ExitStatus::Success : ExitStatus::Failed;
}

int runVerify(const CliCommandLine &line, CliContext &context)
{
    CliDialogs &dialogs = context.dialogs();
    const Documents files = documentFiles(line, context.context());
    const QString report = line.has(QStringLiteral("--report"))
        ? CliFiles::outputFile(line.value(QStringLiteral("--report")))
        : QString();
    prepareSettings(context.settings());

    HeadlessEditor editor;
    openDocuments(editor, files, line);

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
        const QStringList words = unknownWords(editor, line.value(QStringLiteral("--dictionary")));
        for (const QString &word : words)
            dialogs.printOut(word);
        misspelt = !words.isEmpty();
    }
    return result->errorTotal() == 0 && !misspelt && dialogs.errorCount() == errors ? ExitStatus::Success
                                                                                   : ExitStatus::Failed;
}

int runImport(const CliCommandLine &line, CliContext &context)
{
    const QString kep = CliFiles::inputFile(line.fileArgument());
    const QString companyOut = CliFiles::outputFile(line.value(QStringLiteral("--company-out")));
    const QString programOut = CliFiles::outputFile(line.value(QStringLiteral("--program-out")));
    prepareSettings(context.settings());

    HeadlessEditor editor;
    step([&] { KepCommands::of(editor).ImportKEP(kep); });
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
    for (const QString &option : {QStringLiteral("--password-file"), QStringLiteral("--pin-file")}) {
        if (line.has(option))
            CliFiles::inputFile(line.value(option), CliFiles::Accept::FileOrPipe);
    }
    PasswordSource source(line.value(QStringLiteral("--password-file")));
    PasswordSource pinSource(line.value(QStringLiteral("--pin-file")), PasswordSource::Secret::TokenPin);
    prepareSettings(context.settings());

    // The Build Options' password comes from the keyring when one answers;
    // nothing is written to it.
    KeyringPasswordStore keyring;
    ReadOnlyPasswordStore passwords(&keyring);
    const InstalledPasswordStore installed(passwords);

    HeadlessEditor editor;
    openDocuments(editor, files, line);

    // When the Build Options hold no password or ask for it, it is found
    // before the build starts, so that a missing one stops nothing halfway.
    BuildAnswers answers;
    const BuildOptions options = editor.buildOptions();
    if (!options.keyUri.isEmpty()) {
        // A PIN the keyring remembers for the token needs none from here.
        if (passwordStore().read(SigningService::pinEntry(options.keyUri)).status != PasswordStore::Status::Done)
            answers.password = pinSource.password();
    } else if (!options.pfxFile.isEmpty()) {
        answers.password = source.buildPassword(options.password);
        const bool kept = source.origin().isEmpty();
        answers.passwordOrigin = kept ? editor.buildPasswordOrigin() : source.origin();
        if (kept && line.has(QStringLiteral("--password-file")))
            answers.passwordOrigin += Msg::PasswordFileNotUsed;
    }
    answers.errors = line.has(QStringLiteral("--ignore-errors")) ? UserDialogs::Answer::Ignore : UserDialogs::Answer::Ok;

    BuildCommand::Outcome outcome = BuildCommand::Outcome::Stopped;
    step([&] { outcome = BuildCommand::of(editor).Build(answers); });
    if (outcome == BuildCommand::Outcome::Built)
        return ExitStatus::Success;

    // Errors stopped the build: where the editor opens the report, show its
    // errors as verify prints them.
    if (outcome == BuildCommand::Outcome::StoppedByErrors) {
        std::optional<VerificationResult> result;
        CommandGuard::run([&] { result = VerifyCommands::of(editor).verifyEntriesReport(); });
        if (result) {
            for (const QString &error : result->errorLines())
                dialogs.printErr(error);
        }
    }
    return ExitStatus::Failed;
}
