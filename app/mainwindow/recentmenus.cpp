// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/recentmenus.h"

#include "commands/commandguard.h"
#include "commands/documentcommands.h"
#include "editor/recentfiles.h"
#include "core/dmmain.h"
#include "core/filename.h"
#include "core/messages.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>

#include <functional>

namespace RecentMenus {
namespace {

// The index in paths goes to menuCaption, which gets the entry's accelerator from it.
void addRecentEntries(QMenu *menu, DocumentCommands &documents, const QStringList &paths,
                      const std::function<void(const QString &)> &open)
{
    const QFontMetrics metrics(menu->font());
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        // Shown with any bytes that are not UTF-8 as \xHH; opened by its own bytes.
        const QString shown = FileName::displayName(QDir::toNativeSeparators(path));
        QAction *entry = menu->addAction(menuCaption(i, shown, metrics));
        entry->setStatusTip(shown);
        // The entry fires after this function has returned, so open and path are captured by copy.
        // With documents as the context object, the connection ends when documents is destroyed.
        QObject::connect(entry, &QAction::triggered, &documents, CommandGuard::wrap([open, path] { open(path); }));
    }
}

/// The recent files with the current one among them: a file opened at the
/// start, or saved under a new name, is one the user works with too.
QStringList withCurrentFile(QStringList entries, Setting::Index current)
{
    // Without dmMain there is no current file to add, and the entries come back unchanged.
    const QString file = dmMain ? dmMain->Settings().ReadStringSetting(current) : QString();
    // A file already listed keeps its place: with b current, [a, b] stays as it is, while with c
    // current it becomes [c, a, b].
    if (!file.isEmpty() && !entries.contains(file))
        entries.prepend(file);
    return entries;
}

} // namespace

QString menuCaption(int index, const QString &text, const QFontMetrics &metrics, int widthPixels)
{
    // Shortening comes before doubling each "&": the other way round, the doubled characters would
    // count towards the width and the cut could split a pair. If the accelerator is "1", "R&D.xml"
    // becomes "&1 R&&D.xml".
    QString shown = metrics.elidedText(text, Qt::ElideMiddle, widthPixels);
    shown.replace(u'&', QStringLiteral("&&"));
    const QString key = RecentFileList::accelerator(index);
    return key.isEmpty() ? shown : u'&' + key + u' ' + shown;
}

void fillCompanyOpenMenu(QMenu *menu, DocumentCommands &documents)
{
    // The menu is filled afresh on each call; without clearing it, the entries of the last filling
    // would stay and appear twice.
    menu->clear();
    const QStringList entries = withCurrentFile(documents.companyRecent().entries(), Setting::LastCompany);
    addRecentEntries(menu, documents, entries, [&documents](const QString &path) { documents.OpenRecentCompany(path); });
    if (entries.isEmpty())
        menu->addAction(Msg::NoRecentFiles)->setEnabled(false);
}

void fillProgramOpenMenu(QMenu *menu, DocumentCommands &documents)
{
    menu->clear();
    const QFontMetrics metrics(menu->font());
    const QStringList recall = documents.recallList();
    for (int i = 0; i < recall.size(); ++i) {
        const QString name = recall.at(i);
        QAction *entry = menu->addAction(menuCaption(i, name, metrics));
        // The entry keeps the name rather than its position, so a later change to the recall list
        // cannot make it open a different program.
        QObject::connect(entry, &QAction::triggered, &documents,
                         CommandGuard::wrap([&documents, name] { documents.OpenRecall(name); }));
    }
    const QStringList entries = withCurrentFile(documents.programRecent().entries(), Setting::LastProgram);
    // The separator needs entries on both sides, so that the menu neither begins nor ends with
    // one.
    if (!recall.isEmpty() && !entries.isEmpty())
        menu->addSeparator();
    addRecentEntries(menu, documents, entries, [&documents](const QString &path) { documents.OpenRecentProgram(path); });
    // The disabled placeholder appears when both groups are empty; one group with entries is
    // enough to leave it out.
    if (recall.isEmpty() && entries.isEmpty())
        menu->addAction(Msg::NoRecentFiles)->setEnabled(false);
}

} // namespace RecentMenus
