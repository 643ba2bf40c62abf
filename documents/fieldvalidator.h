// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// Tests one field value against the field patterns; the company and program
/// documents walk their fields through it. The validation library implements
/// it, so the documents need not know how the patterns are kept.
class FieldValidator
{
public:
    virtual ~FieldValidator() = default;

    /// True when the value is acceptable. Documentation receives the
    /// explanation of the field's entry (empty when there is none).
    /// Section is "Company_Info" or "Program_Info"; name is the bare field
    /// name (for descriptions "Keywords", "Char_Desc_45", ...).
    virtual bool ValidateField(const QString &section, const QString &name,
                               const QString &value, QString &documentation) = 0;
};

/// Collects the failures of a document walk, in the order they were found.
class ValidationErrors
{
public:
    virtual ~ValidationErrors() = default;

    /// Name is the field name, or for descriptions the language element's
    /// name, "/" and the field name ("English/Keywords").
    virtual void Add(const QString &name, const QString &documentation) = 0;
};
