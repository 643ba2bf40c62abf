// The spell check run without the window: fields as text, the user's
// decisions scripted, on the small fixture dictionaries of the engine's tests.
#include "commands/spellcheck.h"

#include "spelling/dictionarycatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Action = SpellCheckRun::Action;

const QString FixtureDictionaries = QStringLiteral(VANTREL_SOURCE_DIR "/tests/spelling/data/dictionaries");

class TextField : public SpellCheckField
{
public:
    explicit TextField(QString text) : value(std::move(text)) {}
    bool exists() const override { return alive; }
    QString text() const override { return value; }
    QString language() const override { return QString(); }
    void replace(const TextRange &range, const QString &replacement) override
    {
        value.replace(range.start, range.length, replacement);
    }

    QString value;
    bool alive = true;
};

/// Answers each question from the script, in order, and notes the words asked.
class ScriptedUser : public SpellCheckRun::User
{
public:
    struct Answer
    {
        QString word;
        Action action;
        QString replacement = {};
        bool fieldGoes = false; // the field is removed while the question is open
    };

    SpellCheckRun::Decision ask(SpellCheckField &field, const SpellCheckRun::Question &question) override
    {
        asked.append(question.issue.word);
        sentences.append(question.sentence.mid(question.wordInSentence, question.issue.word.size()));
        if (script.isEmpty()) {
            ADD_FAILURE() << "unexpected question about " << question.issue.word.toStdString();
            return {Action::Cancel, QString()};
        }
        const Answer answer = script.takeFirst();
        EXPECT_EQ(question.issue.word, answer.word);
        if (answer.fieldGoes)
            static_cast<TextField &>(field).alive = false;
        return {answer.action, answer.replacement};
    }

    QList<Answer> script;
    QStringList asked;
    QStringList sentences; // the word as the sentence shown marks it
};

class SpellCheckRunTest : public ::testing::Test
{
protected:
    void SetUp() override { startSession(); }

    /// A new engine on user files of its own.
    void startSession()
    {
        settings = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(settings->isValid());
        checker = std::make_unique<SpellChecker>(SpellOptions(), DictionaryCatalog({FixtureDictionaries}),
                                                 SpellUserFiles(settings->path(), QStringLiteral("alice")));
    }

    std::unique_ptr<QTemporaryDir> settings;
    std::unique_ptr<SpellChecker> checker;
    ScriptedUser user;
};

} // namespace

TEST_F(SpellCheckRunTest, DecisionsAndHowLongTheyHold)
{
    const struct
    {
        const char *name;
        QStringList texts;
        QList<ScriptedUser::Answer> script;
        QStringList checked; // the texts after the run
        bool finished;
    } cases[] = {
        {"a change, and the check goes on after it", {"the quikc fox quikc"},
         {{"quikc", Action::Change, "quick"}, {"quikc", Action::Ignore}}, {"the quick fox quikc"}, true},
        {"change all holds for the rest of the run", {"quikc fox", "lazy quikc"},
         {{"quikc", Action::ChangeAll, "quick"}}, {"quick fox", "lazy quick"}, true},
        {"ignore all holds too", {"dgo fox", "dgo"}, {{"dgo", Action::IgnoreAll}}, {"dgo fox", "dgo"}, true},
        {"a change of a repeated word deletes the repeat", {"the the fox"}, {{"the", Action::Change}}, {"the fox"},
         true},
        {"cancel ends the run where it is", {"quikc dgo", "bruwn"}, {{"quikc", Action::Cancel}},
         {"quikc dgo", "bruwn"}, false},
        {"a field that goes ends its check", {"quikc dgo", "bruwn"},
         {{"quikc", Action::Change, "quick", true}, {"bruwn", Action::Ignore}}, {"quikc dgo", "bruwn"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startSession();
        user = ScriptedUser();
        user.script = c.script;
        SpellCheckRun run(*checker, user);
        std::vector<std::unique_ptr<TextField>> fields;
        bool finished = true;
        for (const QString &text : c.texts) {
            fields.push_back(std::make_unique<TextField>(text));
            if (!run.checkField(*fields.back())) {
                finished = false;
                break;
            }
        }
        EXPECT_EQ(finished, c.finished);
        EXPECT_TRUE(user.script.isEmpty()) << "not asked: " << user.script.value(0).word.toStdString();
        for (qsizetype i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(i < qsizetype(fields.size()) ? fields[i]->value : c.texts[i], c.checked[i]);
        // The sentence shown marks the word itself.
        EXPECT_EQ(user.sentences, user.asked);
    }
}

TEST_F(SpellCheckRunTest, ChangeAllIsLearntAndIgnoreAllHoldsForTheSession)
{
    user.script = {{"quikc", Action::ChangeAll, "quick"}, {"dgo", Action::IgnoreAll}};
    TextField field(QStringLiteral("quikc dgo"));
    ASSERT_TRUE(SpellCheckRun(*checker, user).checkField(field));
    EXPECT_EQ(checker->correctionFor(QStringLiteral("quikc")), QStringLiteral("quick"));
    EXPECT_TRUE(checker->isIgnored(QStringLiteral("dgo")));

    // The next run asks about the word again (Change All was for its run),
    // suggesting the learnt correction first; the ignored word not at all.
    ScriptedUser next;
    next.script = {{"quikc", Action::Ignore}};
    TextField again(QStringLiteral("quikc dgo"));
    ASSERT_TRUE(SpellCheckRun(*checker, next).checkField(again));
    EXPECT_EQ(again.value, QStringLiteral("quikc dgo"));
}
