// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/helptextparser.h"

#include <QRegularExpression>

namespace {

// Counts leading blanks alone: a line led by a tab has indent 0, which readItems refuses and parse
// takes as the start of a paragraph or heading.
int indentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

// The two-argument arg() fills both places in one pass, so a "%1" inside the quoted help line is
// left as it is.
[[noreturn]] void fail(const QString &why, const QString &line)
{
    throw HelpText::LayoutError(QStringLiteral("%1: \"%2\"").arg(why, line).toStdString());
}

void append(QString &text, const QString &more)
{
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    text += more;
}

/// "--option ARG  text" (the gap may be one blank after an upper-case
/// argument) or "TERM  text"; a term without text is the whole line.
HelpText::Item splitItem(const QString &trimmed)
{
    static const QRegularExpression option(
        QStringLiteral("^(--?[a-z][\\w-]*(?:, --?[a-z][\\w-]*)*(?: [A-Z]+)?)\\s+(\\S.*)$"));
    static const QRegularExpression gap(QStringLiteral("^(\\S.*?)\\s{2,}(\\S.*)$"));
    // The option pattern goes first because it splits "--company FILE text" at a single blank,
    // where gap needs two. A command line falls through to gap, which cuts at its first run of two
    // or more blanks.
    for (const QRegularExpression *pattern : {&option, &gap}) {
        const QRegularExpressionMatch m = pattern->match(trimmed);
        if (m.hasMatch())
            return HelpText::Item{m.captured(1), m.captured(2), {}};
    }
    return HelpText::Item{trimmed, QString(), {}};
}

QString summaryOf(const QString &description)
{
    // "Edits files. Saves them." is cut at index 11 and lowered to "edits files". Without a full
    // stop the whole description is the summary.
    qsizetype end = description.indexOf(QLatin1String(". "));
    if (end < 0)
        end = description.endsWith(QLatin1Char('.')) ? description.size() - 1 : description.size();
    QString summary = description.left(end);
    if (!summary.isEmpty())
        summary[0] = summary.at(0).toLower();
    return summary;
}

/// The text after "Title: " as a sentence of its own: capitalised, unless it
/// starts with a command's name such as "vantrel-cli(1)".
QString sentence(QString text)
{
    const QString first = text.section(QLatin1Char(' '), 0, 0);
    if (!text.isEmpty() && !first.contains(QLatin1Char('(')))
        text[0] = text.at(0).toUpper();
    return text;
}

/// The lines of an indented block into items of section.
void readItems(HelpText::Section &section, const QStringList &lines)
{
    for (const QString &line : lines) {
        const int indent = indentOf(line);
        const QString trimmed = line.trimmed();
        // Two blanks exactly start a new item; deeper lines add to the last one.
        if (indent == 2) {
            section.items.append(splitItem(trimmed));
            continue;
        }
        // An item without a term is a paragraph, which takes no further lines, so an indented
        // block after one must begin at two blanks. The emptiness test has to precede last().
        if (indent < 2 || section.items.isEmpty() || section.items.last().term.isEmpty())
            fail(QStringLiteral("a line outside any item"), line);
        HelpText::Item &item = section.items.last();
        // Holds only until the item has text or options; later a line starting with "[" is
        // ordinary text. For example "build IN", then "[--bom]" and "Builds it." at six blanks,
        // give the term "build IN [--bom]" and the text "Builds it."; a following "--bom  Adds a
        // mark." becomes an option, and lines deeper than six then extend that option's text.
        if (item.text.isEmpty() && item.options.isEmpty() && trimmed.startsWith(QLatin1Char('[')))
            append(item.term, trimmed); // the synopsis goes on
        else if (indent == 6 && trimmed.startsWith(QLatin1Char('-')))
            item.options.append(splitItem(trimmed));
        else if (!item.options.isEmpty() && indent > 6)
            append(item.options.last().text, trimmed);
        else
            append(item.text, trimmed);
    }
}

} // namespace

// The first block is the usage and the second the description; the first line of each later block
// decides how the block is read.
HelpText HelpText::parse(const QString &text)
{
    // Blocks of lines between blank lines.
    QList<QStringList> blocks(1);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            // Several blank lines in a row open just one new block, so first() can be called on
            // every block below.
            if (!blocks.last().isEmpty())
                blocks.append(QStringList());
        } else {
            blocks.last().append(line);
        }
    }
    // Text ending in a line break leaves an empty block here. Empty text leaves no blocks at all,
    // which the size test below catches before first() is called.
    if (blocks.last().isEmpty())
        blocks.removeLast();
    if (blocks.size() < 2 || !blocks.first().first().startsWith(QLatin1String("Usage: ")))
        fail(QStringLiteral("no \"Usage:\" line followed by a description"), text.section(QLatin1Char('\n'), 0, 0));

    HelpText help;
    // Seven is the length of "Usage: "; a usage wrapped over several lines is joined into one.
    const QString usage = blocks.first().join(QLatin1Char(' ')).mid(7).simplified();
    help.name = usage.section(QLatin1Char(' '), 0, 0);
    help.synopsis = usage.section(QLatin1Char(' '), 1);
    const QString description = blocks.at(1).join(QLatin1Char(' ')).simplified();
    help.summary = summaryOf(description);
    // This section is there before the loop starts, so sections.last() has something to return
    // even when the next block has no heading.
    help.sections.append(Section{QStringLiteral("Description"), {Item{QString(), description, {}}}});

    // A title is a capital and at most thirty more letters or blanks, so a line with a digit or
    // comma before its colon stays a plain paragraph.
    static const QRegularExpression heading(QStringLiteral("^([A-Z][A-Za-z ]{0,30}):$"));
    static const QRegularExpression titled(QStringLiteral("^([A-Z][A-Za-z ]{0,30}): (.+)$"));
    for (qsizetype b = 2; b < blocks.size(); ++b) {
        const QStringList &block = blocks.at(b);
        const QString &first = block.first();
        if (indentOf(first) > 0) {
            readItems(help.sections.last(), block);
        } else if (const QRegularExpressionMatch m = heading.match(first); m.hasMatch()) {
            help.sections.append(Section{m.captured(1), {}});
            // The lines under a heading must be indented: one at the margin has indent 0 and
            // raises LayoutError.
            readItems(help.sections.last(), block.mid(1));
        } else if (const QRegularExpressionMatch t = titled.match(first); t.hasMatch()) {
            QString paragraph = t.captured(2);
            for (const QString &line : block.mid(1))
                append(paragraph, line.trimmed());
            help.sections.append(Section{t.captured(1), {Item{QString(), sentence(paragraph), {}}}});
        } else {
            help.sections.last().items.append(Item{QString(), block.join(QLatin1Char(' ')).simplified(), {}});
        }
    }
    return help;
}
