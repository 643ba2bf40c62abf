// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class HtmlPageTemplate;
class QTextBrowser;
class QTextDocument;

/// Shows the filled page in the preview's page view. A refill after a
/// pause mostly changes a value or two; parsing the whole page and its
/// style sheet again costs far more than the change, so where a value
/// stands as plain text the view's document gets the new text in its place,
/// with the format the text had. Anything else (a value that changes where
/// it is not plain text, or one whose white space or characters the page's
/// parser treats on its own) fills the view from the HTML anew. Either way
/// the view's document is the one the full HTML gives.
class PreviewPageFiller
{
public:
    explicit PreviewPageFiller(QTextBrowser *view);
    ~PreviewPageFiller();
    PreviewPageFiller(const PreviewPageFiller &) = delete;
    PreviewPageFiller &operator=(const PreviewPageFiller &) = delete;

    /// Shows html, which is pageTemplate filled with values.
    void showFilled(const QString &html, const HtmlPageTemplate &pageTemplate, const QStringList &values);
    /// Shows html that comes from no template (a message).
    void showOther(const QString &html);
    /// The template changed: the next page is shown from its HTML.
    void forgetTemplate();

    /// Whether the last page shown changed only text in place.
    bool lastWasInPlace() const { return m_lastInPlace; }

    /// A value the view can change in place wherever it stands as text:
    /// lines (broken by CR LF) of other characters with single spaces
    /// between them, the first and the last not empty, and no character the
    /// page's parser or document gives a meaning of its own.
    static bool isPlainValue(const QString &value);
    /// The document's text of a plain value.
    static QString shownText(const QString &value);

private:
    struct Spot
    {
        qsizetype marker;
        int position;
        int length;
    };

    void showAnew(const QString &html);
    bool replaceInPlace(const HtmlPageTemplate &pageTemplate, const QStringList &values);
    bool mayChangeInPlace(const HtmlPageTemplate &pageTemplate, qsizetype marker, const QString &value) const;
    bool findSpots(const HtmlPageTemplate &pageTemplate);
    QString withValues(const QString &probed, const QStringList &values) const;

    QTextBrowser *m_view;
    QString m_shownHtml;
    QStringList m_shownValues; // the values the view shows; none when it shows other HTML
    bool m_filled = false;
    bool m_lastInPlace = false;

    // Where the shown values stand in the view's document, found once per
    // page that was shown anew.
    bool m_spotsKnown = false;
    bool m_spotsFailed = false; // the template gave no reliable places (until it changes)
    std::vector<Spot> m_spots;  // by position
    std::vector<bool> m_inPlace; // per marker: may change in place
    QString m_probedTitle;       // the title with the markers' stand-ins
};
