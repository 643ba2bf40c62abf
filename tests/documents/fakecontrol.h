/*
 * Stands in for a form's control in binding tests: kind, tag and name are fixed at construction,
 * while text, items, selection and children are plain state that a test sets up and inspects
 * directly.
 */
#pragma once

#include "documents/fieldcontrol.h"

#include <QStringList>

#include <vector>

/// A window control without a window: holds what the binding reads and writes.
class FakeControl : public FieldControl
{
public:
    FakeControl(Kind kind, int tag, QString name = QString(), QString text = QString())
        : m_kind(kind), m_tag(tag), m_name(std::move(name)), m_text(std::move(text))
    {
    }

    Kind kind() const override { return m_kind; }
    int tag() const override { return m_tag; }
    QString name() const override { return m_name; }

    QString text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }

    int itemCount() const override { return int(items.size()); }
    // value() gives an empty string for an index outside the list, such as the initial selection
    // of -1.
    QString itemText(int index) const override { return items.value(index); }
    int selectedIndex() const override { return selected; }
    void setSelectedIndex(int index) override { selected = index; }

    void visitChildren(const std::function<void(FieldControl &)> &visitor) override
    {
        // Visits direct children only; a visitor that wants deeper levels must recurse itself.
        for (FieldControl *child : children)
            visitor(*child);
    }

    QStringList items;
    int selected = -1;
    // Not owned: the test keeps the children alive while this control is in use.
    std::vector<FieldControl *> children;

private:
    Kind m_kind;
    int m_tag;
    QString m_name;
    QString m_text;
};
