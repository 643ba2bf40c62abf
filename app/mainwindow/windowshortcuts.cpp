// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/windowshortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

namespace {

/// The keys a text field keeps even where a command has the same key: the
/// field does what the command would do, on its own text.
bool isEditingKey(const QKeyEvent &key)
{
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
          QKeySequence::SelectAll, QKeySequence::Delete})
        if (key.matches(editing))
            return true;
    return false;
}

} // namespace

WindowShortcuts::WindowShortcuts(QMainWindow &window)
    : QObject(&window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

WindowShortcuts::~WindowShortcuts()
{
    qApp->removeEventFilter(this);
}

bool WindowShortcuts::isWindowShortcut(const QKeyEvent &key) const
{
    if (isEditingKey(key))
        return false;
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction *> commands = m_window.actions();
    for (const QAction *command : commands)
        if (command->isEnabled() && command->shortcuts().contains(pressed))
            return true;
    return false;
}

bool WindowShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != &m_window)
        return false;
    if (!isWindowShortcut(*static_cast<QKeyEvent *>(event)))
        return false;
    // Not accepted: the key goes to the window's shortcut, not the field.
    event->ignore();
    return true;
}
