// Placeholder until the main window lands: says plainly what is missing.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QStringLiteral("Vantrel"),
                             QStringLiteral("The Vantrel editor window is not built yet. "
                                            "This build holds the document libraries only."));
    return 0;
}
