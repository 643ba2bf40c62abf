/*
 * Keeps paths in order of last use and labels their positions for a menu.
 */
#include "editor/recentfiles.h"

void RecentFileList::add(const QString &path)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (QString::compare(m_entries.at(i), path, Qt::CaseInsensitive) == 0) {
            // The entry keeps its stored spelling, even where path differs in case.
            m_entries.move(i, 0);
            return;
        }
    }
    m_entries.prepend(path);
    // A loop, because assign() may have left more than five entries.
    while (m_entries.size() > MaxEntries)
        m_entries.removeLast();
}

void RecentFileList::remove(const QString &path)
{
    m_entries.removeOne(path);
}

QString RecentFileList::accelerator(int index)
{
    if (index < 9)
        return QString::number(index + 1);
    // Index 9 gives "A", index 34 "Z".
    if (index < 9 + 26)
        return QString(QChar(u'A' + (index - 9)));
    return QString(); // past "Z" the entries go without one
}
