/*
 * Turns the checker's issues into text lines for a report, choosing the dictionary field by field
 * from the field's language and asking for suggestions in that same dictionary.
 */
#include "spelling/spellingreport.h"

#include "core/messages.h"
#include "spelling/spellchecker.h"

namespace SpellingReport {

QStringList unknownWordLines(SpellChecker &checker, const QList<SpellingField> &fields)
{
    QStringList lines;
    for (const SpellingField &field : fields) {
        const QString dictionary = checker.dictionaryFor(field.language);
        // Starts empty for each field, so a word unknown in two fields is listed under both.
        QStringList seen;
        for (const SpellIssue &issue : checker.issues(field.text, dictionary)) {
            if (issue.kind != SpellIssue::Kind::Unknown || seen.contains(issue.word))
                continue;
            seen.append(issue.word);
            lines.append(Msg::SpellReportLine.arg(
                field.name, issue.word, checker.suggestions(issue.word, dictionary).join(QStringLiteral(", "))));
        }
    }
    return lines;
}

} // namespace SpellingReport
