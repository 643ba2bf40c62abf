#pragma once

#include "documents/fieldcontrol.h"

#include <memory>

class QWidget;

/// How the documents see the window's widgets: every QWidget is shown as a
/// FieldControl of the kind its class gives.
///
/// | Widget                                              | Kind       |
/// |-----------------------------------------------------|------------|
/// | any widget with property vantrelKind = "radiogroup" | RadioGroup (items: its QRadioButtons, in child order) |
/// | DatePicker                                          | DatePicker |
/// | QCheckBox                                           | CheckBox   |
/// | QComboBox                                           | ComboBox   |
/// | QLineEdit                                           | LineEdit   |
/// | QPlainTextEdit, QTextEdit                           | Memo (CR LF line breaks) |
/// | QListWidget                                         | CheckList  |
/// | anything else                                       | Other      |
///
/// The Tag is the dynamic int property "tag" (0 when absent), the name the
/// object name. Children are the direct child widgets that are not windows
/// or labels; field controls and other self-contained widgets (buttons,
/// spin boxes, item views) report none.
namespace WidgetBinding {

inline constexpr const char *TagProperty = "tag";
inline constexpr const char *KindProperty = "vantrelKind";
inline constexpr const char *RadioGroupKind = "radiogroup";

FieldControl::Kind kindOf(const QWidget *widget);

/// The FieldControl view of widget and, through visitChildren, of its whole
/// tree. The view does not own the widget and must not outlive it.
std::unique_ptr<FieldControl> fieldControl(QWidget *widget);

int tagOf(const QWidget *widget);
void setTag(QWidget *widget, int tag);

} // namespace WidgetBinding
