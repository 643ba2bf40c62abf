#pragma once

#include "app/dialogs/printsetup.h"

#include <QTextBrowser>
#include <QWidget>

#include <functional>

class QPrinter;
class QStatusBar;
class QUrl;

/// The HTML view of a validation report. A report can carry anything an
/// imported KEP file held, so the view loads nothing: no images, no style
/// sheets, no files, no data addresses; links are only reported, never
/// followed.
class ReportViewer : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ReportViewer(QWidget *parent = nullptr);

    /// Always nothing: the report is shown from its text alone.
    QVariant loadResource(int type, const QUrl &name) override;
};

/// A window showing one validation report above a one-part status bar.
/// Each report gets its own window (several may be open at once); it is
/// independent of the documents and deletes itself when closed. Its
/// position and size are remembered in the settings section
/// "ValidateWindow" when it closes, and the next report window opens there.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    /// Sets the printer up for the report (the print dialog); false cancels.
    using PrintSetup = ::PrintSetup::Setup;

    /// The size of the first report window, before any was closed.
    static constexpr int FirstWidth = 724;
    static constexpr int FirstHeight = 541;

    explicit ReportWindow(const QString &html, QWidget *parent = nullptr);

    ReportViewer *viewer() const { return m_viewer; }
    QStatusBar *statusBar() const { return m_statusBar; }

    /// Ctrl+A, Ctrl+C and Ctrl+P of the window.
    void selectAllText();
    void copySelection();
    /// Prints the whole report after the print dialog (or the installed
    /// setup) accepted; margins of 2 centimetres, natural scale.
    void printReport();

    /// Replaces how printing is set up (tests print to a file); an empty
    /// function restores the print dialog. Returns the previous one.
    static PrintSetup setPrintSetup(PrintSetup setup);

    /// The link targets a click hands to the desktop: http, https, ftp and
    /// mailto addresses. Anything else (a file, a script, a desktop entry,
    /// a relative name) is never opened.
    static bool isOpenableLink(const QUrl &url);

    /// The font family of the report: the display-font rule of the main
    /// window (the setting DisplayFont when DefaultFont is off, else
    /// "Tahoma" when installed, else ownFamily).
    static QString displayFontFamily(const QString &ownFamily);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    /// True when the key is one of the window's own (and handles it).
    bool handleKey(QKeyEvent *event);
    void linkClicked(const QUrl &url);
    void linkHovered(const QUrl &url);
    void restorePlacement();
    void savePlacement() const;

    ReportViewer *m_viewer = nullptr;
    QStatusBar *m_statusBar = nullptr;
};

/// Opens a new, non-modal report window showing the HTML and returns it.
/// The window belongs to the application: it has no parent, does not keep
/// the application running once the main window has closed, and deletes
/// itself when it is closed.
ReportWindow *ShowReport(const QString &html);
