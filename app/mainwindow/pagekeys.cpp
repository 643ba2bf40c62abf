// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/pagekeys.h"

#include <QAction>
#include <QMainWindow>
#include <QTabWidget>

// The window is the QObject parent, so this object is deleted with it; the widget pointers are
// borrowed and not freed here.
PageKeys::PageKeys(QMainWindow &window, QTabWidget *pages, QTabWidget *languages, QWidget *languagesPage,
                   QWidget *configureTab)
    : QObject(&window)
    , m_window(window)
    , m_pages(pages)
    , m_languages(languages)
    , m_languagesPage(languagesPage)
    , m_configureTab(configureTab)
{
    // Shift+Tab arrives as Backtab; both forms are listed so that either matches.
    addKeys("actionNextPage", {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageDown}, 1, false);
    addKeys("actionPreviousPage",
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageUp}, -1,
            false);
    addKeys("actionNextLanguage", {Qt::CTRL | Qt::ALT | Qt::Key_Tab, Qt::CTRL | Qt::ALT | Qt::Key_PageDown}, 1, true);
    addKeys("actionPreviousLanguage",
            {Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Tab,
             Qt::CTRL | Qt::ALT | Qt::Key_PageUp},
            -1, true);
}

// One action carries all the key sequences for a move; step and languages are captured by value
// for use when the action is triggered.
QAction *PageKeys::addKeys(const char *name, QList<QKeySequence> keys, int step, bool languages)
{
    auto *action = new QAction(&m_window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, step, languages] {
        languages ? moveLanguage(step) : movePage(step);
    });
    m_window.addAction(action); // window-wide, like the menu commands
    return action;
}

void PageKeys::movePage(int step)
{
    const int count = m_pages->count();
    if (count == 0)
        return;
    // Adding count keeps the dividend from going negative, as % in C++ keeps the sign: with 7
    // pages, step -1 from index 0 gives (0 - 1 + 7) % 7 = 6.
    m_pages->setCurrentIndex((m_pages->currentIndex() + step + count) % count);
    focusFirstField(m_pages->currentWidget());
}

void PageKeys::moveLanguage(int step)
{
    if (m_pages->currentWidget() != m_languagesPage)
        return;
    const int count = m_languages->count();
    int index = m_languages->currentIndex();
    // With three tabs and m_configureTab last, step 1 from index 1 passes over 2 and stops at 0.
    // Limiting the tries to count ends the search even when m_configureTab is the sole tab.
    for (int tries = 0; tries < count; ++tries) {
        index = (index + step + count) % count;
        if (m_languages->widget(index) != m_configureTab)
            break;
    }
    m_languages->setCurrentIndex(index);
    focusFirstField(m_languages->currentWidget());
}

void PageKeys::focusFirstField(QWidget *page)
{
    if (!page)
        return;
    // The first widget of the page in the window's Tab order.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        // The focus chain is a ring through the whole window, so widgets outside the page are
        // skipped rather than taken as its end.
        if (!page->isAncestorOf(w))
            continue;
        // isVisibleTo ignores whether the page itself is on screen yet, but still rules out fields
        // hidden within it.
        if (w->isEnabled() && w->isVisibleTo(page) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    page->setFocus(Qt::TabFocusReason);
}
