// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/fieldvalidator.h"

#include <QSet>
#include <QStringList>

/// Records every field it is asked about and fails the values it is told to.
class FakeValidator : public FieldValidator
{
public:
    bool ValidateField(const QString &section, const QString &name, const QString &value,
                       QString &documentation) override
    {
        calls << section + QLatin1Char('|') + name + QLatin1Char('|') + value;
        documentation = QStringLiteral("doc of ") + name;
        return !failing.contains(name) && !failingValues.contains(value);
    }

    QSet<QString> failing;       // field names that fail
    QSet<QString> failingValues; // values that fail wherever they stand
    QStringList calls;           // "section|name|value"
};

/// Collects "name: documentation" lines.
class ErrorList : public ValidationErrors
{
public:
    void Add(const QString &name, const QString &documentation) override
    {
        lines << name + QStringLiteral(": ") + documentation;
    }
    QStringList lines;
};
