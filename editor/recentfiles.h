#pragma once

#include <QString>
#include <QStringList>

/// A list of recently used files, most recent first. Adding moves an entry
/// that is already there (compared without regard to case) to the top;
/// otherwise the path goes on top and the list keeps at most five entries.
class RecentFileList
{
public:
    static constexpr int MaxEntries = 5;

    /// Takes the entries as stored, in file order; no cut to five here.
    void assign(const QStringList &entries) { m_entries = entries; }
    const QStringList &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    void add(const QString &path);
    /// Removes the first entry equal to path (exact comparison).
    void remove(const QString &path);

    /// The accelerator of the entry at index: "1" to "9", then "A", "B", ...
    static QString accelerator(int index);

private:
    QStringList m_entries;
};
