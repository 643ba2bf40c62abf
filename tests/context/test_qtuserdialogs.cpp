// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt dialogs on the offscreen platform: icons, buttons and answers of
// the message boxes, file dialog set-up, the masked password prompt.
#include "app/dialogs/qtuserdialogs.h"
#include "core/atomicfile.h"
#include "core/filename.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Answer = UserDialogs::Answer;

// Runs `act` on the next modal dialog as soon as it is shown.
void onNextDialog(std::function<void(QWidget *)> act)
{
    // A modal dialog blocks its caller until it closes but keeps handling events, so a timer can
    // reach it from inside. It must therefore be started before the call that opens the dialog.
    // Each call serves one dialog; one that finds none stays active and would take the next to
    // appear.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        // No dialog is active yet on the first ticks; the timer just tries again 10 ms later.
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            // Stopped before the action runs, so it cannot fire a second time while the dialog is
            // closing or another one opens.
            timer->stop();
            // The running function belongs to a connection of this timer. Deleting the timer at
            // once would destroy the function, with `act` in it, in the middle of its own call.
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// What a box showed, copied while it was open, because the caller gets no access to the box
// itself. The starting values match no box tested here, so a box that was never seen fails the
// checks.
struct Seen
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString text;
    QString title;
};

// Clicks `click` (or presses Escape when it is NoButton) in the next box.
void answerBox(Seen *seen, QMessageBox::StandardButton click)
{
    // The pointer is used later, when the box appears, so the Seen object must live until the call
    // that shows the box has returned.
    onNextDialog([seen, click](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        // Leaves only this function, not the test. The dialog then stays open.
        ASSERT_NE(box, nullptr);
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->text = box->text();
        seen->title = box->windowTitle();
        if (click == QMessageBox::NoButton) {
            // A box has an escape button only if Qt can tell which one means cancel or if one was
            // set. Clicking it gives the same answer as the key would.
            ASSERT_NE(box->escapeButton(), nullptr);
            box->escapeButton()->click();
        } else {
            box->button(click)->click();
        }
    });
}

TEST(QtUserDialogsTest, MessageBoxesHaveTheButtonsAndIconsOfTheirKind)
{
    using B = QMessageBox;
    QtUserDialogs dialogs;
    // Three of the dialogs return nothing, so their entries supply Answer::Ok themselves and one
    // loop can run them all. The rows with NoButton fix what Escape means for each question:
    // Cancel where there is such a button, No for yes/no, and Ok, not Ignore, for ok/ignore.
    const struct
    {
        const char *name;
        std::function<Answer(UserDialogs &, const QString &)> ask;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton click; // NoButton: Escape
        Answer answer;
    } cases[] = {
        {"information", [](UserDialogs &d, const QString &t) { d.information(t); return Answer::Ok; }, B::Information, B::Ok, B::Ok, Answer::Ok},
        {"warning", [](UserDialogs &d, const QString &t) { d.warning(t); return Answer::Ok; }, B::Warning, B::Ok, B::Ok, Answer::Ok},
        {"error", [](UserDialogs &d, const QString &t) { d.error(t); return Answer::Ok; }, B::Critical, B::Ok, B::Ok, Answer::Ok},
        {"yes/no/cancel: yes", [](UserDialogs &d, const QString &t) { return d.askYesNoCancel(t); }, B::Question, B::Yes | B::No | B::Cancel, B::Yes, Answer::Yes},
        {"yes/no/cancel: no", [](UserDialogs &d, const QString &t) { return d.askYesNoCancel(t); }, B::Question, B::Yes | B::No | B::Cancel, B::No, Answer::No},
        {"yes/no/cancel: escape", [](UserDialogs &d, const QString &t) { return d.askYesNoCancel(t); }, B::Question, B::Yes | B::No | B::Cancel, B::NoButton, Answer::Cancel},
        {"yes/no: yes", [](UserDialogs &d, const QString &t) { return d.askYesNo(t); }, B::Question, B::Yes | B::No, B::Yes, Answer::Yes},
        {"yes/no: escape", [](UserDialogs &d, const QString &t) { return d.askYesNo(t); }, B::Question, B::Yes | B::No, B::NoButton, Answer::No},
        {"ok/ignore: ignore", [](UserDialogs &d, const QString &t) { return d.askOkIgnore(t); }, B::Critical, B::Ok | B::Ignore, B::Ignore, Answer::Ignore},
        {"ok/ignore: escape", [](UserDialogs &d, const QString &t) { return d.askOkIgnore(t); }, B::Critical, B::Ok | B::Ignore, B::NoButton, Answer::Ok},
    };
    const QString text = QStringLiteral("3 error(s) found in KEP data.\r\n\r\nWould you like to see the validation report?");
    for (const auto &c : cases) {
        Seen seen;
        // Has to come before the question, which does not return until the box is answered.
        answerBox(&seen, c.click);
        EXPECT_EQ(c.ask(dialogs, text), c.answer) << c.name;
        EXPECT_EQ(seen.icon, c.icon) << c.name;
        EXPECT_EQ(seen.buttons, c.buttons) << c.name;
        // The text must arrive unchanged, including its "\r\n" line ends.
        EXPECT_EQ(seen.text, text) << c.name;
        EXPECT_EQ(seen.title, QStringLiteral("Vantrel")) << c.name;
    }
}

TEST(QtUserDialogsTest, AWarningKeepsItsReasonBehindDetails)
{
    QtUserDialogs dialogs;
    QString detailed;
    QString text;
    // Captures by reference are fine here, because the box is answered before warning() returns.
    onNextDialog([&](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        ASSERT_NE(box, nullptr);
        text = box->text();
        detailed = box->detailedText();
        box->button(QMessageBox::Ok)->click();
    });
    // The second argument is the technical reason. It must not appear in the main text, only in
    // the part that the Details button opens.
    dialogs.warning(QStringLiteral("Plain words."), QStringLiteral("Failed to execute child process"));
    EXPECT_EQ(text, QStringLiteral("Plain words."));
    EXPECT_EQ(detailed, QStringLiteral("Failed to execute child process"));
}

TEST(QtUserDialogsTest, WithoutABrowserALinkSaysSoInABox)
{
    const QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    // With an empty directory as the whole search path, no program can be found to open the link.
    // The real value was saved above, since the environment is shared by all tests in the process.
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    qunsetenv("BROWSER");
    QtUserDialogs dialogs;
    // openOnDesktop() takes no dialogs argument and uses the registered ones. The previous ones
    // are put back afterwards, because this object ends with the test and a pointer to it would be
    // left behind.
    UserDialogs *previous = setUserDialogs(&dialogs);
    Seen seen;
    answerBox(&seen, QMessageBox::Ok);
    openOnDesktop(QStringLiteral("https://www.example.org/kep"));
    setUserDialogs(previous);
    qputenv("PATH", path);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("No web browser could be found to open https://www.example.org/kep")))
        << qPrintable(seen.text);
}

TEST(QtUserDialogsTest, PasswordPromptIsMasked)
{
    QtUserDialogs dialogs;
    // The same text is typed in both rounds, so the second shows that cancelling returns no
    // password even when the field is filled.
    for (const bool accept : {true, false}) {
        // Starts as the unmasked mode, so a dialog without an input field fails the check below.
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QString label;
        onNextDialog([&, accept](QWidget *widget) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (!dialog)
                return;
            // Close it whatever it holds, so a wrong dialog fails instead of hanging.
            if (auto *edit = dialog->findChild<QLineEdit *>()) {
                echo = edit->echoMode();
                edit->setText(QStringLiteral("pa ss\u00e9"));
            }
            if (auto *prompt = dialog->findChild<QLabel *>())
                label = prompt->text();
            accept ? dialog->accept() : dialog->reject();
        });
        const std::optional<QString> password = dialogs.askPassword(QStringLiteral("Sign"), QStringLiteral("PFX password:"));
        EXPECT_EQ(echo, QLineEdit::Password);
        EXPECT_EQ(label, QStringLiteral("PFX password:"));
        // The space and the accented letter must come back as typed. Cancelling gives no value at
        // all, which differs from an empty password.
        EXPECT_EQ(password, accept ? std::optional<QString>(QStringLiteral("pa ss\u00e9")) : std::nullopt);
    }
}

TEST(QtUserDialogsTest, SaveDialogProposesAndAddsTheDefaultExtension)
{
    QTemporaryDir dir;
    QtUserDialogs dialogs;
    UserDialogs::FileRequest request;
    request.title = QStringLiteral("Save KEP file");
    // Two semicolons separate the entries, so the dialog must offer two filters, as checked below.
    request.filter = QStringLiteral("KEP files (*.xml);;All files (*)");
    request.defaultExtension = QStringLiteral("xml");
    request.proposedName = QStringLiteral("proposal.xml");
    request.folder = dir.path();

    QStringList filters;
    QString proposed;
    QString folder;
    onNextDialog([&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        // value(0) gives an empty text when nothing is selected, so a missing proposal fails the
        // check instead of crashing.
        proposed = dialog->selectedFiles().value(0);
        folder = dialog->directory().absolutePath();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save KEP file"));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Chosen without an extension on purpose: "chosen" has to come back as "chosen.xml" in the
        // proposed folder.
        dialog->selectFile(QStringLiteral("chosen"));
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own accept takes the typed name
    });
    const std::optional<QString> chosen = dialogs.saveFileName(request);
    EXPECT_EQ(filters, (QStringList{QStringLiteral("KEP files (*.xml)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(proposed, dir.filePath(QStringLiteral("proposal.xml")));
    EXPECT_EQ(folder, dir.path());
    EXPECT_EQ(chosen, std::optional<QString>(dir.filePath(QStringLiteral("chosen.xml"))));

    onNextDialog([](QWidget *widget) { static_cast<QDialog *>(widget)->reject(); });
    // A cancelled dialog gives no value, not the proposed name.
    EXPECT_EQ(dialogs.saveFileName(request), std::nullopt);

    // The replace question is the dialog's only when the request asks for it.
    for (const bool confirm : {false, true}) {
        request.confirmOverwrite = confirm;
        // Starts as the wrong answer, so the check below fails if no file dialog was seen.
        bool asks = !confirm;
        onNextDialog([&](QWidget *widget) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget))
                asks = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            static_cast<QDialog *>(widget)->reject();
        });
        dialogs.saveFileName(request);
        EXPECT_EQ(asks, confirm);
    }
}

TEST(QtUserDialogsTest, FileNamesThatAreNotUtf8KeepTheirBytesThroughTheDialogsAndShowThemInBoxes)
{
    QTemporaryDir dir;
    // In this name each byte E9 stands alone, which is not valid UTF-8, so an ordinary conversion
    // to text and back would change it.
    const QByteArray raw = QFile::encodeName(dir.path()) + "/\xe9t\xe9.cml";
    // The file has to exist under exactly these bytes before the dialog proposes it.
    ASSERT_TRUE(AtomicFile::write(FileName::fromNative(raw), "x"));
    QtUserDialogs dialogs;
    UserDialogs::FileRequest request;
    request.title = QStringLiteral("Save Company");
    request.proposedName = FileName::fromNative(raw);

    QString proposed;
    onNextDialog([&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->selectedFiles().value(0);
        static_cast<QDialog *>(dialog)->accept(); // the proposed file, as the dialog spells it
    });
    const std::optional<QString> chosen = dialogs.saveFileName(request);
    // The dialog can show only the decoded form, in which replacement characters stand for the two
    // bytes. It no longer says which bytes they were.
    EXPECT_EQ(proposed, QString::fromUtf8(raw));
    ASSERT_TRUE(chosen.has_value());
    // The answer must name the original file all the same, so saving again does not create a
    // second one with replacement characters in its name.
    EXPECT_EQ(FileName::toNative(*chosen), raw);

    Seen seen;
    answerBox(&seen, QMessageBox::Ok);
    dialogs.error(QStringLiteral("Cannot read the file %1.").arg(FileName::fromNative("/a/\xe9.cml")));
    // In a message the byte appears as the four characters \xE9, so the user can see which name is
    // meant.
    EXPECT_EQ(seen.text, QStringLiteral("Cannot read the file /a/\\xE9.cml."));
}

TEST(QtUserDialogsTest, StartPathAndDefaultExtension)
{
    // An absolute name wins over the folder and a relative one is placed in it. Without a name the
    // dialog starts in the folder itself, and without a folder the name is used as it is.
    const struct
    {
        QString proposed, folder, start;
    } starts[] = {
        {QStringLiteral("/a/b.cml"), QStringLiteral("/data"), QStringLiteral("/a/b.cml")},
        {QStringLiteral("b.cml"), QStringLiteral("/data"), QStringLiteral("/data/b.cml")},
        {QString(), QStringLiteral("/data"), QStringLiteral("/data")},
        {QStringLiteral("b.cml"), QString(), QStringLiteral("b.cml")},
    };
    for (const auto &s : starts) {
        UserDialogs::FileRequest request;
        request.proposedName = s.proposed;
        request.folder = s.folder;
        EXPECT_EQ(QtUserDialogs::startPath(request), s.start) << qPrintable(s.proposed);
    }
    // The extension is added only where the name has none, so "name.txt" keeps its own.
    EXPECT_EQ(QtUserDialogs::withDefaultExtension(QStringLiteral("/x/name"), QStringLiteral("pml")), QStringLiteral("/x/name.pml"));
    EXPECT_EQ(QtUserDialogs::withDefaultExtension(QStringLiteral("/x/name.txt"), QStringLiteral("pml")), QStringLiteral("/x/name.txt"));
    // The dot in the folder "x.d" does not count as an extension of the file. An extension given
    // with its dot is not doubled: ".pml" gives "name.pml".
    EXPECT_EQ(QtUserDialogs::withDefaultExtension(QStringLiteral("/x.d/name"), QStringLiteral(".pml")), QStringLiteral("/x.d/name.pml"));
}

} // namespace
