/*
 * Tests the password dialog twice over: its layout on a dialog that is never shown modally, and
 * its answers through QueryPassword as a caller would use it. For the second part queryWith
 * schedules the user's actions before the blocking call, and they run inside the event loop of the
 * dialog. The string passed in is both the starting text and the result, and it has to stay
 * untouched on cancel.
 */
#include "app/dialogs/passworddialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares the whole text, so a mnemonic sign in a caption would count as a difference. Gives null
// when there is no such button.
QPushButton *button(QDialog &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Runs action once the modal dialog is up, then lets QueryPassword return.
template <typename Action>
bool queryWith(QString &value, Action action)
{
    // Has to be queued before QueryPassword, which blocks until the dialog closes. For the same
    // reason the action must end the dialog itself, by a key or a click, or the test would hang.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<PasswordDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
    return QueryPassword(QStringLiteral("Password"), QStringLiteral("Enter PFX password:"), value);
}

} // namespace

TEST(PasswordDialog, IsLaidOutInDialogUnits)
{
    PasswordDialog dialog(QStringLiteral("Password"), QStringLiteral("Enter PFX password:"), QString());
    const QSize u = PasswordDialog::dialogUnits(dialog.font());
    ASSERT_GT(u.width(), 0);
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height. Dividing by a floating-point number keeps the fraction for lround: with a base
    // height of 13, dy(14) is 22.75 and becomes 23, where integer division would give 22.
    const auto dx = [&u](int n) { return int(std::lround(n * u.width() / 4.0)); };
    const auto dy = [&u](int n) { return int(std::lround(n * u.height() / 8.0)); };

    auto *prompt = dialog.findChild<QLabel *>();
    auto *edit = dialog.findChild<QLineEdit *>();
    QPushButton *ok = button(dialog, QStringLiteral("OK"));
    QPushButton *cancel = button(dialog, QStringLiteral("Cancel"));
    ASSERT_TRUE(prompt && edit && ok && cancel);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password"));
    EXPECT_EQ(prompt->text(), QStringLiteral("Enter PFX password:"));
    EXPECT_EQ(prompt->pos(), QPoint(dx(8), dy(8)));
    EXPECT_LE(prompt->width(), dx(164));
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first free one;
    // the 5 after it is a gap in pixels, not in dialog units. The height is compared with itself,
    // which leaves it to the style.
    EXPECT_EQ(edit->geometry(), QRect(dx(8), prompt->geometry().bottom() + 1 + 5, dx(164), edit->height()));
    const int buttonTop = edit->geometry().bottom() + 1 + 15;
    EXPECT_EQ(ok->geometry(), QRect(dx(38), buttonTop, dx(50), dy(14)));
    // The buttons span 38 to 142 of the 180 units, with 4 between them, which leaves 38 on either
    // side and so centres the pair.
    EXPECT_EQ(cancel->geometry(), QRect(dx(92), buttonTop, dx(50), dy(14)));
    // Equal limits mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.minimumSize(), QSize(dx(180), buttonTop + dy(14) + 13));
    EXPECT_TRUE(ok->isDefault());

    EXPECT_EQ(edit->maxLength(), 255);
    edit->setText(QStringLiteral("s3cr\u00E9t"));
    // The accented letter counts as one character, so six are masked.
    EXPECT_EQ(edit->displayText(), QStringLiteral("******"));
}

TEST(PasswordDialog, ReturnsTheTypedTextOnlyOnOk)
{
    QString value;
    EXPECT_TRUE(queryWith(value, [](PasswordDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>();
        QTest::keyClicks(edit, QStringLiteral("pa ss?"));
        // Return in the edit field reaches the default button, so this also covers accepting
        // without the mouse.
        QTest::keyClick(edit, Qt::Key_Return);
    }));
    EXPECT_EQ(value, QStringLiteral("pa ss?"));

    // The starting text is selected, so typing replaces it.
    value = QStringLiteral("old");
    EXPECT_TRUE(queryWith(value, [](PasswordDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>();
        EXPECT_TRUE(edit->hasSelectedText());
        QTest::keyClicks(edit, QStringLiteral("new"));
        button(dialog, QStringLiteral("OK"))->click();
    }));
    EXPECT_EQ(value, QStringLiteral("new"));

    value = QStringLiteral("kept");
    // Text is typed before Escape, so an unchanged value proves that the edit was dropped.
    EXPECT_FALSE(queryWith(value, [](PasswordDialog &dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit *>(), QStringLiteral("typed"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(value, QStringLiteral("kept"));

    EXPECT_FALSE(queryWith(value, [](PasswordDialog &dialog) {
        button(dialog, QStringLiteral("Cancel"))->click();
    }));
    EXPECT_EQ(value, QStringLiteral("kept"));
}
