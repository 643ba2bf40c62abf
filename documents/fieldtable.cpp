#include "documents/fieldtable.h"

#include "core/dmmain.h"

#include <stdexcept>

namespace FieldTable {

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
    QStringList lines;
    lines << QStringLiteral("<%1>").arg(rootName)
          << QStringLiteral("<AppVerInfo>%1</AppVerInfo>").arg(appVerInfo);

    QStringList open; // the groups whose start tag was written, outermost first
    auto closeDownTo = [&](qsizetype depth) {
        while (open.size() > depth)
            lines << QStringLiteral("</%1>").arg(open.takeLast());
    };
    for (const QString &path : elementPaths) {
        QStringList groups = path.split(QLatin1Char('/'));
        const QString element = groups.takeLast();
        qsizetype common = 0;
        while (common < open.size() && common < groups.size() && open.at(common) == groups.at(common))
            ++common;
        closeDownTo(common);
        for (qsizetype i = common; i < groups.size(); ++i) {
            lines << QStringLiteral("<%1>").arg(groups.at(i));
            open << groups.at(i);
        }
        lines << QStringLiteral("<%1 />").arg(element);
    }
    closeDownTo(0);
    lines << QStringLiteral("</%1>").arg(rootName);
    return lines.join(QStringLiteral("\r\n"));
}

QString appVerInfoText()
{
    if (!dmMain)
        throw std::logic_error("a new document needs the application context (dmMain)");
    return QStringLiteral("Vantrel ") + dmMain->VersionString(VersionKey::FileVersion);
}

QString toControlText(const QString &documentText)
{
    QString text = documentText;
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString toDocumentText(const QString &controlText)
{
    QString text = controlText;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace FieldTable
