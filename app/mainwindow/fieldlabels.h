// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

/// What a screen reader and the keyboard need of the pages' labels: every
/// field has an accessible name, its label's words ("Company Name", a grid's
/// row and column: "Support Phone"), and every label with a field has an
/// access key that reaches that field.
namespace FieldLabels {

/// A label's words as they are spoken: without its access key and the
/// closing colon ("Co&mpany Name:" gives "Company Name").
QString spokenText(const QString &labelText);

/// Names every field below page that has no accessible name yet: from its
/// label, from the row and column labels of its grid, and else from its
/// element name in words.
void nameFields(QWidget *page);

/// Gives each label below page that has a field (a buddy) an access key:
/// a letter or digit of its text, none of the reserved ones (the menus' and
/// the page tabs' keys), and none twice on the page while the label's text
/// has a free one; past that, pressing a shared key again moves on to the
/// next label that has it. A label that already has a key keeps it.
void assignAccessKeys(QWidget *page, const QString &reserved);

/// The access key of a caption ("S&ave As..." gives 'A'), or a null QChar.
QChar accessKey(const QString &caption);

} // namespace FieldLabels
