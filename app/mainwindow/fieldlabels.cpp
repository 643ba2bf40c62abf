// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/fieldlabels.h"

#include "app/widgets/widgetfieldcontrol.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QSet>

#include <functional>

namespace FieldLabels {
namespace {

/// The label in a cell of grid, or null.
QLabel *labelAt(const QGridLayout *grid, int row, int column)
{
    const QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

/// "Support Phone" for a field in a grid that has labels for its rows (first
/// column) and its columns (first row); empty elsewhere.
QString gridName(const QWidget *field)
{
    const QWidget *parent = field->parentWidget();
    const auto *grid = parent ? qobject_cast<const QGridLayout *>(parent->layout()) : nullptr;
    if (!grid)
        return {};
    const int index = grid->indexOf(field);
    if (index < 0)
        return {};
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // A column's heading names no field of its own; a form's first row does.
    const QLabel *rowLabel = labelAt(grid, row, 0);
    const QLabel *columnLabel = row > 0 ? labelAt(grid, 0, column) : nullptr;
    if (!rowLabel || !columnLabel || column == 0 || columnLabel->buddy())
        return {};
    return spokenText(rowLabel->text()) + u' ' + spokenText(columnLabel->text());
}

/// The label whose buddy the field is, below page.
const QLabel *labelOf(const QWidget *field, const QList<QLabel *> &labels)
{
    for (const QLabel *label : labels)
        if (label->buddy() == field)
            return label;
    return nullptr;
}

QString wordsOf(QString elementName)
{
    return elementName.replace(u'_', u' ');
}

void nameInnerParts(QWidget *field, const QString &name)
{
    // A date picker's edit and check box, a drop-down's list: the field's name.
    for (QWidget *part : field->findChildren<QWidget *>())
        if (part->accessibleName().isEmpty() && (part->focusPolicy() & Qt::TabFocus))
            part->setAccessibleName(name);
}

} // namespace

QString spokenText(const QString &labelText)
{
    QString text;
    for (qsizetype i = 0; i < labelText.size(); ++i) {
        if (labelText.at(i) == u'&' && i + 1 < labelText.size())
            ++i; // "&&" stands for "&"; "&x" for "x"
        text.append(labelText.at(i));
    }
    text = text.simplified();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

void nameFields(QWidget *page)
{
    const QList<QLabel *> labels = page->findChildren<QLabel *>();
    for (QWidget *field : page->findChildren<QWidget *>()) {
        if (WidgetBinding::kindOf(field) == FieldControl::Kind::Other || !field->accessibleName().isEmpty())
            continue;
        QString name = gridName(field);
        if (name.isEmpty())
            if (const QLabel *label = labelOf(field, labels))
                name = spokenText(label->text());
        if (name.isEmpty())
            name = wordsOf(field->objectName());
        field->setAccessibleName(name);
        nameInnerParts(field, name);
    }
}

QChar accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return caption.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

void assignAccessKeys(QWidget *page, const QString &reserved)
{
    const QString blocked = reserved.toUpper();
    QString taken = blocked;
    // The page's buttons and check boxes have their own keys.
    for (const QAbstractButton *button : page->findChildren<QAbstractButton *>())
        taken += accessKey(button->text());
    taken.remove(QChar());
    QList<QLabel *> waiting;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->buddy())
            continue;
        // A field made of parts without a focus of its own takes the key in its part.
        if (QWidget *buddy = label->buddy(); buddy->focusPolicy() == Qt::NoFocus && buddy->focusProxy())
            label->setBuddy(buddy->focusProxy());
        const QChar key = accessKey(label->text());
        if (key.isNull())
            waiting.append(label);
        else
            taken.append(key);
    }

    // Each label's choices: the letters and digits of its text, the first
    // letters of its words first.
    QList<QList<qsizetype>> choices;
    for (const QLabel *label : std::as_const(waiting)) {
        const QString text = label->text();
        QList<qsizetype> starts, others;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (!c.isLetterOrNumber() || c.unicode() >= 128 || blocked.contains(c.toUpper()))
                continue;
            const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
            (wordStart ? starts : others).append(i);
        }
        choices.append(starts + others);
    }
    // As many labels as possible get a key of their own (a matching of
    // labels to keys, grown one label at a time along alternating paths).
    QHash<QChar, int> owner; // key -> index in waiting
    QList<qsizetype> chosen(waiting.size(), -1);
    const auto keyOf = [&](int label, qsizetype position) { return waiting.at(label)->text().at(position).toUpper(); };
    std::function<bool(int, QSet<QChar> &)> place = [&](int label, QSet<QChar> &seen) {
        for (const qsizetype position : choices.at(label)) {
            const QChar key = keyOf(label, position);
            if (taken.contains(key) || seen.contains(key))
                continue;
            seen.insert(key);
            const auto holder = owner.constFind(key);
            if (holder == owner.constEnd() || place(*holder, seen)) {
                owner.insert(key, label);
                chosen[label] = position;
                return true;
            }
        }
        return false;
    };
    for (int label = 0; label < waiting.size(); ++label) {
        QSet<QChar> seen;
        place(label, seen);
    }
    for (int label = 0; label < waiting.size(); ++label) {
        // More labels than free keys: one another label has too; pressed
        // again, the key moves on to the next label that has it.
        qsizetype position = chosen.at(label);
        if (position < 0 && !choices.at(label).isEmpty())
            position = choices.at(label).first();
        if (position < 0)
            continue; // only reserved letters: Tab still reaches the field
        QLabel *target = waiting.at(label);
        const QString text = target->text();
        QString withKey = text;
        withKey.insert(position, u'&');
        target->setText(withKey);
    }
}

} // namespace FieldLabels
