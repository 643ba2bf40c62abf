// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QTabWidget;
class QWidget;

/// The keys that move through the window's tabs from any field:
/// Ctrl+Tab and Ctrl+PageDown to the next main page, Ctrl+Shift+Tab and
/// Ctrl+PageUp back; with Alt as well, through the language tabs of the
/// Descriptions page (the last tab, which only opens the language menu, is
/// passed over). Both wrap round.
class PageKeys : public QObject
{
    Q_OBJECT

public:
    /// The keys act on pages and on languages, inside languagesPage.
    PageKeys(QMainWindow &window, QTabWidget *pages, QTabWidget *languages, QWidget *languagesPage,
             QWidget *configureTab);

    /// Moves by step tabs (1 or -1), then gives the keyboard to the first
    /// field of the tab that comes up.
    void movePage(int step);
    void moveLanguage(int step);

private:
    QAction *addKeys(const char *name, QList<QKeySequence> keys, int step, bool languages);
    static void focusFirstField(QWidget *page);

    QMainWindow &m_window;
    QTabWidget *m_pages;
    QTabWidget *m_languages;
    QWidget *m_languagesPage;
    QWidget *m_configureTab;
};
