// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/fieldtable.h"

#include "core/dmmain.h"

#include <stdexcept>

namespace FieldTable {

// Returns a pointer into the caller's table, valid as long as the table's storage; if an index
// occurs twice, the first entry wins.
const FieldDef *byIndex(std::span<const FieldDef> table, int index)
{
    for (const FieldDef &field : table) {
        if (field.index == index)
            return &field;
    }
    return nullptr;
}

int indexOfName(std::span<const FieldDef> table, const QString &name)
{
    for (const FieldDef &field : table) {
        if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0)
            return field.index;
    }
    return -1;
}

XmlNode resolve(const XmlNode &root, const FieldDef &field)
{
    // Walked on the table's own bytes: documents resolve every field at each load.
    XmlNode node = root;
    const QByteArrayView parent(field.parent);
    // Each pass descends one group. For "A/B" the parts are [0,1) and [2,3), then start becomes 4
    // and the loop ends. An empty parent skips the loop, leaving root as the parent, and a missing
    // group makes node null, which stops the walk.
    for (qsizetype start = 0; node && start < parent.size();) {
        qsizetype end = parent.indexOf('/', start);
        if (end < 0)
            end = parent.size();
        node = node.firstChildElementUtf8(parent.sliced(start, end - start));
        start = end + 1;
    }
    return node ? node.firstChildElementUtf8(field.element) : XmlNode();
}

QString elementPath(const FieldDef &field)
{
    const QString parent = QLatin1String(field.parent);
    const QString element = QLatin1String(field.element);
    return parent.isEmpty() ? element : parent + QLatin1Char('/') + element;
}

QString buildTemplate(const QString &rootName, const QString &appVerInfo,
                      const QStringList &elementPaths)
{
    // Appended piece by piece: every new document starts from this text.
    QString text;
    const QLatin1String lineBreak("\r\n");
    // The line break goes before the tag, so the text ends without one after the root end tag.
    auto tag = [&text, lineBreak](QLatin1String open, QStringView name, QLatin1String close) {
        text += lineBreak;
        text += open;
        text += name;
        text += close;
    };
    text += u'<';
    text += rootName;
    text += u'>';
    tag(QLatin1String("<AppVerInfo>"), appVerInfo, QLatin1String("</AppVerInfo>"));

    // These views point into the strings of elementPaths, which must stay unchanged while the
    // template is built.
    QList<QStringView> open; // the groups whose start tag was written, outermost first
    // Closes from the innermost group outwards, as XML nesting requires, until depth groups remain
    // open.
    auto closeDownTo = [&](qsizetype depth) {
        while (open.size() > depth)
            tag(QLatin1String("</"), open.takeLast(), QLatin1String(">"));
    };
    for (const QString &path : elementPaths) {
        QList<QStringView> groups = QStringView(path).split(u'/');
        const QStringView element = groups.takeLast();
        qsizetype common = 0;
        // Counts the leading groups shared with the previous path. After "A/B/x", the path "A/C/y"
        // shares one group: B is closed, A stays open and C is opened. Paths of one group must
        // therefore be adjacent in the list, or the group is written a second time.
        while (common < open.size() && common < groups.size() && open.at(common) == groups.at(common))
            ++common;
        closeDownTo(common);
        for (qsizetype i = common; i < groups.size(); ++i) {
            tag(QLatin1String("<"), groups.at(i), QLatin1String(">"));
            open << groups.at(i);
        }
        tag(QLatin1String("<"), element, QLatin1String(" />"));
    }
    closeDownTo(0);
    tag(QLatin1String("</"), rootName, QLatin1String(">"));
    return text;
}

QString appVerInfoText()
{
    // The version comes from the global dmMain, which must be set before the first new document is
    // made.
    if (!dmMain)
        throw std::logic_error("a new document needs the application context (dmMain)");
    return QStringLiteral("Vantrel ") + dmMain->VersionString(VersionKey::FileVersion);
}

QString toControlText(const QString &documentText)
{
    QString text = documentText;
    // Expects bare LF breaks: a text that already has CR LF would come out with CR CR LF.
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString toDocumentText(const QString &controlText)
{
    QString text = controlText;
    // Only the pair is replaced; a lone CR stays in the text.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace FieldTable
