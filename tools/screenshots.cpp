// Grabs every page of the main window at its minimum size and at a larger
// size into the folder given on the command line, to look at the layout.
// Not a test: run it by hand (offscreen, or under xvfb-run).
#include "app/dialogs/facenamedialog.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/dialogs/qtuserdialogs.h"
#include "app/mainwindow/recentmenus.h"
#include "app/startup.h"
#include "app/dialogs/taboutform.h"
#include "app/mainwindow/tfrmmain.h"
#include "app/dialogs/tfrmoptions.h"
#include "commands/documentcommands.h"
#include "core/dmmain.h"
#include "signing/keyringpasswordstore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "ui_tfrmoptions.h"
#include "tests/support/throwawayhome.h"

#include <cstdio>

int main(int argc, char **argv)
{
    const ThrowAwayHome home;
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/vantrel-shots");
    QDir().mkpath(out);

    // A language list of a few entries, and French switched on.
    const QString exe = home.filePath(QStringLiteral("exe"));
    QDir().mkpath(exe);
    QFile list(exe + QStringLiteral("/language.dsc"));
    if (list.open(QIODevice::WriteOnly))
        list.write("French\nGerman\nSpanish\nChinese Simplified\n");
    list.close();
    TdmMain context(QString(), exe + u'/');
    QtUserDialogs dialogs;
    setUserDialogs(&dialogs);
    // As in the editor: the Build Options page says where the password is kept.
    KeyringPasswordStore keyring;
    setPasswordStore(&keyring);
    TfrmMain window;
    Startup::installSubsystemCommands(window);
    window.show();
    const auto shoot = [&out](QWidget *widget, const QString &name) {
        for (int k = 0; k < 5; ++k)
            QApplication::processEvents();
        const QString file = out + u'/' + name + QStringLiteral(".png");
        widget->grab().save(file);
        std::printf("%s\n", qPrintable(file));
    };
    const QList<QSize> sizes{window.minimumSize(), QSize(1100, 780)};
    if (argc > 3) {
        // A company and a program file to show: the pages with content.
        window.documents().OpenCompany(QString::fromLocal8Bit(argv[2]));
        window.documents().OpenProgram(QString::fromLocal8Bit(argv[3]));
        window.languages().EnableLanguage(QStringLiteral("French_Menu"), false);
    }
    for (const QSize &size : sizes) {
        window.resize(size);
        QTabWidget *tabs = window.PageControl();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (int k = 0; k < 5; ++k)
                QApplication::processEvents();
            const QString name = QStringLiteral("%1/%2x%3-%4-%5.png")
                                     .arg(out)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(i)
                                     .arg(tabs->widget(i)->objectName());
            window.grab().save(name);
            std::printf("%s\n", qPrintable(name));
        }
    }
    window.resize(sizes.first());
    window.showPage(window.pages().tsDescriptions());
    window.pages().DescriptionPageControl()->setCurrentIndex(0);
    shoot(&window, QStringLiteral("descriptions-languages"));
    QMenu *languages = window.languages().menuLanguages();
    languages->popup(window.mapToGlobal(QPoint(200, 120)));
    shoot(languages, QStringLiteral("menu-languages"));
    languages->hide();
    for (QAction *top : window.menuBar()->actions()) {
        top->menu()->popup(window.mapToGlobal(QPoint(10, 20)));
        shoot(top->menu(), QStringLiteral("menu-") + top->text().remove(u'&'));
        top->menu()->hide();
    }
    QMenu *open = window.actions().menu(MainActions::ProgramOpenMenu);
    RecentMenus::fillProgramOpenMenu(open, window.documents());
    open->popup(window.mapToGlobal(QPoint(300, 40)));
    shoot(open, QStringLiteral("menu-program-open"));
    open->hide();

    // The Options dialog, each page, and its face-name chooser.
    TfrmOptions options(context.Settings(), true, &window);
    options.show();
    QTabWidget *optionPages = options.form().pcOptions;
    for (int i = 0; i < optionPages->count(); ++i) {
        optionPages->setCurrentIndex(i);
        shoot(&options, QStringLiteral("options-%1-%2").arg(i).arg(optionPages->widget(i)->objectName()));
    }
    FaceNameDialog chooser(QStringLiteral("DejaVu Serif"), &options);
    chooser.show();
    shoot(&chooser, QStringLiteral("options-facename"));
    chooser.hide();
    options.hide();

    // The About window with the shipped credits.
    TAboutForm::Texts texts = TAboutForm::ownTexts();
    texts.creditsFile = QStringLiteral(VANTREL_BIN_DIR "/credits.txt");
    TAboutForm about(texts, &window);
    about.show();
    shoot(&about, QStringLiteral("about"));
    return 0;
}
