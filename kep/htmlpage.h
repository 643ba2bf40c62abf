// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class TXMLFile;

// The HTML information page: a template whose comment markers name KEP
// fields ("<!--Program_Info.Program_Name-->"), filled from a composed KEP
// document, and the summary table of the validation report.

namespace HtmlPage {

/// The template file the editor ships in its program folder.
inline const QString TemplateFileName = QStringLiteral("vantrel.tml");

/// The value of a field escaped for the page: "&", "<", ">" and the double
/// quote as entities (in this order), then every CR LF as "<br>".
QString EscapeValue(const QString &value);

/// Reads a text file as lines: a UTF-16 (LE, BE) or UTF-8 byte-order mark
/// decides the encoding, otherwise UTF-8 when the bytes are valid UTF-8,
/// else Windows-1252. Lines end at CR LF, CR or LF; a final line break adds
/// no empty line. Raises an error when the file cannot be read.
QStringList LoadTextLines(const QString &fileName);

/// Writes the lines as the page is stored: UTF-16 little-endian after the
/// mark FF FE, every line followed by CR LF. The target is replaced only
/// when the whole page was written; raises an error otherwise.
void WriteHtmlPage(const QString &fileName, const QStringList &lines);

// The filling itself; TXMLKEPFile offers these as its own operations.

/// Replaces every marker of the line, left to right, by the escaped text of
/// the element its dot-separated path names below the KEP document's root
/// (empty when the element does not exist). An unclosed marker and the rest
/// of its line are left as they are. Raises the document's error when a
/// path ends at a section or runs through an element without children.
QString FillTemplateLine(const TXMLFile &kep, const QString &line);

/// FillTemplateLine for every line that holds a marker, in place.
void FillTemplateLines(const TXMLFile &kep, QStringList &lines);

/// Loads the template of folder (the program folder) into lines and fills
/// it from kep. When the template is missing the user is told and false is
/// returned; lines are replaced only when the filling succeeded.
bool LoadAndFillTemplate(const TXMLFile &kep, QStringList &lines, const QString &folder);

/// Appends the summary table of the document: a row for every element whose
/// only child is a text node, in document order, with its name and its text
/// (LF as "<br>", otherwise unchanged), or emptyMarker for an empty text.
void BuildSummaryTable(const TXMLFile &kep, QStringList &lines, const QString &emptyMarker);

} // namespace HtmlPage
