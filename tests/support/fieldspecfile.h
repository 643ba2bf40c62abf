// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

/// One field of a field specification written by a test.
struct FieldSpecEntry
{
    QString name;
    QString regEx;
    QString documentation;
};

/// The text of a field specification (kep_spec.xml) holding these fields.
inline QByteArray fieldSpecificationXml(const QList<FieldSpecEntry> &entries)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KEP_Field_Specification><Fields>\n");
    for (const FieldSpecEntry &entry : entries)
        xml += QStringLiteral("<Field><Name>%1</Name><RegEx>%2</RegEx><RegExDocumentation>%3</RegExDocumentation></Field>\n")
                   .arg(entry.name, entry.regEx.toHtmlEscaped(), entry.documentation.toHtmlEscaped());
    xml += QStringLiteral("</Fields></KEP_Field_Specification>\n");
    return xml.toUtf8();
}
