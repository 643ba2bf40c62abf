/*
 * Walks a text field from one spelling issue to the next, asks the user about it and applies the
 * decision, and also builds the checker and lists unknown words without asking. checkField drives
 * the run: it rereads the text on every pass, because an edit shifts what follows, and resumes at
 * the position the last decision gave. Change All choices are kept in the run and carry over to
 * later fields, while ignored and added words go to the checker.
 */
#include "commands/spellcheck.h"

#include "commands/commandguard.h"
#include "core/dmmain.h"

namespace {

constexpr int ContextReach = 160; // characters of the sentence shown on each side of the word

bool endsSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u'\r';
}

} // namespace

// ---- SpellCheckRun -------------------------------------------------------------

SpellCheckRun::SpellCheckRun(SpellChecker &checker, User &user)
    : m_checker(checker)
    , m_user(user)
{
}

// For "Hi all. Teh cat sat." with the word at 8, the start moves back to 7, just after the full
// stop, and the end runs to 19. The full stop is added and the leading space dropped, giving "Teh
// cat sat." with offset 0.
std::pair<QString, int> SpellCheckRun::sentenceAround(const QString &text, const TextRange &word)
{
    int start = word.start;
    while (start > 0 && word.start - start < ContextReach && !endsSentence(text.at(start - 1)))
        --start;
    int end = word.end();
    while (end < text.size() && end - word.end() < ContextReach && !endsSentence(text.at(end)))
        ++end;
    if (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
        ++end; // the sentence's own full stop
    while (start < word.start && text.at(start).isSpace())
        ++start;
    return {text.mid(start, end - start), word.start - start};
}

SpellCheckRun::Question SpellCheckRun::question(const QString &text, const SpellIssue &issue, const QString &dictionary)
{
    const bool repeated = issue.kind == SpellIssue::Kind::Repeated;
    // A repeated word's range holds the white space before it; the sentence
    // shows the word itself.
    const TextRange word = repeated ? TextRange{issue.range.end() - int(issue.word.size()), int(issue.word.size())}
                                    : issue.range;
    Question asked;
    asked.issue = issue;
    std::tie(asked.sentence, asked.wordInSentence) = sentenceAround(text, word);
    if (!repeated)
        asked.suggestions = m_checker.suggestions(issue.word, dictionary);
    return asked;
}

int SpellCheckRun::change(SpellCheckField &field, const TextRange &range, const QString &replacement)
{
    field.replace(range, replacement);
    // The check resumes behind the new text, so a replacement is not itself questioned: 7
    // characters put in at 5 give 12.
    return range.start + int(replacement.size());
}

bool SpellCheckRun::checkField(SpellCheckField &field)
{
    const QString dictionary = m_checker.dictionaryFor(field.language());
    int pos = 0;
    while (field.exists()) {
        const QString text = field.text();
        const std::optional<SpellIssue> issue = m_checker.nextIssue(text, pos, dictionary);
        if (!issue)
            return true;
        const bool repeated = issue->kind == SpellIssue::Kind::Repeated;
        // A repeated word is spelt correctly, so a Change All entry must not be applied to it.
        if (!repeated && m_changeAll.contains(issue->word)) {
            pos = change(field, issue->range, m_changeAll.value(issue->word));
            continue;
        }
        const Decision decision = m_user.ask(field, question(text, *issue, dictionary));
        // The field can vanish while the user is deciding. That is not a cancel, so the result is
        // true and the field is not touched again.
        if (!field.exists())
            return true;
        switch (decision.action) {
        case Action::Cancel:
            return false;
        case Action::Ignore:
            pos = issue->range.end();
            break;
        case Action::IgnoreAll:
            m_checker.ignoreAll(issue->word);
            pos = issue->range.end();
            break;
        case Action::Add:
            // A dictionary that cannot be written says so; the word is
            // asked about again.
            CommandGuard::run([&] { m_checker.addToDictionary(issue->word); });
            break;
        case Action::ChangeAll:
            if (!repeated && decision.replacement != issue->word) {
                m_changeAll.insert(issue->word, decision.replacement);
                // The entry for this run is stored first, so it does not depend on the correction
                // being learnt.
                CommandGuard::run([&] { m_checker.learnCorrection(issue->word, decision.replacement); });
            }
            [[fallthrough]];
        case Action::Change:
            // An empty replacement removes the second word together with the white space before
            // it: "the the cat" becomes "the cat".
            pos = change(field, issue->range, repeated ? QString() : decision.replacement);
            break;
        }
    }
    return true;
}

// ---- SpellCheck ----------------------------------------------------------------

std::unique_ptr<SpellChecker> SpellCheck::userChecker(const QString &mainDictionary)
{
    const SpellUserFiles files(dmMain->SettingsFolder());
    SpellOptions options = files.readOptions();
    if (!mainDictionary.isEmpty())
        options.mainDictionary = mainDictionary;
    return std::make_unique<SpellChecker>(options, DictionaryCatalog(), files);
}

QStringList SpellCheck::unknownWords(const QList<SpellingField> &fields, const QString &dictionary)
{
    const std::unique_ptr<SpellChecker> checker = userChecker(dictionary);
    // The name is taken from the checker's options, since an empty argument leaves the user's own
    // main dictionary in force.
    checker->requireDictionary(checker->options().mainDictionary);
    return SpellingReport::unknownWordLines(*checker, fields);
}
