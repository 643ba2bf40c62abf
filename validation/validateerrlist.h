// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/fieldvalidator.h"

#include <QString>

#include <vector>

/// One field that failed its pattern: the name the validating document gave
/// it and the explanation of the field's specification entry.
class TValidateError
{
public:
    TValidateError(QString fieldName, QString documentation)
        : FieldName(std::move(fieldName)), Documentation(std::move(documentation))
    {
    }

    /// For descriptions the language and the field joined by "/" ("English/Keywords").
    QString FieldName;
    /// May be empty.
    QString Documentation;
};

/// The failures of one verification, in the order they were found. The list
/// owns its entries.
class TValidateErrList : public ValidationErrors
{
public:
    void Add(const QString &fieldName, const QString &documentation) override;

    int Count() const { return int(m_items.size()); }
    /// 0-based, in order of addition; index must be within 0 to Count() - 1.
    const TValidateError &Items(int index) const;

private:
    std::vector<TValidateError> m_items;
};
