#pragma once

#include <QString>

class DocumentCommands;
class QFontMetrics;
class QMenu;

/// The drop-down menus of the Open buttons: the recent files and the recall
/// list of DocumentCommands as menu entries that open them.
namespace RecentMenus {

/// A menu caption: "&" + accelerator + " " + the text shortened in its
/// middle to fit widthPixels, with "&" in the text kept literal.
QString menuCaption(int index, const QString &text, const QFontMetrics &metrics, int widthPixels = 300);

/// The recent company files.
void fillCompanyOpenMenu(QMenu *menu, DocumentCommands &documents);
/// The company's program files (the recall list), then the recent program files.
void fillProgramOpenMenu(QMenu *menu, DocumentCommands &documents);

} // namespace RecentMenus
