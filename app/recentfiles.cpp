/*
 * Keeps recently used paths with the newest first and builds their menu captions, where the
 * position in the list decides the shortcut key.
 */
#include "app/recentfiles.h"

#include <QFontMetrics>

void RecentFileList::add(const QString &path)
{
    // A path that differs only in case moves to the front in its old spelling.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (QString::compare(m_entries.at(i), path, Qt::CaseInsensitive) == 0) {
            m_entries.move(i, 0);
            return;
        }
    }
    m_entries.prepend(path);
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
    // Index 9 gives A, 34 gives Z.
    if (index < 9 + 26)
        return QString(QChar(u'A' + (index - 9)));
    return QString(); // past "Z" the entries go without one
}

QString RecentFileList::menuCaption(int index, const QString &text, const QFontMetrics &metrics,
                                    int widthPixels)
{
    QString shown = metrics.elidedText(text, Qt::ElideMiddle, widthPixels);
    // Doubled after eliding, so that the cut can't split a pair.
    shown.replace(u'&', QStringLiteral("&&"));
    const QString key = accelerator(index);
    return key.isEmpty() ? shown : u'&' + key + u' ' + shown;
}
