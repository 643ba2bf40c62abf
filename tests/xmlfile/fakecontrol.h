/*
 * Keeps the state of a control in plain members behind the FieldControl interface, so code that
 * moves values between controls and a document can run without a window. A test builds a tree with
 * add() and withItems(), or sets the members directly; the overrides then read and write those
 * same members.
 */
#pragma once

#include "documents/fieldcontrol.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

/// A window control without a window: plain values the binding reads and sets.
struct FakeControl : FieldControl
{
    explicit FakeControl(Kind k = Kind::Other, int t = 0) : controlKind(k), controlTag(t) {}

    Kind controlKind;
    int controlTag;
    QString controlName;
    QString textValue;
    QStringList items;
    int selected = -1;
    QList<bool> itemChecked;
    bool checked = false;
    QDate dateValue;
    bool checkBox = false;
    std::vector<std::unique_ptr<FakeControl>> children;

    // The child is held through a pointer, so the returned reference stays valid while more
    // children are added.
    FakeControl &add(Kind k, int t = 0)
    {
        children.push_back(std::make_unique<FakeControl>(k, t));
        return *children.back();
    }
    // Gives each item an unticked state, so setItemChecked() has a slot for every valid index; the
    // selection is left as it was.
    FakeControl &withItems(const QStringList &list)
    {
        items = list;
        itemChecked = QList<bool>(list.size(), false);
        return *this;
    }
    QList<int> checkedIndexes() const
    {
        QList<int> out;
        for (int i = 0; i < itemChecked.size(); ++i)
            if (itemChecked[i])
                out << i;
        return out;
    }

    Kind kind() const override { return controlKind; }
    int tag() const override { return controlTag; }
    QString name() const override { return controlName; }
    QString text() const override { return textValue; }
    void setText(const QString &t) override { textValue = t; }
    int itemCount() const override { return int(items.size()); }
    QString itemText(int i) const override { return items.value(i); }
    int selectedIndex() const override { return selected; }
    void setSelectedIndex(int i) override { selected = i; }
    // An index outside the list reads as unticked here, while setItemChecked() needs one inside
    // it.
    bool isItemChecked(int i) const override { return itemChecked.value(i); }
    void setItemChecked(int i, bool c) override { itemChecked[i] = c; }
    bool isChecked() const override { return checked; }
    void setChecked(bool c) override { checked = c; }
    QDate date() const override { return dateValue; }
    void setDate(const QDate &d) override { dateValue = d; }
    bool hasCheckBox() const override { return checkBox; }
    // Hands over direct children only; a visitor that wants deeper levels must call
    // visitChildren() on each child itself.
    void visitChildren(const std::function<void(FieldControl &)> &visitor) override
    {
        for (auto &child : children)
            visitor(*child);
    }
};
