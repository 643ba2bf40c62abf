#pragma once

#include "documents/fieldcontrol.h"

#include <QStringList>

#include <memory>
#include <vector>

/// A window control held as data: what the editor's widget of the same name
/// holds, with the value behaviour the binding relies on (a cleared combo
/// box selects nothing, a memo hands out CR LF line breaks, a date picker
/// keeps to the years 100 to 9999). It owns its child controls.
class FormControl : public FieldControl
{
public:
    FormControl(Kind kind, const QString &name, int tag = 0);

    Kind kind() const override { return m_kind; }
    int tag() const override { return m_tag; }
    QString name() const override { return m_name; }

    QString text() const override;
    void setText(const QString &text) override;

    int itemCount() const override { return int(m_items.size()); }
    QString itemText(int index) const override { return m_items.value(index); }
    int selectedIndex() const override { return m_selected; }
    void setSelectedIndex(int index) override;
    bool isItemChecked(int index) const override;
    void setItemChecked(int index, bool checked) override;

    bool isChecked() const override { return m_checked; }
    void setChecked(bool checked) override { m_checked = checked; }

    QDate date() const override { return m_date; }
    void setDate(const QDate &date) override;
    bool hasCheckBox() const override { return m_hasCheckBox; }

    void visitChildren(const std::function<void(FieldControl &)> &visitor) override;

    // ---- Set up by the form model ------------------------------------------
    /// The input limit a user meets when typing; 0 for none. Texts from the
    /// program (loading) are not cut to it, as in the window.
    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    const QStringList &items() const { return m_items; }
    /// The items of a drop-down, check list or radio group, none selected or checked.
    void setItems(const QStringList &items);
    void setHasCheckBox(bool hasCheckBox) { m_hasCheckBox = hasCheckBox; }

    /// Takes child as the last child and returns it.
    FormControl &add(std::unique_ptr<FormControl> child);
    /// Takes child as the child at position (at most the number of children).
    FormControl &insert(std::size_t position, std::unique_ptr<FormControl> child);
    /// Removes (and deletes) the direct child of that name; false when none.
    bool remove(const QString &name);
    const std::vector<std::unique_ptr<FormControl>> &children() const { return m_children; }
    /// This control or the first one below it (depth first) with that name, or nullptr.
    FormControl *find(const QString &name);
    const FormControl *find(const QString &name) const;

    /// Empties every field of this tree as the window's clearing does: texts
    /// empty, nothing selected or checked, date pickers on today with their
    /// check box cleared.
    void clearFields(const QDate &today = QDate::currentDate());

private:
    Kind m_kind;
    QString m_name;
    int m_tag;
    int m_limit = 0;
    QString m_text;
    QStringList m_items;
    std::vector<bool> m_itemChecked;
    int m_selected = -1;
    bool m_checked = false;
    QDate m_date;
    bool m_hasCheckBox = false;
    std::vector<std::unique_ptr<FormControl>> m_children;
};
