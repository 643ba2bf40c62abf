#pragma once

#include "commands/commandaction.h"

class QWidget;

/// The edit commands of the main window. They act on the text field that
/// has the keyboard focus (single-line or multi-line, inside window); with
/// any other focus every one of them is disabled.
namespace EditCommands {

/// The window's actions these commands handle: actionEditUndo, actionEditCut,
/// actionEditCopy, actionEditPaste, actionEditDelete and actionEditSelectAll,
/// each on the focused text field of window and enabled when it applies.
CommandActions actions(const QWidget *window);

/// The focused text field of window, or null.
QWidget *focusedTextField(const QWidget *window);

bool canUndo(const QWidget *field);
bool canCut(const QWidget *field);
bool canCopy(const QWidget *field);
bool canPaste(const QWidget *field);
bool canDelete(const QWidget *field);
bool canSelectAll(const QWidget *field);

void undo(QWidget *field);
void cut(QWidget *field);
void copy(QWidget *field);
void paste(QWidget *field);
void deleteSelection(QWidget *field);
void selectAll(QWidget *field);

} // namespace EditCommands
