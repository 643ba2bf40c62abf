// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDockWidget>
#include <QStringList>
#include <QTextBrowser>

#include "kep/htmlpagetemplate.h"

#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;
class QTabWidget;
class PreviewPageFiller;
struct ComposedKep;

/// The information page of the preview: shows HTML as a page, loads
/// nothing it names (no pictures, style sheets or frames) and follows no
/// link; an http or https link is handed to the desktop's browser.
class PreviewPageView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit PreviewPageView(QWidget *parent = nullptr);

private:
    void linkClicked(const QUrl &url);
};

/// The dock window "Preview": the HTML information page as the template
/// fills it from the current fields, and the KEP file as Generate would
/// write it (the same bytes, shown as coloured text). Nothing is written.
/// It is refilled when asked and only while it is shown; a refill while
/// hidden waits until the dock is shown. Its views (and their fixed-pitch
/// font) are made when it is first shown or a view is first asked for: most
/// starts never show it.
class PreviewDock : public QDockWidget
{
    Q_OBJECT

public:
    /// compose gives the editor's KEP document as Generate writes it.
    PreviewDock(std::function<ComposedKep()> compose, QWidget *parent = nullptr);
    ~PreviewDock() override;

    /// The fields changed; the next refresh() fills the views again.
    void noteChange() { m_stale = true; }
    /// Fills the views when the fields changed and the dock is shown.
    void refresh();
    /// Fills them now, shown or not (for measuring).
    void refill();

    /// The KEP file's bytes and the page's HTML last shown.
    QByteArray kepBytes() const;
    QString pageHtml() const { return m_pageHtml; }
    PreviewPageView *pageView();
    QPlainTextEdit *kepView();
    QTabWidget *tabs();
    /// Whether the page view took the last page by changing text in place.
    bool pageChangedInPlace() const;

    /// Where the dock was left, in the settings file section "PreviewWindow".
    void savePlacement() const;
    /// Puts the dock where savePlacement left it (docked right and hidden
    /// the first time).
    void restorePlacement();

    /// The width it opens at when docked at a side: the width the user
    /// left it at, else a third of the window.
    int wantedWidth() const;

    void setVisible(bool visible) override;

protected:
    // Qt gives a dock that was hidden while the window was laid out only
    // its size hint; it opens at the width it had instead.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void makeViews();
    /// The template, read again only when the file changed; false when it
    /// is missing.
    bool loadTemplate();
    static QString kepText(const ComposedKep &composed, const QByteArray &bytes);
    const QString &kepText() const;
    /// Shows the last refill in the tab in front (the other waits for its turn).
    void showInViews();
    void replaceChangedLines(const QString &before, const QString &after);

    std::function<ComposedKep()> m_compose;
    QTabWidget *m_tabs = nullptr;
    PreviewPageView *m_page = nullptr;
    QPlainTextEdit *m_kep = nullptr;
    bool m_stale = true;
    int m_wantedWidth = 0; // 0: not set by the user yet
    bool m_openAtWantedWidth = true;
    std::unique_ptr<ComposedKep> m_composed; // of the last refill
    mutable std::optional<QByteArray> m_kepBytes;
    mutable std::optional<QString> m_kepText;
    QString m_pageHtml;
    QStringList m_pageValues; // the values m_pageHtml is filled with
    bool m_pageFilled = false; // m_pageHtml is the filled template, not a message
    std::unique_ptr<PreviewPageFiller> m_pageFiller;
    QString m_shownHtml;    // what the page view shows
    QString m_shownKepText; // what the KEP view shows

    QString m_templateFile;
    QDateTime m_templateModified;
    qint64 m_templateSize = -1;
    HtmlPageTemplate m_pageTemplate;
};
