#pragma once

#include <QList>
#include <QString>

/// The credits of the About window, read from a text file shipped in the
/// program folder so that a packager can change them without building.
///
/// The file holds groups: a line "[Heading]" opens one, each following
/// line "Text = address" is one entry of it (a line without "=" is an
/// entry without address). Blank lines and lines starting with "#" are
/// ignored; the file is UTF-8.
namespace Credits {

/// The file's name in the program folder.
inline const QString FileName = QStringLiteral("credits.txt");

struct Entry
{
    QString text;
    QString address; // empty: nothing to open
};

struct Group
{
    QString heading;
    QList<Entry> entries;
};

/// The groups of the text in file order; entries before any heading are dropped.
QList<Group> parse(const QString &text);
/// The groups of the file; none when it is missing or unreadable.
QList<Group> read(const QString &fileName);
/// The entries of the group whose heading is heading, compared without
/// regard to case or a trailing ":".
QList<Entry> entriesOf(const QList<Group> &groups, const QString &heading);

} // namespace Credits
