// Turns the --help texts of vantrel and vantrel-cli into their manual pages
// and the bash completion of vantrel-cli at build time, so that the three
// never drift from what the programs print.
//
//   helptext man vantrel|vantrel-cli DATE VERSION   roff on standard output
//   helptext bash-completion                        bash on standard output
//
// The help layout it reads: "Usage: NAME SYNOPSIS"; a first paragraph (the
// description; its first sentence is the NAME line); headings "Title:"
// alone on a line followed by lines indented by two spaces (an item: a
// command with its synopsis, or "--option ARG  text") and by six (the
// item's text, or its own options); paragraphs "Title: text" that open a
// section of their own. Anything else is an error, so a change of layout
// fails the build instead of making a broken page.
#include "packaging/helptextparser.h"

#include "core/messages.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

QString roffText(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    // A hyphen that starts an option or a word is a minus sign in roff.
    static const QRegularExpression leadingHyphens(QStringLiteral("(^|[\\s\\[(|,=])(-+)"));
    QString out;
    qsizetype last = 0;
    for (auto it = leadingHyphens.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart(2) - last);
        out += m.captured(2).replace(QLatin1Char('-'), QLatin1String("\\-"));
        last = m.capturedEnd(2);
    }
    out += text.mid(last);
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QLatin1String("\\&"));
    return out;
}

void line(QString &out, const QString &text) { out += text + QLatin1Char('\n'); }

void term(QString &out, const QString &text)
{
    line(out, QStringLiteral(".TP"));
    line(out, QStringLiteral(".B ") + roffText(text));
}

QString manPage(const HelpText &help, const QString &date, const QString &version)
{
    QString out;
    line(out, QStringLiteral(".TH %1 1 \"%2\" \"Vantrel %3\" \"User Commands\"")
                  .arg(help.name.toUpper().replace(QLatin1Char('-'), QLatin1String("\\-")), date, version));
    line(out, QStringLiteral(".nh")); // paths and options stay whole
    line(out, QStringLiteral(".ad l"));
    line(out, QStringLiteral(".SH NAME"));
    line(out, roffText(help.name) + QStringLiteral(" \\- ") + roffText(help.summary));
    line(out, QStringLiteral(".SH SYNOPSIS"));
    line(out, QStringLiteral(".B ") + roffText(help.name));
    line(out, roffText(help.synopsis));
    for (const HelpText::Section &section : help.sections) {
        line(out, QStringLiteral(".SH ") + roffText(section.title.toUpper()));
        for (const HelpText::Item &item : section.items) {
            if (item.term.isEmpty()) {
                line(out, QStringLiteral(".PP"));
                line(out, roffText(item.text));
                continue;
            }
            term(out, item.term);
            line(out, roffText(item.text.isEmpty() ? QStringLiteral("\\&") : item.text));
            if (item.options.isEmpty())
                continue;
            line(out, QStringLiteral(".RS"));
            for (const HelpText::Item &option : item.options) {
                term(out, option.term);
                line(out, roffText(option.text));
            }
            line(out, QStringLiteral(".RE"));
        }
    }
    return out;
}

// Option names of a term: "--bom, --no-bom" gives both, "--company FILE" one.
QStringList optionNames(const QString &term)
{
    QStringList names;
    static const QRegularExpression option(QStringLiteral("(^|[\\s,|\\[])(--?[A-Za-z][A-Za-z-]*)"));
    for (auto it = option.globalMatch(term); it.hasNext();)
        names.append(it.next().captured(2));
    return names;
}

/// What the word after an option completes to.
struct OptionValues
{
    QStringList files;                  // options taking a FILE
    QStringList others;                 // options taking a value that is no file
    QList<QPair<QString, QString>> choices; // option, "a b c" from the synopsis
};

void collectValues(OptionValues &values, const HelpText::Item &item)
{
    static const QRegularExpression withArgument(QStringLiteral("^(--?[a-z][\\w-]*) ([A-Z]+)$"));
    static const QRegularExpression choice(QStringLiteral("(--[a-z][\\w-]*) ([\\w-]+(?:\\|[\\w-]+)+)"));
    for (auto it = choice.globalMatch(item.term); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        values.choices.append({m.captured(1), m.captured(2).replace(QLatin1Char('|'), QLatin1Char(' '))});
    }
    QList<HelpText::Item> options = item.options;
    options.prepend(item);
    for (const HelpText::Item &option : options) {
        const QRegularExpressionMatch m = withArgument.match(option.term);
        if (!m.hasMatch())
            continue;
        QStringList &list = m.captured(2) == QLatin1String("FILE") ? values.files : values.others;
        if (!list.contains(m.captured(1)))
            list.append(m.captured(1));
    }
}

QString bashCompletion(const HelpText &cli, const HelpText &editor)
{
    QStringList editorOptions;
    for (const HelpText::Section &section : editor.sections)
        for (const HelpText::Item &item : section.items)
            if (item.term.startsWith(QLatin1Char('-')))
                editorOptions += optionNames(item.term);
    QStringList commands;
    QStringList globalOptions;
    QString cases;
    OptionValues values;
    for (const HelpText::Section &section : cli.sections) {
        for (const HelpText::Item &item : section.items) {
            if (item.term.isEmpty())
                continue;
            collectValues(values, item);
            if (item.term.startsWith(QLatin1Char('-'))) {
                globalOptions += optionNames(item.term);
                continue;
            }
            const QString command = item.term.section(QLatin1Char(' '), 0, 0);
            // Those of the synopsis (verify and build describe --company
            // there only), then those described.
            QStringList options = optionNames(item.term);
            for (const HelpText::Item &option : item.options)
                options += optionNames(option.term);
            options.removeDuplicates();
            commands.append(command);
            cases += QStringLiteral("    %1) options=\"%2\" ;;\n").arg(command, options.join(QLatin1Char(' ')));
        }
    }
    QString valueCases;
    for (const auto &[option, words] : values.choices)
        valueCases += QStringLiteral("    %1) COMPREPLY=($(compgen -W \"%2\" -- \"$cur\")); return ;;\n").arg(option, words);
    for (const auto &[option, words] : values.choices)
        values.others.removeAll(option);
    if (!values.others.isEmpty())
        valueCases += QStringLiteral("    %1) return ;;\n").arg(values.others.join(QLatin1Char('|')));
    if (!values.files.isEmpty())
        valueCases += QStringLiteral("    %1) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n")
                          .arg(values.files.join(QLatin1Char('|')));

    QString out;
    line(out, QStringLiteral("# bash completion of vantrel-cli and vantrel, made from their --help texts"));
    line(out, QStringLiteral("_vantrel_cli()\n{"));
    line(out, QStringLiteral("  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}"));
    line(out, QStringLiteral("  local commands=\"%1\" command= options= i").arg(commands.join(QLatin1Char(' '))));
    line(out, QStringLiteral("  for ((i = 1; i < COMP_CWORD; i++)); do"));
    line(out, QStringLiteral("    case \" $commands \" in *\" ${COMP_WORDS[i]} \"*) command=${COMP_WORDS[i]}; break ;; esac"));
    line(out, QStringLiteral("  done"));
    line(out, QStringLiteral("  case $prev in"));
    out += valueCases;
    line(out, QStringLiteral("  esac"));
    line(out, QStringLiteral("  case $command in"));
    line(out, QStringLiteral("    '') options=\"%1\" ;;").arg(globalOptions.join(QLatin1Char(' '))));
    out += cases;
    line(out, QStringLiteral("  esac"));
    line(out, QStringLiteral("  if [[ $cur == -* ]]; then"));
    line(out, QStringLiteral("    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))"));
    line(out, QStringLiteral("  elif [[ -z $command ]]; then"));
    line(out, QStringLiteral("    COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))"));
    line(out, QStringLiteral("  else"));
    line(out, QStringLiteral("    compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\"))"));
    line(out, QStringLiteral("  fi"));
    line(out, QStringLiteral("}"));
    line(out, QStringLiteral("complete -F _vantrel_cli vantrel-cli"));
    line(out, QString());
    line(out, QStringLiteral("_vantrel()\n{"));
    line(out, QStringLiteral("  local cur=${COMP_WORDS[COMP_CWORD]}"));
    line(out, QStringLiteral("  if [[ $cur == -* ]]; then"));
    line(out, QStringLiteral("    COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))").arg(editorOptions.join(QLatin1Char(' '))));
    line(out, QStringLiteral("  else"));
    line(out, QStringLiteral("    compopt -o filenames 2>/dev/null"));
    line(out, QStringLiteral("    COMPREPLY=($(compgen -f -X '!*.@(cml|CML|pml|PML|xml|XML)' -- \"$cur\") $(compgen -d -- \"$cur\"))"));
    line(out, QStringLiteral("  fi"));
    line(out, QStringLiteral("}"));
    line(out, QStringLiteral("complete -F _vantrel vantrel"));
    return out;
}

int usage()
{
    std::fputs("usage: helptext man vantrel|vantrel-cli DATE VERSION | helptext bash-completion\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    try {
        QString out;
        if (arguments.size() == 4 && arguments.at(0) == QLatin1String("man")) {
            const QString &program = arguments.at(1);
            if (program != QLatin1String("vantrel") && program != QLatin1String("vantrel-cli"))
                return usage();
            out = manPage(HelpText::parse(program == QLatin1String("vantrel") ? Msg::EditorHelp : Msg::CliHelp),
                          arguments.at(2), arguments.at(3));
        } else if (arguments.size() == 1 && arguments.at(0) == QLatin1String("bash-completion")) {
            out = bashCompletion(HelpText::parse(Msg::CliHelp), HelpText::parse(Msg::EditorHelp));
        } else {
            return usage();
        }
        std::fputs(out.toUtf8().constData(), stdout);
        return 0;
    } catch (const HelpText::LayoutError &error) {
        std::fprintf(stderr, "helptext: %s\n", error.what());
        return 1;
    }
}
