// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the checks while typing and of the preview dock, with the
// shipped example and a few values broken, to look at. Not a test: run it
// by hand (offscreen, or under xvfb-run) with the folder for the pictures.
#include "commands/documentcommands.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/docks/previewdock.h"
#include "app/startup.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

#include "tests/support/quietdialogs.h"
#include "tests/support/throwawayhome.h"

int main(int argc, char **argv)
{
    const ThrowAwayHome home;
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/vantrel-live");
    QDir().mkpath(out);

    TdmMain context(QString(), QStringLiteral(VANTREL_BIN_DIR "/"));
    QuietDialogs dialogs;
    setUserDialogs(&dialogs);
    TfrmMain window;
    Startup::installSubsystemCommands(window);
    window.resize(1100, 780);
    window.show();
    window.documents().OpenCompany(QStringLiteral(VANTREL_BIN_DIR "/examples/larkspur-labs.cml"));
    window.documents().OpenProgram(QStringLiteral(VANTREL_BIN_DIR "/examples/orbit-notes.pml"));

    const auto shoot = [&out](QWidget *widget, const QString &name) {
        QTest::qWait(2 * TfrmMain::TypingPauseMs);
        const QString file = out + u'/' + name + QStringLiteral(".png");
        widget->grab().save(file);
        std::printf("%s\n", qPrintable(file));
    };

    // A version with a word in it, a price with three decimals, and a
    // foreign price without its currency.
    MainWindowPages &pages = window.pages();
    window.showPage(pages.tsProgramInfo());
    pages.Program_Version()->setFocus();
    pages.Program_Version()->setText(QStringLiteral("2.4 beta!"));
    window.findChild<QLineEdit *>(QStringLiteral("Program_Cost_Dollars"))->setText(QStringLiteral("19.955"));
    window.findChild<QLineEdit *>(QStringLiteral("Program_Cost_Other"))->setText(QStringLiteral("17"));
    window.findChild<QComboBox *>(QStringLiteral("Program_Cost_Other_Code"))->setCurrentIndex(-1);
    shoot(&window, QStringLiteral("live-program-info"));

    // The preview beside the pages: the page, then the KEP file.
    window.resize(1500, 820);
    window.preview().show();
    shoot(&window, QStringLiteral("preview-page"));
    // Typing in fields the page shows: their text changes in the page.
    pages.Program_Version()->setText(QStringLiteral("2.5 beta & more"));
    pages.Program_Name()->setText(pages.Program_Name()->text() + QStringLiteral(" Pro"));
    shoot(&window, QStringLiteral("preview-page-typed"));
    window.preview().tabs()->setCurrentIndex(1);
    shoot(&window, QStringLiteral("preview-kep"));
    return 0;
}
