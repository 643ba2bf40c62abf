// SPDX-License-Identifier: GPL-3.0-or-later
#include "kep/extensionform.h"

#include "core/messages.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "documents/xmldom.h"
#include "kep/xmlkepfile.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using Kind = ExtensionControl::Kind;

// sectionText writes one of these two for a check box. When a value is read back, only an exact
// "Y" checks the box, so "y", "N" and an empty text all clear it.
const QString CheckedValue = QStringLiteral("Y");
const QString UncheckedValue = QStringLiteral("N");
const QChar ListSeparator = QLatin1Char(',');

/// Text as a document holds it: single LF line breaks.
QString withLf(QString text)
{
    // The pair must go first: replacing single CRs first would turn "a\r\nb" into "a\n\nb", with a
    // blank line added.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

/// The entries, in list order, whose texts joined with "," give value
/// exactly: how the list wrote it. Nothing when no such choice exists.
std::optional<QList<int>> exactListSelection(const QList<ExtensionEntry> &entries, const QString &value)
{
    // All levels of the recursion share this as a stack: an entry is pushed before the rest of the
    // value is tried and popped again when the rest does not fit.
    QList<int> chosen;
    QSet<qint64> failed; // (first entry, position) pairs known to lead nowhere
    // An entry's text must start at position; the first fitting entry from
    // `first` on is tried first, the others after it on failure.
    std::function<bool(int, qsizetype)> match = [&](int first, qsizetype position) -> bool {
        // Position runs from 0 to value.size(), so multiplying by size + 1 gives each pair its own
        // key. With a value of 5 characters, entry 2 at position 3 gives 2 * 6 + 3 = 15.
        // Remembering failed pairs keeps the backtracking from trying the same tail again and
        // again.
        const qint64 key = qint64(first) * (value.size() + 1) + position;
        if (failed.contains(key))
            return false;
        for (int entry = first; entry < entries.size(); ++entry) {
            if (!QStringView(value).mid(position).startsWith(entries[entry].text))
                continue;
            // Entries may contain commas themselves, so a fitting entry is only a guess. With
            // entries "a", "a,b", "c" and the value "a,b,c", "a" fits first, but nothing after it
            // starts with "b,c"; it is popped, "a,b" ends at 3, and "c" completes the value,
            // giving {1, 2}.
            const qsizetype end = position + entries[entry].text.size();
            if (end == value.size()) {
                chosen.append(entry);
                return true;
            }
            if (value.at(end) != ListSeparator)
                continue;
            chosen.append(entry);
            if (match(entry + 1, end + 1))
                return true;
            chosen.removeLast();
        }
        failed.insert(key);
        return false;
    };
    if (match(0, 0))
        return chosen;
    return std::nullopt;
}

} // namespace

ExtensionForm::ExtensionForm(std::unique_ptr<TKEPExtension> extension)
    : m_extension(std::move(extension))
{
    // The size must be set before reset() runs, because count(), which bounds its loops, is the
    // size of this list.
    m_values.resize(m_extension->Controls().size());
    reset();
}

void ExtensionForm::setText(int index, const QString &text)
{
    m_values[index].text = text;
}

void ExtensionForm::setChecked(int index, bool checked)
{
    m_values[index].checked = checked;
    // A group is all radio buttons with the same name, compared with letter case. Unchecking a
    // button checks no other, so a group may end up with none checked.
    const ExtensionControl &control = controls().at(index);
    if (!checked || control.kind != Kind::Radio)
        return;
    for (int i = 0; i < count(); ++i)
        if (i != index && controls().at(i).kind == Kind::Radio && controls().at(i).name == control.name)
            m_values[i].checked = false;
}

void ExtensionForm::setSelected(int index, const QList<int> &selected)
{
    const ExtensionControl &control = controls().at(index);
    QList<int> kept;
    for (int entry : selected)
        if (entry >= 0 && entry < control.entries.size() && !kept.contains(entry))
            kept.append(entry);
    // Sorting gives the list order that sectionText joins in and exactListSelection expects. It
    // also decides which entry a drop-down keeps: {3, 1} becomes {1}.
    std::sort(kept.begin(), kept.end());
    if (control.kind == Kind::DropDown && kept.size() > 1)
        kept = {kept.constFirst()};
    m_values[index].selected = kept;
}

void ExtensionForm::reset()
{
    // All controls get their initial values before the radio groups are settled. The second loop
    // runs backwards so that the last checked button wins: with buttons 0 and 2 of a group
    // checked, 2 clears 0, and 0 is then passed over.
    for (int i = 0; i < count(); ++i) {
        const ExtensionControl &control = controls().at(i);
        ExtensionValue value;
        value.text = control.initialText;
        value.checked = control.initiallyChecked;
        for (int entry = 0; entry < control.entries.size(); ++entry)
            if (control.entries[entry].initiallySelected)
                value.selected.append(entry);
        m_values[i] = value;
    }
    // A group the page checks twice shows its last button, as a browser does.
    for (int i = count() - 1; i >= 0; --i)
        if (controls().at(i).kind == Kind::Radio && m_values[i].checked)
            setChecked(i, true);
    notifyReloaded();
}

QString ExtensionForm::sectionText(int index) const
{
    const ExtensionControl &control = controls().at(index);
    const ExtensionValue &value = m_values.at(index);
    switch (control.kind) {
    case Kind::TextInput:
    case Kind::TextArea:
        return value.text;
    case Kind::DropDown:
    case Kind::List: {
        QStringList texts;
        for (int entry : value.selected)
            texts.append(control.entries.at(entry).text);
        // Commas inside an entry are not escaped; listSelection sorts out such values when they
        // are read back.
        return texts.join(ListSeparator);
    }
    case Kind::CheckBox:
        return value.checked ? CheckedValue : UncheckedValue;
    case Kind::Radio:
        return value.checked ? control.valueAttribute : QString();
    case Kind::Hidden:
        return control.valueAttribute;
    case Kind::Button:
        return QString();
    }
    return QString();
}

void ExtensionForm::showSectionText(int index, const QString &text)
{
    const ExtensionControl &control = controls().at(index);
    ExtensionValue &value = m_values[index];
    switch (control.kind) {
    case Kind::TextInput:
    case Kind::TextArea:
        value.text = text;
        break;
    case Kind::DropDown: {
        const int entry = dropDownSelection(control.entries, text);
        value.selected = entry < 0 ? QList<int>() : QList<int>{entry};
        break;
    }
    case Kind::List:
        value.selected = listSelection(control.entries, text);
        break;
    case Kind::CheckBox:
        value.checked = text == CheckedValue;
        break;
    case Kind::Radio:
        // The other buttons are not cleared here. loadFrom gives every button of a group the same
        // text, since they share a name, and each compares it with its own value attribute.
        value.checked = text == control.valueAttribute;
        break;
    case Kind::Hidden:
    case Kind::Button:
        break;
    }
}

void ExtensionForm::storeInto(TXMLProgram &program)
{
    // Errors end here in a dialog, so the caller gets no exception. Fields appended before the
    // error stay in the program document.
    try {
        XmlNode root = program.XMLDocument().documentElement();
        if (!root)
            throw VantrelError(Msg::XmlNoDocument);
        // A section named like one of the file's own would be dropped from
        // the KEP file, doubled in the program, or nest a second root.
        if (TXMLKEPFile::IsReservedSectionName(m_extension->Title()))
            throw VantrelError(Msg::ExtensionTitleReserved.arg(m_extension->Title()));
        // The DOM refuses names that XML forbids, so a bad title or control
        // name stops here before anything unreadable reaches a file.
        XmlNode section = root.appendChildElement(m_extension->Title());
        for (int i = 0; i < count(); ++i) {
            const ExtensionControl &control = controls().at(i);
            // Buttons of a group share one element name, so skipping the unchecked ones leaves a
            // single element with the chosen value, or none when no button is checked.
            if (control.kind == Kind::Radio && !m_values.at(i).checked)
                continue;
            XmlNode field = section.appendChildElement(control.name);
            field.setText(withLf(sectionText(i)));
        }
    } catch (const VantrelError &error) {
        userDialogs().error(Msg::ExtensionNotIncluded.arg(m_extension->Name(), error.message()));
    }
}

void ExtensionForm::loadFrom(const TXMLProgram &program)
{
    const QString title = m_extension->Title();
    for (int i = 0; i < count(); ++i) {
        QString text;
        // Caught for each control, so that one unreadable element does not keep the remaining
        // controls from being loaded.
        try {
            text = program.GetNodeText(title + QLatin1Char('/') + controls().at(i).name);
        } catch (const VantrelError &) {
            text.clear(); // an element with children, say: nothing to show
        }
        showSectionText(i, text);
    }
    notifyReloaded();
}

QList<int> ExtensionForm::listSelection(const QList<ExtensionEntry> &entries, const QString &value)
{
    // An empty value selects nothing, even when the list has an entry with empty text: the two
    // cases look the same once stored.
    if (value.isEmpty())
        return {};
    if (const std::optional<QList<int>> exact = exactListSelection(entries, value))
        return *exact;
    // Reached when the value does not follow the list's own order or holds unknown parts. With
    // entries "a", "b", "c", the value "c,a" has no exact match, but its parts select {0, 2};
    // parts that equal no entry are ignored.
    const QStringList parts = value.split(ListSeparator);
    QList<int> selected;
    for (int entry = 0; entry < entries.size(); ++entry)
        if (parts.contains(entries[entry].text))
            selected.append(entry);
    return selected;
}

int ExtensionForm::dropDownSelection(const QList<ExtensionEntry> &entries, const QString &value)
{
    // The first match wins when entries differ only in letter case: with "Yes" and "YES", the
    // value "yes" gives 0.
    for (int entry = 0; entry < entries.size(); ++entry)
        if (entries[entry].text.compare(value, Qt::CaseInsensitive) == 0)
            return entry;
    return -1;
}

void ExtensionForm::notifyReloaded() const
{
    // The handler is optional; during the constructor's reset() none can be set yet.
    if (m_reloaded)
        m_reloaded();
}
