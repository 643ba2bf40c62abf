// Grabs every page of the main window at its minimum size and at a larger
// size into the folder given on the command line, to look at the layout.
// Not a test: run it by hand (offscreen, or under xvfb-run).
#include "app/qtuserdialogs.h"
#include "app/tfrmmain.h"
#include "documents/dmmain.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/vantrel-shots");
    QDir().mkpath(out);

    TdmMain context(QString(), QStringLiteral(VANTREL_BIN_DIR));
    QtUserDialogs dialogs;
    setUserDialogs(&dialogs);
    TfrmMain window;
    window.show();
    const QList<QSize> sizes{window.minimumSize(), QSize(1100, 780)};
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
    return 0;
}
