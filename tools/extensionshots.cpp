// Grabs the shipped extension pages with typed values, and a long page
// scrolled half way, into the folder given on the command line.
// Not a test: run it by hand (offscreen, or under xvfb-run).
#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/extensionviewer.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/dialogs/qtuserdialogs.h"
#include "app/startup.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"
#include "tests/support/throwawayhome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <cstdio>

namespace {

// Finds the field by object name inside the page's viewer and fills it according to its widget
// class. For a list, the text is split at commas and each entry must equal an item's text exactly,
// so "Windows,Linux" selects two items, while a space after the comma would prevent the match. A
// missing field gives a null pointer, which fails every cast and ends in the message on stderr, as
// does a widget of a class not handled here.
void type(TKEPExtensionTabSheet *page, const QString &name, const QString &text)
{
    QWidget *field = page->Viewer()->findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        memo->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setCurrentText(text);
    else if (auto *list = qobject_cast<QListWidget *>(field))
        for (const QString &entry : text.split(u','))
            for (QListWidgetItem *item : list->findItems(entry, Qt::MatchExactly))
                item->setSelected(true);
    else
        std::fprintf(stderr, "no field %s\n", qPrintable(name));
}

// Builds a form of 40 rows, meant to be taller than the window so that there is something to
// scroll. The first arg puts the row number in all four %1 places, the second fills %2: row 3 gets
// " checked" because 3 % 3 is 0, row 4 gets nothing.
QString longPage()
{
    QString html = QStringLiteral("<html><head><title>Long_Form</title></head><body><h2>A long form</h2><form>");
    for (int i = 1; i <= 40; ++i)
        html += QStringLiteral("<p>Field %1: <input name=\"Field_%1\" value=\"value %1\"> "
                               "<input type=checkbox name=\"Check_%1\"%2> checked</p>")
                    .arg(i)
                    .arg(i % 3 ? QString() : QStringLiteral(" checked"));
    return html + QStringLiteral("</form><p id=end>The end.</p></body></html>");
}

} // namespace

// Fills the throwaway home with pages first, then creates the context, the dialogs and the window,
// and last takes the pictures one page at a time. The objects are destroyed in reverse order, so
// the window goes before the dialogs and the context, and the home goes last.
int main(int argc, char **argv)
{
    const ThrowAwayHome home;
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/vantrel-shots");
    QDir().mkpath(out);

    // The shipped pages as a user installs them, plus a long one.
    const QString pages = home.filePath(QStringLiteral(".local/share/Vantrel/extensions/"));
    QDir().mkpath(pages);
    const QDir shipped(QStringLiteral(VANTREL_BIN_DIR "/extensions"));
    // The folder name in pages ends in a slash, so the file name can be appended directly.
    for (const QString &name : shipped.entryList({QStringLiteral("*.htm")}))
        QFile::copy(shipped.filePath(name), pages + name);
    QFile long_(pages + QStringLiteral("Long_Form.htm"));
    if (long_.open(QIODevice::WriteOnly))
        long_.write(longPage().toUtf8());
    // Closing flushes the page to disk before the window is created.
    long_.close();

    // The context gets a new, empty folder inside the throwaway home; VANTREL_BIN_DIR serves here
    // just as the source of the pages.
    const QString exe = home.filePath(QStringLiteral("exe"));
    QDir().mkpath(exe);
    TdmMain context(QString(), exe + u'/');
    QtUserDialogs dialogs;
    setUserDialogs(&dialogs);
    TfrmMain window;
    Startup::installSubsystemCommands(window);
    window.resize(1000, 720);
    window.show();
    // Handles pending events before the grab, so that layout and repainting queued by the latest
    // changes show in the picture. Five rounds, because handling one event can post others.
    const auto shoot = [&out](QWidget *widget, const QString &name) {
        for (int k = 0; k < 5; ++k)
            QApplication::processEvents();
        const QString file = out + u'/' + name + QStringLiteral(".png");
        widget->grab().save(file);
        std::printf("%s\n", qPrintable(file));
    };

    ExtensionPages &extensions = window.extensionPages();
    // A page that is not found gives null: its pictures are left out and the run goes on with the
    // next page.
    if (TKEPExtensionTabSheet *mirrors = extensions.page(QStringLiteral("Download_Mirrors"))) {
        window.showPage(mirrors);
        type(mirrors, QStringLiteral("Mirror1_URL"), QStringLiteral("https://eu.mirror.example.org/orbit-notes-2.4.zip"));
        type(mirrors, QStringLiteral("Mirror1_Region"), QStringLiteral("Europe"));
        type(mirrors, QStringLiteral("Mirror1_Platforms"), QStringLiteral("Windows,Linux"));
        type(mirrors, QStringLiteral("Mirror2_URL"), QStringLiteral("https://us.mirror.example.com/orbit-notes-2.4.zip"));
        type(mirrors, QStringLiteral("Mirror2_Region"), QStringLiteral("North America"));
        type(mirrors, QStringLiteral("Mirror2_Platforms"), QStringLiteral("macOS"));
        // Set directly, since type() has no branch for check boxes.
        mirrors->Viewer()->findChild<QCheckBox *>(QStringLiteral("Mirror2_Active"))->setChecked(false);
        shoot(&window, QStringLiteral("extension-download-mirrors"));
    }
    if (TKEPExtensionTabSheet *mirrors = extensions.page(QStringLiteral("Download_Mirrors"))) {
        // Another display font: the form's fields follow it, the page's text does not.
        context.Settings().WriteBoolSetting(Setting::DefaultFont, false);
        context.Settings().WriteStringSetting(Setting::DisplayFont, QStringLiteral("DejaVu Serif"));
        // Called after both settings are written, so that it works with the new pair.
        window.ApplyDisplayFont();
        window.showPage(mirrors);
        shoot(&window, QStringLiteral("extension-download-mirrors-serif"));
        // Back to the default font before the remaining pages are taken; without this they would
        // follow the serif setting too.
        context.Settings().WriteBoolSetting(Setting::DefaultFont, true);
        window.ApplyDisplayFont();
    }
    if (TKEPExtensionTabSheet *notes = extensions.page(QStringLiteral("Release_Notes"))) {
        window.showPage(notes);
        type(notes, QStringLiteral("Previous_Version"), QStringLiteral("2.3.1"));
        // The line breaks separate three entries, which setPlainText keeps as lines of their own.
        type(notes, QStringLiteral("Changes"),
             QStringLiteral("Notes sync between devices\nFaster search in long notebooks\nFixed: a crash when printing an empty page"));
        type(notes, QStringLiteral("Upgrade_Terms"), QStringLiteral("Free for registered users"));
        type(notes, QStringLiteral("History_URL"), QStringLiteral("https://orbit-notes.example.org/changes"));
        shoot(&window, QStringLiteral("extension-release-notes"));
    }
    if (TKEPExtensionTabSheet *long_page = extensions.page(QStringLiteral("Long_Form"))) {
        window.showPage(long_page);
        shoot(&window, QStringLiteral("extension-long-top"));
        QScrollBar *bar = long_page->Viewer()->verticalScrollBar();
        // The maximum is read after the first picture, when the events handled there have let the
        // page be laid out. It is the furthest scroll position, not the page height: with a
        // maximum of 900 the bar goes to 450. If the page fitted the viewport, it would be 0 and
        // both pictures would show the top.
        bar->setValue(bar->maximum() / 2);
        shoot(&window, QStringLiteral("extension-long-scrolled"));
    }
    return 0;
}
