// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/docks/previewdockpage.h"

#include "app/viewers/guardeddocument.h"
#include "kep/htmlpage.h"
#include "kep/htmlpagetemplate.h"

#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// To find where the values stand, the page is parsed once with a stand-in
// of the same length for every plain value: a private-use character naming
// the marker, then fillers. Its document has every character where the
// page's has it, and the stand-ins show where each value went.
constexpr char16_t FirstStandIn = 0xE000;
constexpr char16_t Filler = 0xF8FF;
constexpr qsizetype MostMarkers = Filler - FirstStandIn;

bool isStandIn(QChar c)
{
    return c.unicode() >= FirstStandIn && c.unicode() <= Filler;
}

QString standIn(qsizetype marker, qsizetype length)
{
    QString text(length, QChar(Filler));
    text[0] = QChar(char16_t(FirstStandIn + marker));
    return text;
}

/// The length of the stand-in at from: its first character and the fillers after it.
qsizetype standInLength(const QString &text, qsizetype from)
{
    qsizetype end = from + 1;
    while (end < text.size() && text.at(end) == QChar(Filler))
        ++end;
    return end - from;
}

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

/// A value in a <meta> tag stays inert while it can neither end its
/// attribute early nor name the toolkit's rich text.
bool isInertInMeta(const QString &value)
{
    return !value.contains(u'\'') && !value.contains(QStringLiteral("qrichtext"), Qt::CaseInsensitive);
}

/// Whether the characters [position, position + length) of document share one format.
bool hasOneFormat(QTextDocument &document, int position, int length)
{
    QTextCursor at(&document);
    at.setPosition(position + 1);
    const QTextCharFormat first = at.charFormat();
    for (int i = 2; i <= length; ++i) {
        at.setPosition(position + i);
        if (at.charFormat() != first)
            return false;
    }
    return true;
}

} // namespace

PreviewPageFiller::PreviewPageFiller(QTextBrowser *view)
    : m_view(view)
{
    // Text changed in place would otherwise pile up as steps to undo.
    m_view->document()->setUndoRedoEnabled(false);
}

PreviewPageFiller::~PreviewPageFiller() = default;

bool PreviewPageFiller::isPlainValue(const QString &value)
{
    // Lines broken by CR LF (each a <br> in the page); only the first and
    // the last must hold text.
    const QStringList lines = value.split(QStringLiteral("\r\n"));
    if (lines.first().isEmpty() || lines.last().isEmpty())
        return false;
    for (const QString &line : lines) {
        if (line.startsWith(u' ') || line.endsWith(u' ') || line.contains(QStringLiteral("  ")))
            return false;
        for (const QChar c : line) {
            if (c == u' ')
                continue;
            if (c.isSpace() || c == QChar::ObjectReplacementCharacter || c == QChar::ReplacementCharacter)
                return false;
            switch (c.category()) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Other_Surrogate:
            case QChar::Other_PrivateUse:
            case QChar::Other_NotAssigned:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                return false;
            default:
                break;
            }
        }
    }
    return true;
}

QString PreviewPageFiller::shownText(const QString &value)
{
    // A <br> is a line separator within its paragraph.
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    return text;
}

void PreviewPageFiller::showFilled(const QString &html, const HtmlPageTemplate &pageTemplate, const QStringList &values)
{
    m_lastInPlace = false;
    if (m_filled && values.size() == m_shownValues.size() && replaceInPlace(pageTemplate, values)) {
        m_lastInPlace = true;
        m_shownHtml = html;
    } else if (!m_filled || html != m_shownHtml) {
        showAnew(html);
    }
    m_filled = true;
    m_shownValues = values;
}

void PreviewPageFiller::showOther(const QString &html)
{
    m_lastInPlace = false;
    if (m_filled || html != m_shownHtml)
        showAnew(html);
    m_filled = false;
    m_shownValues.clear();
}

void PreviewPageFiller::forgetTemplate()
{
    // The same values may stand elsewhere now: shown anew next time.
    m_filled = false;
    m_shownHtml.clear();
    m_shownValues.clear();
    m_spotsKnown = false;
    m_spotsFailed = false;
}

void PreviewPageFiller::showAnew(const QString &html)
{
    const ScrollBarKeeper bar(m_view);
    m_view->setHtml(html);
    m_shownHtml = html;
    m_spotsKnown = false;
    m_spots.clear();
}

bool PreviewPageFiller::mayChangeInPlace(const HtmlPageTemplate &pageTemplate, qsizetype marker, const QString &value) const
{
    const QString &shown = m_shownValues.at(marker);
    switch (pageTemplate.place(marker)) {
    case HtmlPageTemplate::Place::Text:
        return isPlainValue(shown) && isPlainValue(value);
    case HtmlPageTemplate::Place::InertMeta:
        return isInertInMeta(shown) && isInertInMeta(value);
    case HtmlPageTemplate::Place::Tag:
        break;
    }
    return false;
}

bool PreviewPageFiller::replaceInPlace(const HtmlPageTemplate &pageTemplate, const QStringList &values)
{
    std::vector<bool> changed(values.size(), false);
    bool shownChanges = false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i) == m_shownValues.at(i))
            continue;
        if (!mayChangeInPlace(pageTemplate, i, values.at(i)))
            return false;
        changed[i] = true;
        shownChanges = shownChanges || pageTemplate.place(i) == HtmlPageTemplate::Place::Text;
    }
    if (!shownChanges)
        return true; // nothing the document holds
    // A template whose values could not be placed once is not probed again
    // at every pause: it is shown anew until it changes.
    if (m_spotsFailed || (!m_spotsKnown && !findSpots(pageTemplate)))
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (changed[i] && pageTemplate.place(i) == HtmlPageTemplate::Place::Text && !m_inPlace[i])
            return false;

    QTextDocument *document = m_view->document();
    // One change at a time: within one edit block the layout would lay
    // out everything between the first change and the last.
    QTextCursor cursor(document);
    int shift = 0;
    for (Spot &spot : m_spots) {
        spot.position += shift;
        if (!changed[spot.marker])
            continue;
        const QString value = shownText(values.at(spot.marker));
        QTextCursor at(document);
        at.setPosition(spot.position + 1);
        const QTextCharFormat format = at.charFormat();
        // One block of its own: the removal and the insertion are laid out once.
        cursor.beginEditBlock();
        cursor.setPosition(spot.position);
        cursor.setPosition(spot.position + spot.length, QTextCursor::KeepAnchor);
        cursor.insertText(value, format);
        cursor.endEditBlock();
        shift += int(value.size()) - spot.length;
        spot.length = int(value.size());
    }
    if (!m_probedTitle.isEmpty()) {
        const QString title = withValues(m_probedTitle, values);
        if (title != document->metaInformation(QTextDocument::DocumentTitle))
            document->setMetaInformation(QTextDocument::DocumentTitle, title);
    }
    return true;
}

QString PreviewPageFiller::withValues(const QString &probed, const QStringList &values) const
{
    QString text;
    text.reserve(probed.size());
    for (qsizetype i = 0; i < probed.size(); ++i) {
        const QChar c = probed.at(i);
        const qsizetype marker = c.unicode() - FirstStandIn;
        if (!isStandIn(c) || c == QChar(Filler) || marker >= values.size()) {
            text += c;
            continue;
        }
        text += shownText(values.at(marker));
        i += standInLength(probed, i) - 1;
    }
    return text;
}

bool PreviewPageFiller::findSpots(const HtmlPageTemplate &pageTemplate)
{
    m_spotsKnown = true;
    m_spotsFailed = true;
    m_spots.clear();
    m_probedTitle.clear();
    const qsizetype markers = pageTemplate.markerCount();
    m_inPlace.assign(markers, false);
    if (markers >= MostMarkers || m_shownValues.size() != markers)
        return false;

    // Stand-ins are told from the page's own characters only when it has none.
    QTextDocument *shownDocument = m_view->document();
    const QString pageText = shownDocument->toRawText();
    const QString shownTitle = shownDocument->metaInformation(QTextDocument::DocumentTitle);
    if (std::any_of(pageText.begin(), pageText.end(), isStandIn)
        || std::any_of(shownTitle.begin(), shownTitle.end(), isStandIn))
        return false;

    QStringList texts;
    texts.reserve(markers);
    for (qsizetype i = 0; i < markers; ++i) {
        const QString &value = m_shownValues.at(i);
        const bool stand = pageTemplate.place(i) == HtmlPageTemplate::Place::Text && isPlainValue(value);
        texts.append(stand ? standIn(i, shownText(value).size()) : HtmlPage::EscapeValue(value));
    }
    const std::unique_ptr<QTextDocument> probe = NewParseOnlyDocument();
    probe->setHtml(pageTemplate.page(texts));
    const QString probedText = probe->toRawText();
    const QString probedTitle = probe->metaInformation(QTextDocument::DocumentTitle);
    // The stand-ins must give back exactly the shown page.
    if (withValues(probedText, m_shownValues) != pageText || withValues(probedTitle, m_shownValues) != shownTitle)
        return false;

    std::vector<int> seen(markers, 0);
    for (qsizetype i = 0; i < probedText.size(); ++i) {
        const QChar c = probedText.at(i);
        if (!isStandIn(c))
            continue;
        if (c == QChar(Filler))
            return false;
        const qsizetype marker = c.unicode() - FirstStandIn;
        const qsizetype length = standInLength(probedText, i);
        if (marker >= markers || length != shownText(m_shownValues.at(marker)).size())
            return false;
        // Changed in place only while all of it has one format.
        seen[marker] += hasOneFormat(*shownDocument, int(i), int(length)) ? 1 : 2;
        m_spots.push_back({marker, int(i), int(length)});
        i += length - 1;
    }
    bool inTitle = false;
    for (qsizetype i = 0; i < probedTitle.size(); ++i) {
        const QChar c = probedTitle.at(i);
        if (!isStandIn(c) || c == QChar(Filler) || c.unicode() - FirstStandIn >= markers)
            continue;
        ++seen[c.unicode() - FirstStandIn];
        inTitle = true;
        i += standInLength(probedTitle, i) - 1;
    }
    if (inTitle)
        m_probedTitle = probedTitle;
    // A value the page shows once, as text or in the title, changes in
    // place; one it drops (a comment, a style sheet) or shows twice does not.
    for (qsizetype i = 0; i < markers; ++i)
        m_inPlace[i] = seen[i] == 1;
    m_spotsFailed = false;
    return true;
}
