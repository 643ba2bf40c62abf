// The multi-line fields: Return and Tab as each field wants them, and the
// limit that stops typing and pasting but never cuts a loaded text.
#include "windowfixture.h"

#include "app/widgets/memoedit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<MemoEdit> make(int limit)
{
    auto memo = std::make_unique<MemoEdit>();
    memo->setMaxLength(limit);
    return memo;
}

class MemoFieldsTest : public WindowTest
{
};

} // namespace

// What each multi-line field of the window does with Return and Tab, as its
// page describes it; the German tab's copies behave like the English fields.
TEST_F(MemoFieldsTest, ReturnAndTabFollowTheField)
{
    writeFile(exeFolder() + QStringLiteral("language.dsc"), "German\n");
    writeFile(iniFile, "[Defaults]\nAutoUpdate=0\nSplashDelay=0\n[Languages]\nGerman_Menu=1\n");
    startWindow();
    window->show();
    struct Field
    {
        const char *name;
        bool returnBreaksTheLine;
        bool tabInserts; // else it moves the focus on
    };
    const Field fields[] = {
        {"Char_Desc_250", false, false},        {"Char_Desc_450", false, false},
        {"Char_Desc_2000", true, true},         {"GermanxChar_Desc_250", false, false},
        {"GermanxChar_Desc_450", false, false}, {"GermanxChar_Desc_2000", true, true},
        {"EULA", true, true},                   {"Distribution_Permissions", true, true},
    };
    for (const Field &f : fields) {
        SCOPED_TRACE(f.name);
        auto *memo = field<MemoEdit>(QString::fromLatin1(f.name));
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(QStringLiteral("ab"));
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Tab);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab") + QString(f.returnBreaksTheLine ? "\n" : "")
                                           + QString(f.tabInserts ? "\t" : ""));
    }
}

TEST(MemoEdit, LimitStopsTypingAndPastingCountingLineBreaksTwice)
{
    const std::unique_ptr<MemoEdit> memo = make(10);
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
