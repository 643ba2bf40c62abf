// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/credits.h"

#include "core/inputlimits.h"

#include <QFile>

namespace Credits {

namespace {

// A packager's file of a few lines; anything this large is not it.
constexpr qint64 MaxFileBytes = 1024 * 1024;

// Trims a second time because cutting the colon can bare a space: "Thanks :" becomes "Thanks " and
// then "thanks". Only one colon is cut.
QString headingKey(QString heading)
{
    heading = heading.trimmed();
    if (heading.endsWith(u':'))
        heading.chop(1);
    return heading.trimmed().toCaseFolded();
}

} // namespace

QList<Group> parse(const QString &text)
{
    QList<Group> groups;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // One character cannot be both brackets, so the line has at least two here and the length
        // passed to mid() is never negative.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            groups.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        if (groups.isEmpty())
            continue;
        // Addresses hold "=" in their queries; names rarely do.
        const qsizetype equals = line.indexOf(u'=');
        // Splitting at the first "=" keeps later ones in the address: "Docs = page?id=7" gives
        // "Docs" and "page?id=7".
        Entry entry{equals < 0 ? line : line.left(equals).trimmed(),
                    equals < 0 ? QString() : line.mid(equals + 1).trimmed()};
        if (!entry.text.isEmpty())
            groups.last().entries.append(entry);
    }
    return groups;
}

QList<Group> read(const QString &fileName)
{
    QString error;
    const int fd = InputLimits::openRegularFile(fileName, &error);
    QFile file;
    // The file takes over the descriptor and closes it on every return after a successful open.
    // The size is checked before anything is read.
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) || file.size() > MaxFileBytes)
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}

QList<Entry> entriesOf(const QList<Group> &groups, const QString &heading)
{
    const QString key = headingKey(heading);
    // The first matching group wins; a later group with the same heading is not merged in.
    for (const Group &group : groups)
        if (headingKey(group.heading) == key)
            return group.entries;
    return {};
}

} // namespace Credits
