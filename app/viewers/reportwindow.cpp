/*
 * Shows a validation report as HTML in a window of its own. ShowReport creates the window, whose
 * constructor tidies the HTML, sets the fonts and loads it into the viewer. Keys pressed in the
 * viewer come through an event filter to the same handler that serves the window itself. Clicked
 * links come back as signals: a fragment scrolls the page, an openable address goes to dmMain. The
 * placement is read from dmMain's settings on construction and written back on closing; without
 * dmMain both steps are skipped and the default size is used.
 */
#include "app/viewers/reportwindow.h"

#include "app/dialogs/printsetup.h"
#include "app/viewers/desktoplinks.h"
#include "app/viewers/guardeddocument.h"

#include "core/dmmain.h"
#include "core/messages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int FontSize = 9;
const QString PreformattedFont = QStringLiteral("Courier New");

// restorePlacement and savePlacement share these names; renaming one makes placements already
// saved unreadable.
const QString LeftKey = QStringLiteral("Left");
const QString TopKey = QStringLiteral("Top");
const QString WidthKey = QStringLiteral("Width");
const QString HeightKey = QStringLiteral("Height");

/// The toolkit's HTML reader puts inline text that follows the end of a
/// paragraph, division or heading plus a line break into that same block
/// ("<h3>Summary</h3>" CR LF "This section..." on one line). White space
/// there means nothing in HTML, so it is dropped before reading.
QString readableHtml(const QString &html)
{
    // Group 1 keeps the end tag and only the white space after it goes: "</h3>", CR LF, "This"
    // becomes "</h3>This". Other end tags, such as </pre> or </li>, do not match and keep what
    // follows them.
    static const QRegularExpression afterBlockEnd(QStringLiteral("(</(?:p|div|h[1-6])\\s*>)\\s+"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    return text.replace(afterBlockEnd, QStringLiteral("\\1"));
}

bool isPlainControl(const QKeyEvent *event, Qt::Key key)
{
    // The keypad flag is masked out, then Control must be the only modifier left, so Ctrl+Shift+C
    // does not match.
    return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

// ---- ReportViewer ------------------------------------------------------------

ReportViewer::ReportViewer(QWidget *parent)
    : QTextBrowser(parent)
{
    UseTextOnlyDocument(*this);
    // Links are reported to the window, which decides; the view keeps no history.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    // A default style sheet affects only HTML set afterwards, so this has to come before the
    // window calls setHtml.
    document()->setDefaultStyleSheet(QStringLiteral("pre { font-family: \"%1\"; }").arg(PreformattedFont));
}

QVariant ReportViewer::loadResource(int, const QUrl &)
{
    return QVariant();
}

// ---- ReportWindow -------------------------------------------------------------

ReportWindow::ReportWindow(const QString &html, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ValidateWindow"));
    setWindowTitle(Msg::ReportWindowCaption);

    m_viewer = new ReportViewer(this);
    m_viewer->setObjectName(QStringLiteral("viewer"));
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_viewer, 1);
    layout->addWidget(m_statusBar);

    // The this-> is needed: the new variable already hides the font() method inside its own
    // initializer.
    QFont font(displayFontFamily(this->font().family()));
    font.setPointSize(FontSize);
    m_viewer->document()->setDefaultFont(font);
    m_viewer->setHtml(readableHtml(html));

    // The viewer and its viewport are separate widgets, so both are filtered to catch the keys
    // whichever of them receives the event.
    m_viewer->installEventFilter(this);
    m_viewer->viewport()->installEventFilter(this);
    connect(m_viewer, &QTextBrowser::anchorClicked, this, &ReportWindow::linkClicked);
    connect(m_viewer, qOverload<const QUrl &>(&QTextBrowser::highlighted), this, &ReportWindow::linkHovered);

    restorePlacement();
}

void ReportWindow::selectAllText()
{
    m_viewer->selectAll();
}

void ReportWindow::copySelection()
{
    // With nothing selected the clipboard stays as it was.
    m_viewer->copy();
}

void ReportWindow::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    // The document adds its own 2 cm on every side, at its natural scale.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // The leading :: reaches the global PrintSetup; inside this class the bare name is the alias
    // for the setup function.
    if (!::PrintSetup::run(printer, this))
        return;
    m_viewer->document()->print(&printer);
}

ReportWindow::PrintSetup ReportWindow::setPrintSetup(PrintSetup setup)
{
    return ::PrintSetup::install(std::move(setup));
}

bool ReportWindow::isOpenableLink(const QUrl &url)
{
    return DesktopLinks::isWebOrMailAddress(url);
}

QString ReportWindow::displayFontFamily(const QString &ownFamily)
{
    // The configured family is returned as it stands, without checking that it is installed;
    // without dmMain the choice starts at Tahoma.
    if (dmMain && !dmMain->Settings().ReadBoolSetting(Setting::DefaultFont))
        return dmMain->Settings().ReadStringSetting(Setting::DisplayFont);
    // Installed means the font database knows the family with a script it covers.
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::families().contains(tahoma) && !QFontDatabase::writingSystems(tahoma).isEmpty())
        return tahoma;
    return ownFamily;
}

bool ReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    // One Ctrl+P can arrive twice: first as ShortcutOverride, where accepting it makes Qt deliver
    // an ordinary key press instead of firing a shortcut, then as the KeyPress that prints. Acting
    // on both would print twice.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isPlainControl(key, Qt::Key_A) || isPlainControl(key, Qt::Key_C) || isPlainControl(key, Qt::Key_P)) {
            // Claimed before the view or any shortcut sees it; the work is
            // done on the key press itself.
            if (event->type() == QEvent::KeyPress)
                handleKey(key);
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportWindow::keyPressEvent(QKeyEvent *event)
{
    // Reached for keys the filter did not take, such as those pressed while the window itself has
    // the focus.
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

bool ReportWindow::handleKey(QKeyEvent *event)
{
    if (isPlainControl(event, Qt::Key_A))
        selectAllText();
    else if (isPlainControl(event, Qt::Key_C))
        copySelection();
    else if (isPlainControl(event, Qt::Key_P))
        printReport();
    else
        return false;
    event->accept();
    return true;
}

void ReportWindow::linkClicked(const QUrl &url)
{
    // A link of only a fragment stays in the page. The name is decoded first, so "#part%20two"
    // scrolls to the anchor "part two".
    if (url.toString().startsWith(QLatin1Char('#'))) {
        m_viewer->scrollToAnchor(url.fragment(QUrl::FullyDecoded));
        return;
    }
    if (isOpenableLink(url) && dmMain)
        dmMain->ShellOpen(url.toString(QUrl::FullyEncoded));
}

void ReportWindow::linkHovered(const QUrl &url)
{
    // The view sends an empty address when the pointer leaves a link, which clears the message.
    if (url.isEmpty())
        m_statusBar->clearMessage();
    else
        m_statusBar->showMessage(url.toString());
}

void ReportWindow::closeEvent(QCloseEvent *event)
{
    try {
        savePlacement();
    } catch (const std::exception &) {
        // A settings file that refuses the placement does not keep the window open.
    }
    QWidget::closeEvent(event);
}

void ReportWindow::restorePlacement()
{
    if (dmMain) {
        const TVantrelIniFile &settings = dmMain->Settings();
        const QString &section = TVantrelIniFile::ValidateWindowSection;
        const int width = settings.ReadInteger(section, WidthKey, 0);
        const int height = settings.ReadInteger(section, HeightKey, 0);
        // Zero, the fallback for a missing entry, means no usable size was saved. Only the size is
        // tested, because zero or a negative left or top can be a real position on a second
        // screen.
        if (width > 0 && height > 0) {
            resize(width, height);
            move(settings.ReadInteger(section, LeftKey, 0), settings.ReadInteger(section, TopKey, 0));
            return;
        }
    }
    resize(FirstWidth, FirstHeight);
}

void ReportWindow::savePlacement() const
{
    if (!dmMain)
        return;
    TVantrelIniFile &settings = dmMain->Settings();
    const QString &section = TVantrelIniFile::ValidateWindowSection;
    // pos() counts the window frame while width() and height() leave it out, matching what move()
    // and resize() expect on restoring.
    settings.WriteInteger(section, LeftKey, pos().x());
    settings.WriteInteger(section, TopKey, pos().y());
    settings.WriteInteger(section, WidthKey, width());
    settings.WriteInteger(section, HeightKey, height());
}

ReportWindow *ShowReport(const QString &html)
{
    auto *window = new ReportWindow(html);
    // The window frees itself on closing, so callers must not delete it or use the returned
    // pointer after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Open reports do not keep the editor running after its main window closed.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->show();
    return window;
}

