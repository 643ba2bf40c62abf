#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

/// The command line of vantrel-cli: "[--settings FILE] COMMAND [ARGS]".
/// parse() checks it against the table of commands and their options and
/// raises CliError (exit status 2, one line) on bad usage; what it returns
/// is known to be complete for its command.
class CliCommandLine
{
public:
    enum class Command { Help, Version, Generate, Verify, Import, Sign, VerifySignature, Tokens, Build };

    /// arguments: without the program name.
    static CliCommandLine parse(const QStringList &arguments);
    /// parse() of a main()'s arguments (argv[0] is the program).
    static CliCommandLine parse(int argc, char **argv);

    Command command() const { return m_command; }
    /// The name the user typed ("verify-signature").
    static QString commandName(Command command);

    /// --settings FILE; empty when not given.
    const QString &settingsFile() const { return m_settingsFile; }
    /// The file argument of import, sign and verify-signature; else empty.
    const QString &fileArgument() const { return m_fileArgument; }

    /// Whether an option ("--output") was given, and its value (empty for a
    /// flag or when not given).
    bool has(const QString &option) const { return m_options.contains(option); }
    QString value(const QString &option) const { return m_options.value(option); }
    /// Every value of a repeatable option ("--include"), in command-line order.
    QStringList values(const QString &option) const { return m_repeated.value(option); }

private:
    Command m_command = Command::Help;
    QString m_settingsFile;
    QString m_fileArgument;
    QMap<QString, QString> m_options;
    QMap<QString, QStringList> m_repeated;
};
