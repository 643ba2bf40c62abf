// SPDX-License-Identifier: GPL-3.0-or-later
#include "kep/htmlpage.h"

#include "core/atomicfile.h"
#include "core/codepage.h"
#include "core/filename.h"
#include "core/inputlimits.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "documents/xmlfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kMarkerOpen = QStringLiteral("<!--");
const QString kMarkerClose = QStringLiteral("-->");

void appendRows(const XmlNode &element, QStringList &lines, const QString &emptyMarker)
{
    // An element is a row only if a text node is its sole child. Anything else is searched for
    // child elements, so an element without children gives no row, and text standing beside child
    // elements is not shown.
    const XmlNode only = element.firstChild();
    if (only && !only.nextSibling() && only.type() == XmlNode::Type::Text) {
        QString value = only.nodeValue();
        // This is an existing text node with empty content; only that case shows the marker.
        if (value.isEmpty())
            value = emptyMarker;
        else
            value.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        lines.append(QStringLiteral("<tr><td valign=\"top\"><b>") + element.name()
                     + QStringLiteral("</b></td><td>") + value + QStringLiteral("</td></tr>"));
        return;
    }
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling())
        if (child.isElement())
            appendRows(child, lines, emptyMarker);
}

} // namespace

namespace HtmlPage {

QString EscapeValue(const QString &value)
{
    // One pass with the result of the chained replacements: "&" first, so
    // that no entity written here is escaped again, then <, >, " and CR LF.
    const auto special = [](QChar c) {
        return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\r';
    };
    // Values with nothing to escape are returned as they are, without building a second string. A
    // lone LF is not in the set, as it is never changed.
    if (std::none_of(value.cbegin(), value.cend(), special))
        return value;
    QString escaped;
    escaped.reserve(value.size() + value.size() / 2);
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        case u'"': escaped += QLatin1String("&quot;"); break;
        case u'\r':
            // Only the pair becomes a break: "a\r\nb" gives "a<br>b", with the extra step skipping
            // the LF. A CR on its own is copied.
            if (i + 1 < size && value.at(i + 1) == u'\n') {
                escaped += QLatin1String("<br>");
                ++i;
            } else {
                escaped += c;
            }
            break;
        default: escaped += c;
        }
    }
    return escaped;
}

QStringList LoadTextLines(const QString &fileName)
{
    QByteArray bytes;
    QString error;
    if (!InputLimits::readFile(fileName, &bytes, &error))
        throw VantrelError(Msg::KEPTemplateReadFailed.arg(fileName, error));
    const QString text = CodePage::decodeTextFile(bytes);

    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one line end; without this step the LF would add an empty line after
        // each such line.
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only text behind the last line break is left to add. "a\r\nb\n" gives "a" and "b", with
    // start then equal to the size of 5.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

void WriteHtmlPage(const QString &fileName, const QStringList &lines)
{
    // UTF-16 little-endian with its mark, every line ended by CR LF.
    qsizetype units = 1;
    for (const QString &line : lines)
        units += line.size() + 2;
    // The buffer starts uninitialized and put() checks no bounds, so the count must match what is
    // written below: one unit for the mark, then each line plus two. A single line "ab" needs 1 +
    // 2 + 2 = 5 units, or 10 bytes.
    QByteArray bytes(2 * units, Qt::Uninitialized);
    char *out = bytes.data();
    // Writes the low byte first by shifting, so the result does not depend on the byte order of
    // the machine.
    const auto put = [&out](char16_t unit) {
        *out++ = char(unit & 0xFF);
        *out++ = char(unit >> 8);
    };
    put(0xFEFF);
    for (const QString &line : lines) {
        for (const QChar c : line)
            put(c.unicode());
        put(u'\r');
        put(u'\n');
    }

    QString error;
    if (!AtomicFile::write(fileName, bytes, AtomicFile::Access::Keep, &error))
        throw VantrelError(Msg::KEPHtmlPageWriteFailed.arg(fileName, error));
}

QString FillTemplateLine(const TXMLFile &kep, const QString &line)
{
    QString result = line;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = result.indexOf(kMarkerOpen, from);
        if (start < 0)
            break;
        const qsizetype pathStart = start + kMarkerOpen.size();
        // The search starts behind the opening marker, so its own dashes cannot count as part of
        // the closing one: "<!-->" is unclosed.
        const qsizetype end = result.indexOf(kMarkerClose, pathStart);
        if (end < 0)
            break; // an unclosed marker: the rest of the line stays as it is
        QString path = result.mid(pathStart, end - pathStart);
        path.replace(QLatin1Char('.'), QLatin1Char('/'));
        const QString value = EscapeValue(kep.GetNodeText(path));
        // In "x<!--A-->y" start is 1 and end is 6, so 8 characters are replaced. With the value
        // "12" the line becomes "x12y" and the search goes on from 3.
        result.replace(start, end + kMarkerClose.size() - start, value);
        // Go on behind the value, so text next to it can never form a marker.
        from = start + value.size();
    }
    return result;
}

void FillTemplateLines(const TXMLFile &kep, QStringList &lines)
{
    // Lines are changed one by one, so when a path raises an error the earlier lines are already
    // filled.
    for (QString &line : lines)
        if (line.contains(kMarkerOpen))
            line = FillTemplateLine(kep, line);
}

bool LoadAndFillTemplate(const TXMLFile &kep, QStringList &lines, const QString &folder)
{
    const QString fileName = QDir(folder).filePath(TemplateFileName);
    if (!FileName::exists(fileName)) {
        userDialogs().error(Msg::KEPTemplateMissing.arg(TemplateFileName));
        return false;
    }
    // Works on a list of its own, because reading or filling may throw; the caller's lines then
    // keep their old content. Only a missing template is reported by the return value.
    QStringList filled = LoadTextLines(fileName);
    FillTemplateLines(kep, filled);
    lines = std::move(filled);
    return true;
}

void BuildSummaryTable(const TXMLFile &kep, QStringList &lines, const QString &emptyMarker)
{
    lines.append(QStringLiteral("<table>"));
    // The table is appended to what lines already holds. A document without a root still gives an
    // opening and a closing tag, just no rows.
    if (const XmlNode root = kep.XMLDocument().documentElement())
        appendRows(root, lines, emptyMarker);
    lines.append(QStringLiteral("</table>"));
}

} // namespace HtmlPage
