// Pictures of the spell check to look at: the check dialog over the field
// it checks, the setup dialog and the words underlined while typing, into
// the folder given on the command line. Not a test: run it by hand
// (offscreen, or under xvfb-run); it uses the system's dictionaries.
#include "commands/documentcommands.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/dialogs/qtuserdialogs.h"
#include "app/spelling/spellcheckdialog.h"
#include "app/spelling/spellcommands.h"
#include "app/startup.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "tests/support/throwawayhome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {

void settle()
{
    for (int k = 0; k < 10; ++k)
        QApplication::processEvents();
}

void save(const QImage &image, const QString &file)
{
    image.save(file);
    std::printf("%s\n", qPrintable(file));
}

/// The window with a dialog painted where it stands on the screen.
QImage composite(QWidget &window, QWidget &dialog)
{
    QImage image = window.grab().toImage();
    QPainter painter(&image);
    painter.drawPixmap(dialog.frameGeometry().topLeft() - window.frameGeometry().topLeft(), dialog.grab());
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    const ThrowAwayHome home;
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/vantrel-spell-shots");
    QDir().mkpath(out);

    TdmMain context(QString(), QStringLiteral(VANTREL_BIN_DIR));
    QtUserDialogs dialogs;
    setUserDialogs(&dialogs);
    TfrmMain window;
    Startup::installSubsystemCommands(window);
    window.resize(1000, 720);
    window.move(0, 0);
    window.show();
    // Message boxes on the way (no desktop keyring here) are answered at once.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    boxes.start(50);
    const QDir examples(QStringLiteral(VANTREL_BIN_DIR "/examples"));
    window.documents().OpenCompany(examples.filePath(examples.entryList({"*.cml"}).value(0)));
    window.documents().OpenProgram(examples.filePath(examples.entryList({"*.pml"}).value(0)));
    MainWindowPages &pages = window.pages();
    window.showPage(pages.tsDescriptions());
    auto *description = window.findChild<QPlainTextEdit *>(QStringLiteral("Char_Desc_450"));
    description->setPlainText(QStringLiteral("Orbit Notes is a smal, fast organizer for everything you want to "
                                             "keep: quick notes, long texts, lists and remminders. Notebooks nest as "
                                             "deep as you like, and every note can be pinned to a date."));
    auto *keywords = window.findChild<QLineEdit *>(QStringLiteral("Keywords"));
    keywords->setText(QStringLiteral("notes,notebook,organiser,calender"));
    settle();
    save(window.grab().toImage(), out + QStringLiteral("/spell-underlined.png"));

    // The check dialog at the first unknown word of the page.
    SpellCommands *commands = SpellCommands::of(window);
    TSpellCheckDialog &dialog = commands->checkDialog();
    int shown = 0;
    QObject::connect(&dialog, &TSpellCheckDialog::promptShown, &dialog, [&] {
        ++shown;
        if (shown == 2) {
            settle();
            save(composite(window, dialog), out + QStringLiteral("/spell-check-dialog.png"));
            QTimer::singleShot(0, dialog.findChild<QAbstractButton *>(QStringLiteral("btnCancel")),
                               &QAbstractButton::click);
        } else {
            QTimer::singleShot(0, dialog.findChild<QAbstractButton *>(QStringLiteral("btnIgnore")),
                               &QAbstractButton::click);
        }
    });
    commands->SpellCheckActivePage();

    // The setup dialog, shot once it is up.
    QTimer::singleShot(100, [&] {
        QWidget *setup = QApplication::activeModalWidget();
        if (!setup)
            return;
        settle();
        save(setup->grab().toImage(), out + QStringLiteral("/spell-setup.png"));
        static_cast<QDialog *>(setup)->reject();
    });
    commands->SpellCheckSetup();
    return 0;
}
