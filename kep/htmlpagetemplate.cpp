// SPDX-License-Identifier: GPL-3.0-or-later
#include "kep/htmlpagetemplate.h"

#include "documents/xmlfile.h"
#include "kep/htmlpage.h"

namespace {

const QString MarkerOpen = QStringLiteral("<!--");
const QString MarkerClose = QStringLiteral("-->");
const QString CRLF = QStringLiteral("\r\n");

/// Follows the page's literal text far enough to tell whether a marker
/// stands between tags or inside one, and which tag.
class TagScanner
{
public:
    void read(const QString &text)
    {
        for (const QChar c : text) {
            if (m_quote != QChar()) {
                if (c == m_quote)
                    m_quote = QChar();
                m_tagText += c;
            } else if (!m_inTag) {
                if (c == u'<') {
                    m_inTag = true;
                    m_readingName = true;
                    m_tagName.clear();
                    m_tagText.clear();
                    m_tagMarkers.clear();
                }
            } else if (c == u'>') {
                closeTag();
            } else {
                if (c == u'"' || c == u'\'')
                    m_quote = c;
                else if (m_readingName && (c.isSpace() || c == u'/') && !m_tagName.isEmpty())
                    m_readingName = false;
                else if (m_readingName && !c.isSpace())
                    m_tagName += c.toLower();
                m_tagText += c;
            }
        }
    }

    /// The place of the marker that stands here now.
    void marker(QList<HtmlPageTemplate::Place> &places)
    {
        if (!m_inTag) {
            places.append(HtmlPageTemplate::Place::Text);
            return;
        }
        m_readingName = false;
        places.append(HtmlPageTemplate::Place::Tag);
        m_tagMarkers.append(places.size() - 1);
        m_places = &places;
    }

private:
    void closeTag()
    {
        // A <meta> tag shows nothing, unless it names the toolkit's own rich
        // text, which changes how the page treats white space: inert only
        // with one marker and no such name in its text.
        if (m_places && m_tagName == u"meta" && m_tagMarkers.size() == 1
            && !m_tagText.contains(QStringLiteral("qrichtext"), Qt::CaseInsensitive))
            (*m_places)[m_tagMarkers.first()] = HtmlPageTemplate::Place::InertMeta;
        m_inTag = false;
        m_tagMarkers.clear();
    }

    bool m_inTag = false;
    bool m_readingName = false;
    QChar m_quote;
    QString m_tagName;
    QString m_tagText;
    QList<qsizetype> m_tagMarkers;
    QList<HtmlPageTemplate::Place> *m_places = nullptr;
};

} // namespace

HtmlPageTemplate::HtmlPageTemplate(const QStringList &lines)
{
    // Markers are found as HtmlPage::FillTemplateLine finds them: left to
    // right in each line, an unclosed one leaving the rest of its line.
    TagScanner scanner;
    QString literal;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (i > 0)
            literal += CRLF;
        qsizetype from = 0;
        for (;;) {
            const qsizetype start = line.indexOf(MarkerOpen, from);
            if (start < 0)
                break;
            const qsizetype pathStart = start + MarkerOpen.size();
            const qsizetype end = line.indexOf(MarkerClose, pathStart);
            if (end < 0)
                break;
            literal += QStringView(line).mid(from, start - from);
            scanner.read(literal);
            scanner.marker(m_places);
            m_literals.append(literal);
            literal.clear();
            m_paths.append(line.mid(pathStart, end - pathStart).replace(u'.', u'/'));
            from = end + MarkerClose.size();
        }
        literal += QStringView(line).mid(from);
    }
    scanner.read(literal);
    m_literals.append(literal);
}

QStringList HtmlPageTemplate::values(const TXMLFile &kep) const
{
    QStringList values;
    values.reserve(m_paths.size());
    for (const QString &path : m_paths)
        values.append(kep.GetNodeText(path));
    return values;
}

QString HtmlPageTemplate::page(const QStringList &texts) const
{
    Q_ASSERT(texts.size() == m_paths.size());
    qsizetype size = 0;
    for (const QString &literal : m_literals)
        size += literal.size();
    for (const QString &text : texts)
        size += text.size();
    QString page;
    page.reserve(size);
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        page += m_literals.at(i);
        page += texts.at(i);
    }
    page += m_literals.last();
    return page;
}

QString HtmlPageTemplate::filled(const QStringList &values) const
{
    QStringList texts;
    texts.reserve(values.size());
    for (const QString &value : values)
        texts.append(HtmlPage::EscapeValue(value));
    return page(texts);
}
