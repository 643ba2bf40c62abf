// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/fieldcontrol.h"

#include <QList>

#include <memory>

class QWidget;

/// How the documents see the window's widgets: every QWidget is shown as a
/// FieldControl of the kind its class gives.
///
/// | Widget                                              | Kind       |
/// |-----------------------------------------------------|------------|
/// | any widget with property vantrelKind = "radiogroup" | RadioGroup (items: its QRadioButtons, in walk order) |
/// | DatePicker                                          | DatePicker |
/// | QCheckBox                                           | CheckBox   |
/// | QComboBox                                           | ComboBox   |
/// | QLineEdit                                           | LineEdit   |
/// | QPlainTextEdit, QTextEdit                           | Memo (CR LF line breaks) |
/// | QListWidget                                         | CheckList  |
/// | anything else                                       | Other      |
///
/// The Tag is the dynamic int property "tag" (0 when absent), the name the
/// object name. Children are those of childWidgets(); field controls and
/// other self-contained widgets (buttons, spin boxes, item views) report none.
namespace WidgetBinding {

inline constexpr const char *TagProperty = "tag";
inline constexpr const char *KindProperty = "vantrelKind";
inline constexpr const char *RadioGroupKind = "radiogroup";

FieldControl::Kind kindOf(const QWidget *widget);

/// The FieldControl view of widget and, through visitChildren, of its whole
/// tree. The view does not own the widget and must not outlive it.
std::unique_ptr<FieldControl> fieldControl(QWidget *widget);

/// The direct child widgets of container in the one order in which every
/// walk over the window's controls visits them (reading into documents,
/// writing into controls, clearing, change notification, fonts), which is
/// the order the user sees:
/// - a tab control (QTabWidget): its pages in tab order;
/// - a container laid out by a QStackedLayout (QStackedWidget): its pages
///   in index order;
/// - any other container: its child widgets in the order the form created
///   them (QObject child order).
/// Windows (dialogs, menus) and labels are left out. Child order cannot
/// serve the stacked pages: Qt lowers a page to the front of that list when
/// it is inserted and raises it to the back when it is shown, so the list
/// follows the window's history instead of its tabs. Nothing may raise() or
/// lower() a field or a container of fields for the same reason.
QList<QWidget *> childWidgets(const QWidget *container);

int tagOf(const QWidget *widget);
void setTag(QWidget *widget, int tag);

/// The field widgets below root that a document reads (those with a tag),
/// in the order the window reads them, without entering a field.
QList<QWidget *> fieldWidgets(QWidget *root);

/// A field widget as a document reads it, its kind, tag and name asked
/// once: the widget's own view asks its properties on every call. For
/// readers that keep a document of their own between reads; every setter is
/// left as a no-op.
class FieldReader : public FieldControl
{
public:
    explicit FieldReader(QWidget *widget);

    Kind kind() const override { return m_kind; }
    int tag() const override { return m_tag; }
    QString name() const override { return m_name; }
    QString text() const override { return m_view->text(); }
    int itemCount() const override { return m_view->itemCount(); }
    QString itemText(int index) const override { return m_view->itemText(index); }
    int selectedIndex() const override { return m_view->selectedIndex(); }
    bool isItemChecked(int index) const override { return m_view->isItemChecked(index); }
    bool isChecked() const override { return m_view->isChecked(); }
    QDate date() const override { return m_view->date(); }
    bool hasCheckBox() const override { return m_view->hasCheckBox(); }
    void clear(const QDate &) override {}

protected:
    const FieldControl &view() const { return *m_view; }

private:
    std::unique_ptr<FieldControl> m_view;
    Kind m_kind;
    int m_tag;
    QString m_name;
};

} // namespace WidgetBinding
