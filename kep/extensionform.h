// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/xmlprogram.h"
#include "kep/kepextension.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

/// The state of one form control: the text of a text input or text area
/// (CR LF line breaks), whether a check box or radio button is checked, the
/// selected entries of a selection list (indices in list order).
struct ExtensionValue
{
    QString text;
    bool checked = false;
    QList<int> selected;
};

/// The form of one extension page as data: the current value of every
/// control, in the page's document order. It builds the extension's section
/// of a program document from those values and shows a section's values
/// again, needing no window; a viewer shows it and reports edits to it.
class ExtensionForm : public ProgramExtensionPage
{
public:
    /// Takes ownership of the extension; the form starts with the page's
    /// initial values.
    explicit ExtensionForm(std::unique_ptr<TKEPExtension> extension);

    const TKEPExtension &extension() const { return *m_extension; }
    const QList<ExtensionControl> &controls() const { return m_extension->Controls(); }
    int count() const { return int(m_values.size()); }

    const ExtensionValue &value(int index) const { return m_values.at(index); }
    void setText(int index, const QString &text);
    /// Checking a radio button clears the other buttons of its group.
    void setChecked(int index, bool checked);
    /// Indices out of range are dropped; a drop-down keeps at most one.
    void setSelected(int index, const QList<int> &selected);

    /// Every control back to the value the page's HTML gives.
    void reset();

    /// The value the control writes into the section; empty for a radio
    /// button that is not checked (it writes no element) and for buttons.
    QString sectionText(int index) const;
    /// Sets the control from a stored value; hidden inputs and buttons are
    /// left as they are.
    void showSectionText(int index, const QString &text);

    /// Appends the section (named after the title) to the program's root.
    /// A title or a control name that is not an XML element name shows
    /// "Could not include extension ..." and stops the section there: what
    /// was built stays, nothing illegal is written.
    void storeInto(TXMLProgram &program) override;
    /// Shows the section's values; a value that cannot be read is empty.
    void loadFrom(const TXMLProgram &program) override;

    /// Called after reset() and loadFrom() changed values wholesale, so that
    /// a viewer shows them again.
    void setReloadedHandler(std::function<void()> handler) { m_reloaded = std::move(handler); }

    /// The entries of a list-style selection list a stored value selects:
    /// those equal to one of its comma-separated parts (case counts). A
    /// value the list wrote itself, entries with commas included, selects
    /// exactly what it was written from.
    static QList<int> listSelection(const QList<ExtensionEntry> &entries, const QString &value);
    /// The drop-down entry whose text equals the value, letter case not
    /// significant; -1 when none does.
    static int dropDownSelection(const QList<ExtensionEntry> &entries, const QString &value);

private:
    void notifyReloaded() const;

    std::unique_ptr<TKEPExtension> m_extension;
    QList<ExtensionValue> m_values;
    std::function<void()> m_reloaded;
};
