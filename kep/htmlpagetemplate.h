// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class TXMLFile;

/// The template of the HTML page split at its markers once, so that a view
/// that fills it again and again neither searches its lines each time nor
/// loses track of which value stands where. Filled, it is the page that
/// HtmlPage::FillTemplateLines makes of the same lines, joined by CR LF.
class HtmlPageTemplate
{
public:
    /// Where a marker stands, as far as the page's HTML goes.
    enum class Place {
        Text,      // between tags: shown as text, or in the title
        InertMeta, // in a <meta> tag the page view reads nothing of
        Tag,       // anywhere else inside a tag (an attribute)
    };

    explicit HtmlPageTemplate(const QStringList &lines = {});

    qsizetype markerCount() const { return m_paths.size(); }
    Place place(qsizetype marker) const { return m_places.at(marker); }

    /// The text of the element every marker names, in the order the markers
    /// stand; raises the document's error as HtmlPage::FillTemplateLine does.
    QStringList values(const TXMLFile &kep) const;

    /// The page with texts in place of the markers, as they are (the values
    /// go through HtmlPage::EscapeValue first).
    QString page(const QStringList &texts) const;
    /// The page filled with values.
    QString filled(const QStringList &values) const;

private:
    QStringList m_literals; // the text before each marker, and after the last
    QStringList m_paths;    // each marker's path, with '/' between its names
    QList<Place> m_places;
};
