// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "kep/htmlpagetemplate.h"
#include "app/docks/previewdockpage.h"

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
// The first time, wide enough for a page and the file's deeper lines: a
// third of the window, and never less than a page of short lines needs.
constexpr int FirstMinimumWidth = 420;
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
    // Shown after a change while hidden: what it shows is brought up to date.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            refresh();
    });
}

void PreviewDock::makeViews()
{
    if (m_tabs)
        return;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsPreview"));
    m_page = new PreviewPageView(m_tabs);
    m_pageFiller = std::make_unique<PreviewPageFiller>(m_page);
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
}

void PreviewDock::setVisible(bool visible)
{
    if (visible)
        makeViews(); // before Qt lays the dock out and it refills
    QDockWidget::setVisible(visible);
}

PreviewPageView *PreviewDock::pageView()
{
    makeViews();
    return m_page;
}

QPlainTextEdit *PreviewDock::kepView()
{
    makeViews();
    return m_kep;
}

QTabWidget *PreviewDock::tabs()
{
    makeViews();
    return m_tabs;
}

int PreviewDock::wantedWidth() const
{
    if (m_wantedWidth > 0)
        return m_wantedWidth;
    const QWidget *window = parentWidget();
    return qMax(FirstMinimumWidth, window ? window->width() / 3 : 0);
}

void PreviewDock::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    auto *window = qobject_cast<QMainWindow *>(parentWidget());
    if (!m_openAtWantedWidth || !window || isFloating())
        return;
    m_openAtWantedWidth = false;
    const Qt::DockWidgetArea area = window->dockWidgetArea(this);
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
        window->resizeDocks({this}, {wantedWidth()}, Qt::Horizontal);
}

void PreviewDock::hideEvent(QHideEvent *event)
{
    // Closed by the user (not with a minimised window): the width the user
    // made counts the next time it opens.
    if (isHidden()) {
        if (!isFloating() && width() > 0)
            m_wantedWidth = width();
        m_openAtWantedWidth = true;
    }
    QDockWidget::hideEvent(event);
}

PreviewDock::~PreviewDock() = default;

void PreviewDock::refresh()
{
    if (m_stale && isVisible())
        refill();
}

void PreviewDock::refill()
{
    makeViews();
    m_stale = false;
    m_composed = std::make_unique<ComposedKep>(m_compose());
    // The KEP file's bytes wait until they are shown or asked for.
    m_kepBytes.reset();
    m_kepText.reset();

    m_pageValues.clear();
    m_pageFilled = false;
    if (!loadTemplate()) {
        m_pageHtml = Msg::KEPTemplateMissing.arg(HtmlPage::TemplateFileName).toHtmlEscaped();
    } else {
        try {
            m_pageValues = m_pageTemplate.values(*m_composed->kep);
            m_pageHtml = m_pageTemplate.filled(m_pageValues);
            m_pageFilled = true;
        } catch (const VantrelError &e) {
            // A marker the page cannot fill: said in the page, as Generate would say it.
            m_pageHtml = e.message().toHtmlEscaped();
        }
    }
    showInViews();
}

bool PreviewDock::pageChangedInPlace() const
{
    return m_pageFiller && m_pageFiller->lastWasInPlace();
}

QByteArray PreviewDock::kepBytes() const
{
    if (!m_kepBytes && m_composed)
        m_kepBytes = m_composed->bytes();
    return m_kepBytes.value_or(QByteArray());
}

const QString &PreviewDock::kepText() const
{
    if (!m_kepText)
        m_kepText = m_composed ? kepText(*m_composed, kepBytes()) : QString();
    return *m_kepText;
}

void PreviewDock::showInViews()
{
    // The tab in front now, the other one when it comes to the front.
    if (m_tabs->currentWidget() == m_page && m_shownHtml != m_pageHtml) {
        const ScrollKeeper keep(m_page);
        if (m_pageFilled)
            m_pageFiller->showFilled(m_pageHtml, m_pageTemplate, m_pageValues);
        else
            m_pageFiller->showOther(m_pageHtml);
        m_shownHtml = m_pageHtml;
    } else if (m_tabs->currentWidget() == m_kep && m_composed && m_shownKepText != kepText()) {
        const ScrollKeeper keep(m_kep);
        replaceChangedLines(m_shownKepText, kepText());
        m_shownKepText = kepText();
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

bool PreviewDock::loadTemplate()
{
    const QString fileName = QDir(dmMain->ExeFolder()).filePath(HtmlPage::TemplateFileName);
    const QFileInfo info(fileName);
    if (!info.exists())
        return false;
    // Read again only when it changed: Generate reads it anew, so an edit
    // shows here at the next refill.
    if (fileName != m_templateFile || info.lastModified() != m_templateModified || info.size() != m_templateSize) {
        m_pageTemplate = HtmlPageTemplate(HtmlPage::LoadTextLines(fileName));
        m_pageFiller->forgetTemplate();
        m_templateFile = fileName;
        m_templateModified = info.lastModified();
        m_templateSize = info.size();
    }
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
    ini.WriteInteger(PlacementSection, QStringLiteral("Width"), isVisible() ? width() : m_wantedWidth);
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
        m_wantedWidth = width; // applied each time it is shown
    } else {
        window->resizeDocks({this}, {height > 0 ? height : FirstHeight}, Qt::Vertical);
    }
    setVisible(ini.ReadBool(PlacementSection, QStringLiteral("Visible"), false));
}
