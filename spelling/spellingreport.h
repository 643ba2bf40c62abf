// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SpellChecker;

/// One text field to check: its field name, its text, and the description
/// language it is written in (empty for the main language).
struct SpellingField
{
    QString name;
    QString text;
    QString language;
};

namespace SpellingReport {

/// One line per unknown word, "FieldName: word (suggestion, suggestion, ...)",
/// fields in the given order, each word once per field in the order it first
/// appears. Raises VantrelError when a needed dictionary is missing.
QStringList unknownWordLines(SpellChecker &checker, const QList<SpellingField> &fields);

} // namespace SpellingReport
