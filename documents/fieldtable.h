// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/xmldom.h"

#include <QString>
#include <QStringList>

#include <span>

/// One numbered field of a document: the one place that says which element
/// holds it and where that element lives.
struct FieldDef
{
    int index;            // the field's number, equal to the Tag of its control
    const char *name;     // the field name (also the name the field patterns govern)
    const char *element;  // the element that holds the field's text
    const char *parent;   // "/"-separated path of the element's parent below the root; "" for the root
    int maxLength;        // input limit of the field's edit control; 0 for none
};

namespace FieldTable {

/// The field of the table with that index, or nullptr.
const FieldDef *byIndex(std::span<const FieldDef> table, int index);

/// The index of the first field whose name equals name ignoring case, or -1.
int indexOfName(std::span<const FieldDef> table, const QString &name);

/// The element at the field's parent path and element name below root, or
/// null when any element of the way is missing (names match exactly).
XmlNode resolve(const XmlNode &root, const FieldDef &field);

/// A document template: the root start tag, the "AppVerInfo" line, then for
/// every element path (below the root, "/"-separated) the group start and
/// end tags it needs and the element itself self-closing, the root end tag;
/// lines joined by CR LF without a line break after the last.
QString buildTemplate(const QString &rootName, const QString &appVerInfo,
                      const QStringList &elementPaths);

/// The path below the root of a field's element.
QString elementPath(const FieldDef &field);

/// The text of the "AppVerInfo" element of the documents the editor writes
/// for itself: "Vantrel " and the editor's file version.
QString appVerInfoText();

/// Text as held in a document (LF) turned into control text (CR LF), and back.
QString toControlText(const QString &documentText);
QString toDocumentText(const QString &controlText);

} // namespace FieldTable
