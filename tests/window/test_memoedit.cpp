// The multi-line fields: Return and Tab as each field wants them, and the
// limit that stops typing and pasting but never cuts a loaded text.
#include "app/widgets/memoedit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Field
{
    const char *name;
    int limit;
    bool acceptsReturn;
    bool tabInserts;
};

std::unique_ptr<MemoEdit> make(const Field &f)
{
    auto memo = std::make_unique<MemoEdit>();
    memo->setMaxLength(f.limit);
    memo->setAcceptsReturn(f.acceptsReturn);
    memo->setTabChangesFocus(!f.tabInserts);
    return memo;
}

} // namespace

TEST(MemoEdit, ReturnAndTabFollowTheField)
{
    const Field fields[] = {
        {"250", 250, false, false},
        {"450", 450, false, false},
        {"2000", 2000, true, true},
        {"EULA", 0, true, true},
    };
    for (const Field &f : fields) {
        const std::unique_ptr<MemoEdit> memo = make(f);
        memo->setPlainText(QStringLiteral("ab"));
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo.get(), Qt::Key_Return);
        QTest::keyClick(memo.get(), Qt::Key_Tab);
        QString expected = QStringLiteral("ab");
        if (f.acceptsReturn)
            expected += u'\n';
        if (f.tabInserts)
            expected += u'\t';
        EXPECT_EQ(memo->toPlainText(), expected) << f.name;
    }
}

TEST(MemoEdit, LimitStopsTypingAndPastingCountingLineBreaksTwice)
{
    const std::unique_ptr<MemoEdit> memo = make({"10", 10, true, true});
    memo->setPlainText(QStringLiteral("1234567"));
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo.get(), Qt::Key_Return); // 9 counted
    QTest::keyClicks(memo.get(), QStringLiteral("abc"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("1234567\na"));
    EXPECT_EQ(memo->countedLength(), 10);

    // A paste takes what fits; a selection makes room for its length.
    memo->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("x\r\ny\r\nzzzzzzzzzz"));
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("x\ny\nzzzz"));

    // The program may set any text; it stays whole.
    const QString loaded(50, u'L');
    memo->setPlainText(loaded);
    EXPECT_EQ(memo->toPlainText(), loaded);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo.get(), Qt::Key_Backspace);
    QTest::keyClicks(memo.get(), QStringLiteral("m"));
    EXPECT_EQ(memo->toPlainText(), QString(49, u'L'));
}
