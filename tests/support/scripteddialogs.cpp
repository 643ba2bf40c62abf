/*
 * Plays a queue of expected dialogs against the ones the code under test shows. The expect methods
 * append to the queue; each dialog that comes is recorded in m_shown and then compared with the
 * front of the queue, by message for plain boxes and by take for dialogs that need an answer. Both
 * report a mismatch as a test failure, but only take throws, because it has no fitting answer to
 * return. The object is installed for its whole lifetime, so nested ones must be destroyed in
 * reverse order for the right dialogs to come back.
 */
#include "scripteddialogs.h"

#include "core/vantrelerror.h"

#include <gtest/gtest.h>

namespace {

// Builds the wording used in failure messages, for example: warning "disk full".
QString describe(ScriptedDialogs::Kind kind, const QString &text)
{
    return ScriptedDialogs::kindName(kind) + QStringLiteral(" \"") + text + QLatin1Char('"');
}

} // namespace

bool ScriptedDialogs::Match::matches(const QString &shown) const
{
    // The comparison is case-sensitive. "save" fits "Cannot save the file", while exactly("save")
    // fits only "save".
    return exact ? shown == text : shown.contains(text);
}

ScriptedDialogs::Match ScriptedDialogs::exactly(const QString &text)
{
    Match match(text);
    match.exact = true;
    return match;
}

// setUserDialogs returns the dialogs that were installed until now, which the destructor needs to
// put them back.
ScriptedDialogs::ScriptedDialogs()
    : m_previous(setUserDialogs(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Checks here as well, so leftovers fail the test even when it never calls verify() itself.
    verify();
    setUserDialogs(m_previous);
}

QString ScriptedDialogs::kindName(Kind kind)
{
    // There is no default case, so a compiler with switch warnings on can point out a new Kind
    // that has no name yet.
    switch (kind) {
    case Kind::Information: return QStringLiteral("information");
    case Kind::Warning: return QStringLiteral("warning");
    case Kind::Error: return QStringLiteral("error");
    case Kind::YesNoCancel: return QStringLiteral("Yes/No/Cancel question");
    case Kind::YesNo: return QStringLiteral("Yes/No question");
    case Kind::OkIgnore: return QStringLiteral("OK/Ignore question");
    case Kind::OkCancel: return QStringLiteral("OK/Cancel question");
    case Kind::OpenFile: return QStringLiteral("open file dialog");
    case Kind::SaveFile: return QStringLiteral("save file dialog");
    case Kind::Password: return QStringLiteral("password prompt");
    }
    return QString();
}

ScriptedDialogs &ScriptedDialogs::expect(Expected expected)
{
    m_expected.append(std::move(expected));
    // Returns the object so that expectations can be chained in the order the dialogs must come.
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectInformation(const Match &text)
{
    // The answer and the empty last field are only filler: message looks at kind and text alone.
    return expect({Kind::Information, text, Answer::Ok, std::nullopt});
}

ScriptedDialogs &ScriptedDialogs::expectWarning(const Match &text)
{
    return expect({Kind::Warning, text, Answer::Ok, std::nullopt});
}

ScriptedDialogs &ScriptedDialogs::expectError(const Match &text)
{
    return expect({Kind::Error, text, Answer::Ok, std::nullopt});
}

ScriptedDialogs &ScriptedDialogs::expectYesNoCancel(const Match &text, Answer answer)
{
    // A non-fatal check: the test is marked failed, but the expectation is still queued with the
    // answer given.
    EXPECT_TRUE(answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel)
        << "a Yes/No/Cancel question cannot be answered otherwise";
    return expect({Kind::YesNoCancel, text, answer, std::nullopt});
}

ScriptedDialogs &ScriptedDialogs::expectYesNo(const Match &text, Answer answer)
{
    EXPECT_TRUE(answer == Answer::Yes || answer == Answer::No) << "a Yes/No question cannot be answered otherwise";
    return expect({Kind::YesNo, text, answer, std::nullopt});
}

ScriptedDialogs &ScriptedDialogs::expectOkIgnore(const Match &text, Answer answer)
{
    EXPECT_TRUE(answer == Answer::Ok || answer == Answer::Ignore) << "an OK/Ignore question cannot be answered otherwise";
    return expect({Kind::OkIgnore, text, answer, std::nullopt});
}

ScriptedDialogs &ScriptedDialogs::expectOkCancel(const Match &text, Answer answer)
{
    EXPECT_TRUE(answer == Answer::Ok || answer == Answer::Cancel) << "an OK/Cancel question cannot be answered otherwise";
    return expect({Kind::OkCancel, text, answer, std::nullopt});
}

ScriptedDialogs &ScriptedDialogs::expectOpenFile(const Match &title, const std::optional<QString> &fileName)
{
    // openFileName hands back only the file name field, so Answer::Ok is never read here. The same
    // holds for the save dialog and the password prompt.
    return expect({Kind::OpenFile, title, Answer::Ok, fileName});
}

ScriptedDialogs &ScriptedDialogs::expectSaveFile(const Match &title, const std::optional<QString> &fileName)
{
    return expect({Kind::SaveFile, title, Answer::Ok, fileName});
}

ScriptedDialogs &ScriptedDialogs::expectPassword(const Match &prompt, const std::optional<QString> &password)
{
    return expect({Kind::Password, prompt, Answer::Ok, password});
}

void ScriptedDialogs::verify()
{
    for (const Expected &expected : std::as_const(m_expected)) {
        ADD_FAILURE() << "expected dialog never came: " << describe(expected.kind, expected.match.text).toStdString();
    }
    // Emptied so that a later call, such as the one in the destructor, does not report the same
    // dialogs again.
    m_expected.clear();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Shown &shown : m_shown)
        result.append(shown.text);
    return result;
}

QStringList ScriptedDialogs::messages() const
{
    // Leaves out questions, file dialogs and password prompts, which texts() includes.
    QStringList result;
    for (const Shown &shown : m_shown) {
        if (shown.kind == Kind::Information || shown.kind == Kind::Warning || shown.kind == Kind::Error)
            result.append(shown.text);
    }
    return result;
}

void ScriptedDialogs::message(Kind kind, const QString &text)
{
    // Recorded before any check, so unexpected and tolerated boxes show up in shown() too.
    m_shown.append({kind, text, {}});
    if (m_expected.isEmpty()) {
        if (!m_tolerateMessages)
            ADD_FAILURE() << "unexpected " << describe(kind, text).toStdString();
        return;
    }
    // Tolerated messages only take an expectation they fulfil.
    if (m_tolerateMessages && (m_expected.front().kind != kind || !m_expected.front().match.matches(text)))
        return;
    // Removed even when it does not fit. With a warning and then an error expected, an error shown
    // first uses up the warning; the expected error stays queued and is reported by verify() if no
    // other dialog comes.
    const Expected expected = m_expected.takeFirst();
    if (expected.kind != kind || !expected.match.matches(text)) {
        ADD_FAILURE() << "expected " << describe(expected.kind, expected.match.text).toStdString() << ", shown "
                      << describe(kind, text).toStdString();
    }
}

ScriptedDialogs::Expected ScriptedDialogs::take(Kind kind, const QString &text)
{
    if (m_expected.isEmpty()) {
        // The failure is recorded before the throw, so the test still fails if the code under test
        // catches the exception.
        ADD_FAILURE() << "unexpected " << describe(kind, text).toStdString();
        throw VantrelError(QStringLiteral("Unexpected dialog in a test: ") + describe(kind, text));
    }
    // As in message, a mismatch uses up the expectation, so the next dialog is compared with the
    // one after it.
    const Expected expected = m_expected.takeFirst();
    if (expected.kind != kind || !expected.match.matches(text)) {
        ADD_FAILURE() << "expected " << describe(expected.kind, expected.match.text).toStdString() << ", shown "
                      << describe(kind, text).toStdString();
        throw VantrelError(QStringLiteral("Unexpected dialog in a test: ") + describe(kind, text));
    }
    return expected;
}

void ScriptedDialogs::information(const QString &text)
{
    // Returns normally even on a mismatch, so the code under test runs on after the failure is
    // noted.
    message(Kind::Information, text);
}

void ScriptedDialogs::warning(const QString &text)
{
    message(Kind::Warning, text);
}

void ScriptedDialogs::error(const QString &text)
{
    message(Kind::Error, text);
}

UserDialogs::Answer ScriptedDialogs::askYesNoCancel(const QString &text)
{
    // Recorded first because take may throw, and the question would then be missing from shown().
    m_shown.append({Kind::YesNoCancel, text, {}});
    return take(Kind::YesNoCancel, text).answer;
}

UserDialogs::Answer ScriptedDialogs::askYesNo(const QString &text)
{
    m_shown.append({Kind::YesNo, text, {}});
    return take(Kind::YesNo, text).answer;
}

UserDialogs::Answer ScriptedDialogs::askOkIgnore(const QString &text)
{
    m_shown.append({Kind::OkIgnore, text, {}});
    return take(Kind::OkIgnore, text).answer;
}

UserDialogs::Answer ScriptedDialogs::askOkCancel(const QString &text)
{
    m_shown.append({Kind::OkCancel, text, {}});
    return take(Kind::OkCancel, text).answer;
}

std::optional<QString> ScriptedDialogs::openFileName(const FileRequest &request)
{
    // The title alone is matched, but the whole request is kept so that a test can inspect its
    // other fields through shown().
    m_shown.append({Kind::OpenFile, request.title, request});
    return take(Kind::OpenFile, request.title).text;
}

std::optional<QString> ScriptedDialogs::saveFileName(const FileRequest &request)
{
    m_shown.append({Kind::SaveFile, request.title, request});
    return take(Kind::SaveFile, request.title).text;
}

std::optional<QString> ScriptedDialogs::askPassword(const QString &title, const QString &prompt)
{
    // Only the prompt is matched. The title travels in the request field, where a test can still
    // read it.
    FileRequest asked;
    asked.title = title;
    m_shown.append({Kind::Password, prompt, asked});
    return take(Kind::Password, prompt).text;
}
