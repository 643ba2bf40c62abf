// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QKeyEvent;
class QMainWindow;

/// Lets the main window's shortcuts win over the keys a field would take
/// for itself: a line edit reads Ctrl+E as "end of line" and Ctrl+H as
/// backspace, a text field takes Ctrl+Tab, and so Verify Entries or the
/// next page would never run from there. The standard editing keys (undo,
/// cut, copy, paste, select all, delete) stay the field's own, and so does
/// every key that is no window shortcut (arrows, Home, End, Ctrl+Left, ...).
class WindowShortcuts : public QObject
{
    Q_OBJECT

public:
    /// Watches the whole application for key events bound for window.
    explicit WindowShortcuts(QMainWindow &window);
    ~WindowShortcuts() override;

    /// True when the key is an enabled shortcut of one of the window's
    /// commands and not a standard editing key.
    bool isWindowShortcut(const QKeyEvent &key) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow &m_window;
};
