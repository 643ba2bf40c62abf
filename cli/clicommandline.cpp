// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clicommandline.h"

#include "cli/clierror.h"
#include "core/filename.h"
#include "core/messages.h"

#include <array>
#include <span>

namespace {

using Command = CliCommandLine::Command;

// One row per option a command accepts; parse() refuses a name that has no row in the command's
// own table.
struct OptionSpec
{
    const char *name;
    bool takesValue;
    bool repeatable = false; // each use adds a value (values())
};

// Ties a command to its word, its options and those it cannot run without. The spans only point at
// the arrays above, so these must be static like the table itself.
struct CommandSpec
{
    Command command;
    const char *name;
    bool takesFile;
    std::span<const OptionSpec> options;
    std::span<const char *const> required;
};

// The table is the contract of --help (the help text names the same options).
constexpr OptionSpec generateOptions[] = {
    {"--company", true}, {"--program", true}, {"--output", true}, {"--html", true},
    {"--encoding", true}, {"--bom", false}, {"--no-bom", false}, {"--repair", false},
    {"--include", true, true}, {"--exclude", true, true},
};
constexpr OptionSpec verifyOptions[] = {
    {"--company", true}, {"--program", true}, {"--report", true}, {"--repair", false},
    {"--spelling", false}, {"--dictionary", true}, {"--include", true, true}, {"--exclude", true, true},
};
constexpr OptionSpec importOptions[] = {
    {"--company-out", true}, {"--program-out", true},
};
constexpr OptionSpec signOptions[] = {
    {"--pfx", true}, {"--key", true}, {"--chain", true}, {"--digest", true},
    {"--password-file", true}, {"--pin-file", true}, {"--output", true}, {"--ca", true},
};
constexpr OptionSpec verifySignatureOptions[] = {
    {"--ca", true}, {"--crl", true},
};
constexpr OptionSpec tokensOptions[] = {
    {"--pin-file", true},
};
constexpr OptionSpec buildOptions[] = {
    {"--company", true}, {"--program", true}, {"--password-file", true}, {"--pin-file", true},
    {"--ignore-errors", false}, {"--repair", false}, {"--include", true, true}, {"--exclude", true, true},
};

constexpr const char *importRequired[] = {"--company-out", "--program-out"};
constexpr const char *buildRequired[] = {"--company", "--program"};

// The count must match the rows: with too few rows, the entries left over would hold Command::Help
// and a null name. Help and Version have no row because parse() recognises them by itself.
constexpr std::array<CommandSpec, 7> commands = {{
    {Command::Generate, "generate", false, generateOptions, {}},
    {Command::Verify, "verify", false, verifyOptions, {}},
    {Command::Import, "import", true, importOptions, importRequired},
    {Command::Sign, "sign", true, signOptions, {}},
    {Command::VerifySignature, "verify-signature", true, verifySignatureOptions, {}},
    {Command::Tokens, "tokens", false, tokensOptions, {}},
    {Command::Build, "build", false, buildOptions, buildRequired},
}};

// Names match exactly, case included. The pointer leads into the static table, so it stays valid
// after the call; null means the word is no command.
const CommandSpec *findCommand(const QString &name)
{
    for (const CommandSpec &spec : commands) {
        if (name == QLatin1String(spec.name))
            return &spec;
    }
    return nullptr;
}

// Looks only at the options of this command, so "--html" is found for generate but not for verify.
const OptionSpec *findOption(const CommandSpec &spec, const QString &name)
{
    for (const OptionSpec &option : spec.options) {
        if (name == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

/// --help and -h count only where an option may stand: never as the value
/// of an option (so "--output -h" writes a file named -h) nor after "--".
bool isHelp(const QString &argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

/// "--name=value" as its name and value; inlineValue says whether "=" was there.
struct SplitOption
{
    QString name;
    QString value;
    bool inlineValue = false;
};

// Splits at the first "=", so "--output=a=b" gives "--output" and "a=b". "--output=" gives an
// empty value with inlineValue set, which lets parse() report a missing value instead of taking
// the next argument.
SplitOption splitOption(const QString &argument)
{
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return {argument, QString(), false};
    return {argument.left(equals), argument.mid(equals + 1), true};
}

// A bare "--" is no option but the end of options. An argument with a single dash, such as "-x",
// is no option either and is treated as a file argument.
bool isOption(const QString &argument)
{
    return argument.startsWith(QLatin1String("--")) && argument.size() > 2;
}

// The canonical spelling of an --encoding value, or empty when it is none of them.
QString encodingValue(const QString &value)
{
    // Case is ignored here but not by kepEncoding(), which compares with "none" and "auto"
    // exactly. So "AUTO" has to leave as "auto", and "utf-8" as "UTF-8".
    static const QStringList known = {QStringLiteral("none"), QStringLiteral("auto"),
                                      QStringLiteral("UTF-8"), QStringLiteral("Windows-1252")};
    for (const QString &name : known) {
        if (value.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

/// sign takes one key, and the secret that goes with its kind.
void checkSigningKey(const CliCommandLine &line)
{
    const QString pfx = QStringLiteral("--pfx");
    const QString key = QStringLiteral("--key");
    // Exactly one of the two must be there: neither is refused here, both just below. The later
    // steps rely on that.
    if (!line.has(pfx) && !line.has(key))
        throw usageError(Msg::CliUsageKeyMissing);
    if (line.has(pfx) && line.has(key))
        throw usageError(Msg::CliUsageConflict.arg(pfx, key));
    // With --pfx the value of --key is empty, so this is false and a PIN file is refused for a PFX
    // file too.
    const bool onToken = line.value(key).startsWith(QLatin1String("pkcs11:"), Qt::CaseInsensitive);
    // The message names the value of --key as well, since it is the value that decides which
    // secret fits.
    const QString keyText = line.has(pfx) ? pfx : key + QLatin1Char(' ') + line.value(key);
    if (onToken && line.has(QStringLiteral("--password-file")))
        throw usageError(Msg::CliUsageSecretForOtherKey.arg(QStringLiteral("--password-file"), keyText));
    if (!onToken && line.has(QStringLiteral("--pin-file")))
        throw usageError(Msg::CliUsageSecretForOtherKey.arg(QStringLiteral("--pin-file"), keyText));
    const QString digest = line.value(QStringLiteral("--digest"));
    // Without --digest nothing is checked. Once given, it must be in lower case: "SHA256" is
    // refused.
    if (line.has(QStringLiteral("--digest")) && digest != QLatin1String("sha1") && digest != QLatin1String("sha256"))
        throw usageError(Msg::CliUsageBadDigest.arg(digest));
}

/// Two outputs of one run in one file would leave only the second: the
/// first is lost although both are reported written.
void requireDistinctOutputs(const CliCommandLine &line, const QString &first, const QString &second)
{
    // An option that was not given, or that the command does not know, ends the check. That is why
    // parse() can call this for every command.
    if (!line.has(first) || !line.has(second))
        return;
    // The absolute names are compared, so a relative and an absolute name of one file count as the
    // same.
    if (FileName::absolute(line.value(first)) == FileName::absolute(line.value(second)))
        throw usageError(Msg::CliUsageSameFile.arg(first, second));
}

} // namespace

// Looks the command up in the table; the two without a row get their option's spelling instead.
QString CliCommandLine::commandName(Command command)
{
    for (const CommandSpec &spec : commands) {
        if (spec.command == command)
            return QLatin1String(spec.name);
    }
    return command == Command::Version ? QStringLiteral("--version") : QStringLiteral("--help");
}

// Cuts one command's part out of the whole help text and puts the start of the usage line before
// it. If the first line were "Usage: tool COMMAND [ARGS]", the result for sign would begin "Usage:
// tool sign". A command without a part gets the whole text.
QString CliCommandLine::commandHelp(const QString &help, const QString &command)
{
    // The commands' parts stand between blank lines, each opened by the
    // command's name indented by two blanks.
    const QString head = QStringLiteral("  ") + command + u' ';
    const QStringList parts = help.split(QStringLiteral("\n\n"));
    for (const QString &part : parts) {
        QString block = part;
        // The heading stands directly above the first command, without a blank line, and would
        // keep that part from matching.
        if (block.startsWith(QStringLiteral("Commands:\n")))
            block.remove(0, qsizetype(QStringLiteral("Commands:\n").size()));
        // The blank at the end of head keeps "verify" from matching "verify-signature". The second
        // comparison accepts a part that is the bare name with nothing after it.
        if (!block.startsWith(head) && block != QStringLiteral("  ") + command)
            continue;
        const QString usage = help.section(u'\n', 0, 0).section(QStringLiteral("COMMAND"), 0, 0);
        return usage + block.mid(2) + u'\n';
    }
    return help;
}

CliCommandLine CliCommandLine::parse(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(FileName::fromNative(argv[i])); // a file name is bytes, kept exactly
    return parse(arguments);
}

// Reads global options, then the command word, then the command's own arguments. The first fault
// met throws. Checks between options wait until everything is read, so the order in which the user
// gives them does not matter.
CliCommandLine CliCommandLine::parse(const QStringList &arguments)
{
    // Builds a fresh line, so that nothing read before the help option, not even --settings, is in
    // the result.
    const auto help = [] {
        CliCommandLine helpLine;
        helpLine.m_command = Command::Help;
        return helpLine;
    };
    CliCommandLine line;

    qsizetype i = 0;
    // Global options come before the command.
    while (i < arguments.size() && (isOption(arguments.at(i)) || isHelp(arguments.at(i)))) {
        if (isHelp(arguments.at(i)))
            return help();
        auto [name, value, inlineValue] = splitOption(arguments.at(i));
        // "--version=x" does not match and ends as an unknown global option.
        if (name == QLatin1String("--version") && !inlineValue) {
            line.m_command = Command::Version;
            if (i + 1 < arguments.size())
                throw usageError(Msg::CliUsageExtraArgument.arg(arguments.at(i + 1)));
            return line;
        }
        if (name != QLatin1String("--settings"))
            throw usageError(Msg::CliUsageUnknownGlobalOption.arg(name));
        // An empty name can stand for "not given yet" because an empty value is refused below.
        if (!line.m_settingsFile.isEmpty())
            throw usageError(Msg::CliUsageRepeatedOption.arg(name));
        // The next argument is taken as it is, even when it looks like an option. Here i moves
        // onto the value; the increment at the end of the loop then moves past it in both forms.
        if (!inlineValue) {
            if (++i >= arguments.size())
                throw usageError(Msg::CliUsageMissingValue.arg(name));
            value = arguments.at(i);
        }
        if (value.isEmpty())
            throw usageError(Msg::CliUsageMissingValue.arg(name));
        line.m_settingsFile = value;
        ++i;
    }

    if (i >= arguments.size())
        throw usageError(Msg::CliUsageNoCommand);
    const CommandSpec *spec = findCommand(arguments.at(i));
    if (!spec)
        throw usageError(Msg::CliUsageUnknownCommand.arg(arguments.at(i)));
    line.m_command = spec->command;
    const QString commandText = QLatin1String(spec->name);
    ++i;

    bool onlyFiles = false; // after "--" everything is a file argument
    bool haveFile = false;
    for (; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        // Only the first "--" is a marker. A second one is taken as a file argument.
        if (!onlyFiles && argument == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        // Help after a command helps instead of complaining about what is
        // still missing ("vantrel-cli sign --help").
        if (!onlyFiles && isHelp(argument)) {
            CliCommandLine helpLine = help();
            helpLine.m_helpTopic = commandText;
            return helpLine;
        }
        if (!onlyFiles && isOption(argument)) {
            auto [name, value, inlineValue] = splitOption(argument);
            const OptionSpec *option = findOption(*spec, name);
            if (!option)
                throw usageError(Msg::CliUsageUnknownOption.arg(commandText, name));
            // Must come before the insert below, which would silently replace the earlier value.
            if (line.m_options.contains(name) && !option->repeatable)
                throw usageError(Msg::CliUsageRepeatedOption.arg(name));
            if (option->takesValue) {
                if (!inlineValue) {
                    if (i + 1 >= arguments.size())
                        throw usageError(Msg::CliUsageMissingValue.arg(name));
                    value = arguments.at(++i);
                }
                if (value.isEmpty())
                    throw usageError(Msg::CliUsageMissingValue.arg(name));
            } else if (inlineValue) {
                // A flag takes no value, so "--bom=yes" is an error rather than being read as
                // "--bom".
                throw usageError(Msg::CliUsageFlagWithValue.arg(name));
            }
            // Flags are stored with an empty value so that has() finds them. For a repeatable
            // option this map keeps just the last value, while m_repeated collects them all in
            // order.
            line.m_options.insert(name, value);
            if (option->repeatable)
                line.m_repeated[name].append(value);
            continue;
        }
        // Anything that is no option lands here: a second file, or any word after a command that
        // takes none.
        if (!spec->takesFile || haveFile)
            throw usageError(Msg::CliUsageExtraArgument.arg(argument));
        if (argument.isEmpty())
            throw usageError(Msg::CliUsageMissingFile.arg(commandText));
        line.m_fileArgument = argument;
        haveFile = true;
    }

    if (spec->takesFile && !haveFile)
        throw usageError(Msg::CliUsageMissingFile.arg(commandText));
    for (const char *required : spec->required) {
        if (!line.has(QLatin1String(required)))
            throw usageError(Msg::CliUsageMissingOption.arg(commandText, QLatin1String(required)));
    }
    if (line.m_command == Command::Sign)
        checkSigningKey(line);
    // Differs when just one of the two was given. Both or neither passes, as it does for commands
    // that know neither option.
    if (line.has(QStringLiteral("--company")) != line.has(QStringLiteral("--program")))
        throw usageError(Msg::CliUsageCompanyWithProgram.arg(commandText));
    if (line.has(QStringLiteral("--bom")) && line.has(QStringLiteral("--no-bom")))
        throw usageError(Msg::CliUsageConflict.arg(QStringLiteral("--bom"), QStringLiteral("--no-bom")));
    // Names are compared without regard to case, so "--include Foo --exclude foo" is a conflict.
    // Naming one page twice in the same list is not.
    for (const QString &name : line.values(QStringLiteral("--include"))) {
        const QStringList excluded = line.values(QStringLiteral("--exclude"));
        if (excluded.contains(name, Qt::CaseInsensitive))
            throw usageError(Msg::CliUsageConflict.arg(QStringLiteral("--include ") + name,
                                                       QStringLiteral("--exclude ") + name));
    }
    requireDistinctOutputs(line, QStringLiteral("--output"), QStringLiteral("--html"));
    requireDistinctOutputs(line, QStringLiteral("--company-out"), QStringLiteral("--program-out"));
    if (line.has(QStringLiteral("--encoding"))) {
        const QString encoding = encodingValue(line.value(QStringLiteral("--encoding")));
        if (encoding.isEmpty())
            throw usageError(Msg::CliUsageBadEncoding.arg(line.value(QStringLiteral("--encoding"))));
        // Replaces what the user typed with the canonical spelling, so that later readers of the
        // option need not deal with case.
        line.m_options.insert(QStringLiteral("--encoding"), encoding);
    }
    return line;
}
