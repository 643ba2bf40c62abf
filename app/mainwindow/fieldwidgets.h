#pragma once

#include <QString>

#include <functional>

class QWidget;

/// Operations over the field widgets of a page tree, by widget kind, that
/// the window needs beside the document binding: change notification, input
/// limits and the text-field test of the edit commands.
namespace FieldWidgets {

/// The dynamic property holding a single-line field's input limit. The
/// widget's own maxLength may be raised above it while a loaded text is
/// longer (Qt would cut the text otherwise).
inline constexpr const char *LimitProperty = "fieldMaxLength";

/// Calls changed(field) whenever a field below root changes its value, by
/// typing, clicking or through the program.
void connectChanges(QWidget *root, const std::function<void(QWidget *field)> &changed);

/// Records each single-line field's maxLength as its limit (call once, after
/// the page is set up).
void recordLimits(QWidget *root);
/// Lets the single-line fields below root take texts of any length from the
/// program (while loading); restoreLimits puts the limits back, never below
/// the length of the text a field then holds.
void liftLimits(QWidget *root);
void restoreLimits(QWidget *root);

/// The input limit of a single-line or multi-line field; 0 for none.
int limitOf(const QWidget *field);
/// The field's text as the counter counts it (line breaks as LF).
QString textOf(const QWidget *field);

/// True for a single-line or multi-line text field (not the line edit inside
/// a spin box, date edit or combo box).
bool isTextField(const QWidget *widget);

/// Every widget below root (root included) that shows text in a font the
/// display-font rule sets: text fields, drop-downs, check lists, date pickers.
void forEachFontField(QWidget *root, const std::function<void(QWidget *)> &visit);

} // namespace FieldWidgets
