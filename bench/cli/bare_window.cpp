// The floor of a Qt front end: the application object, one main window
// created, shown and closed on the offscreen platform, nothing else.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    QApplication::processEvents();
    window.close();
    return 0;
}
