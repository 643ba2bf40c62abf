#include "app/docks/previewdock.h"

#include "app/viewers/desktoplinks.h"
#include "app/viewers/guardeddocument.h"

#include "commands/kepcomposer.h"
#include "app/docks/xmlhighlighter.h"
#include "core/codepage.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/vantrelerror.h"
#include "kep/htmlpage.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>

#include <algorithm>

namespace {

const QString PlacementSection = QStringLiteral("PreviewWindow");
const QString Utf8 = QStringLiteral("UTF-8");
const QString CRLF = QStringLiteral("\r\n");
// The first time, wide enough for a page and the file's deeper lines.
constexpr int FirstWidth = 520;
constexpr int FirstHeight = 320;

/// Keeps a view's scroll position over a change of its text.
class ScrollKeeper
{
public:
    explicit ScrollKeeper(QAbstractScrollArea *view)
        : m_view(view), m_vertical(view->verticalScrollBar()->value()), m_horizontal(view->horizontalScrollBar()->value())
    {
    }
    ~ScrollKeeper()
    {
        m_view->verticalScrollBar()->setValue(m_vertical);
        m_view->horizontalScrollBar()->setValue(m_horizontal);
    }
    ScrollKeeper(const ScrollKeeper &) = delete;
    ScrollKeeper &operator=(const ScrollKeeper &) = delete;

private:
    QAbstractScrollArea *m_view;
    int m_vertical;
    int m_horizontal;
};

/// Holds a shown vertical scroll bar over a change of the whole text: the
/// emptied document would hide it, and laying out the page again at the
/// wider width doubles the cost of every refill. Afterwards it goes as the
/// new text needs.
class ScrollBarKeeper
{
public:
    explicit ScrollBarKeeper(QAbstractScrollArea *view)
        : m_view(view), m_policy(view->verticalScrollBarPolicy())
    {
        if (m_policy == Qt::ScrollBarAsNeeded && view->verticalScrollBar()->isVisible())
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    ~ScrollBarKeeper() { m_view->setVerticalScrollBarPolicy(m_policy); }
    ScrollBarKeeper(const ScrollBarKeeper &) = delete;
    ScrollBarKeeper &operator=(const ScrollBarKeeper &) = delete;

private:
    QAbstractScrollArea *m_view;
    Qt::ScrollBarPolicy m_policy;
};

Qt::DockWidgetArea areaFrom(int stored)
{
    switch (stored) {
    case Qt::LeftDockWidgetArea:
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea:
        return Qt::DockWidgetArea(stored);
    default:
        return Qt::RightDockWidgetArea;
    }
}

} // namespace

// ---- PreviewPageView ---------------------------------------------------------

PreviewPageView::PreviewPageView(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("previewPage"));
    // The page is the author's template filled with the author's values:
    // nothing it names is fetched or read, not even a local file.
    UseTextOnlyDocument(*this);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &PreviewPageView::linkClicked);
}

void PreviewPageView::linkClicked(const QUrl &url)
{
    if (DesktopLinks::isWebPage(url))
        dmMain->ShellOpen(url.toString());
    else if (url.isRelative() && url.path().isEmpty() && url.hasFragment())
        scrollToAnchor(url.fragment()); // within the page
}

// ---- PreviewDock -------------------------------------------------------------

PreviewDock::PreviewDock(std::function<ComposedKep()> compose, QWidget *parent)
    : QDockWidget(Msg::PreviewTitle, parent)
    , m_compose(std::move(compose))
{
    setObjectName(QStringLiteral("dockPreview"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsPreview"));
    m_page = new PreviewPageView(m_tabs);
    m_kep = new QPlainTextEdit(m_tabs);
    m_kep->setObjectName(QStringLiteral("previewKEP"));
    m_kep->setReadOnly(true);
    m_kep->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_kep->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The file indents with tabs; two columns each keep deep sections in view.
    m_kep->setTabStopDistance(2 * QFontMetricsF(m_kep->font()).horizontalAdvance(QLatin1Char(' ')));
    new XmlHighlighter(m_kep->document());
    m_tabs->addTab(m_page, Msg::PreviewPageTab);
    m_tabs->addTab(m_kep, Msg::PreviewKEPTab);
    setWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &PreviewDock::showInViews);

    // Shown after a change while hidden: what it shows is brought up to date.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            refresh();
    });
}

PreviewDock::~PreviewDock() = default;

void PreviewDock::refresh()
{
    if (m_stale && isVisible())
        refill();
}

void PreviewDock::refill()
{
    m_stale = false;
    const ComposedKep composed = m_compose();
    m_kepBytes = composed.bytes();

    QStringList lines;
    if (!templateLines(lines)) {
        m_pageHtml = Msg::KEPTemplateMissing.arg(HtmlPage::TemplateFileName).toHtmlEscaped();
    } else {
        try {
            HtmlPage::FillTemplateLines(*composed.kep, lines);
            m_pageHtml = lines.join(CRLF);
        } catch (const VantrelError &e) {
            // A marker the page cannot fill: said in the page, as Generate would say it.
            m_pageHtml = e.message().toHtmlEscaped();
        }
    }
    m_kepText = kepText(composed, m_kepBytes);
    showInViews();
}

void PreviewDock::showInViews()
{
    // The tab in front now, the other one when it comes to the front.
    if (m_tabs->currentWidget() == m_page && m_shownHtml != m_pageHtml) {
        const ScrollKeeper keep(m_page);
        const ScrollBarKeeper bar(m_page);
        m_page->setHtml(m_pageHtml);
        m_shownHtml = m_pageHtml;
    } else if (m_tabs->currentWidget() == m_kep && m_shownKepText != m_kepText) {
        const ScrollKeeper keep(m_kep);
        replaceChangedLines(m_shownKepText, m_kepText);
        m_shownKepText = m_kepText;
    }
}

void PreviewDock::replaceChangedLines(const QString &before, const QString &after)
{
    // Only the changed stretch is replaced, so that only its lines are
    // laid out and coloured again.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    QTextCursor cursor(m_kep->document());
    cursor.setPosition(int(head));
    cursor.setPosition(int(before.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(after.mid(head, after.size() - tail - head));
}

QString PreviewDock::kepText(const ComposedKep &composed, const QByteArray &bytes)
{
    const bool mark = composed.encoding == Utf8 && bytes.startsWith("\xEF\xBB\xBF");
    QString text = composed.encoding == Utf8 ? QString::fromUtf8(mark ? bytes.mid(3) : bytes)
                                             : CodePage::fromWindows1252(bytes);
    // One line of the view per line of the file; positions in the text are
    // then positions in the view's document.
    text.replace(CRLF, QStringLiteral("\n"));
    return text;
}

bool PreviewDock::templateLines(QStringList &lines)
{
    const QString fileName = QDir(dmMain->ExeFolder()).filePath(HtmlPage::TemplateFileName);
    const QFileInfo info(fileName);
    if (!info.exists())
        return false;
    // Read again only when it changed: Generate reads it anew, so an edit
    // shows here at the next refill.
    if (fileName != m_templateFile || info.lastModified() != m_templateModified || info.size() != m_templateSize) {
        m_template = HtmlPage::LoadTextLines(fileName);
        m_templateFile = fileName;
        m_templateModified = info.lastModified();
        m_templateSize = info.size();
    }
    lines = m_template;
    return true;
}

void PreviewDock::savePlacement() const
{
    TVantrelIniFile &ini = dmMain->Settings();
    auto *window = qobject_cast<QMainWindow *>(parentWidget());
    ini.WriteBool(PlacementSection, QStringLiteral("Visible"), isVisible());
    ini.WriteBool(PlacementSection, QStringLiteral("Floating"), isFloating());
    if (window)
        ini.WriteInteger(PlacementSection, QStringLiteral("Area"), int(window->dockWidgetArea(const_cast<PreviewDock *>(this))));
    ini.WriteInteger(PlacementSection, QStringLiteral("Left"), geometry().x());
    ini.WriteInteger(PlacementSection, QStringLiteral("Top"), geometry().y());
    ini.WriteInteger(PlacementSection, QStringLiteral("Width"), width());
    ini.WriteInteger(PlacementSection, QStringLiteral("Height"), height());
}

void PreviewDock::restorePlacement()
{
    auto *window = qobject_cast<QMainWindow *>(parentWidget());
    if (!window)
        return;
    const TVantrelIniFile &ini = dmMain->Settings();
    const Qt::DockWidgetArea area = areaFrom(ini.ReadInteger(PlacementSection, QStringLiteral("Area"), 0));
    window->addDockWidget(area, this);
    const int width = ini.ReadInteger(PlacementSection, QStringLiteral("Width"), 0);
    const int height = ini.ReadInteger(PlacementSection, QStringLiteral("Height"), 0);
    if (ini.ReadBool(PlacementSection, QStringLiteral("Floating"), false) && width > 0 && height > 0) {
        setFloating(true);
        setGeometry(ini.ReadInteger(PlacementSection, QStringLiteral("Left"), x()),
                    ini.ReadInteger(PlacementSection, QStringLiteral("Top"), y()), width, height);
    } else if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
        window->resizeDocks({this}, {width > 0 ? width : FirstWidth}, Qt::Horizontal);
    } else {
        window->resizeDocks({this}, {height > 0 ? height : FirstHeight}, Qt::Vertical);
    }
    setVisible(ini.ReadBool(PlacementSection, QStringLiteral("Visible"), false));
}
