// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/fieldcheck.h"

#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"

#include <QHash>

namespace {

/// The index of a program field by name. The rules ask by name at every
/// typing pause; the names as the field table spells them are looked up
/// in a table made once, others as the document looks them up.
int programFieldIndex(const TXMLProgram &program, const QString &fieldName)
{
    static const QHash<QString, int> indexes = [] {
        QHash<QString, int> byName;
        for (const FieldDef &field : TXMLProgram::Fields())
            byName.insert(QLatin1String(field.name), field.index);
        return byName;
    }();
    const auto found = indexes.constFind(fieldName);
    return found != indexes.constEnd() ? *found : program.FieldIndex(fieldName);
}

} // namespace

void FieldCheck::checkCompany(const TXMLCompany &company, FieldValidator &patterns, ValidationErrors &errors)
{
    company.Validate(patterns, errors);
}

void FieldCheck::checkProgram(const TXMLProgram &program, FieldValidator &patterns, ValidationErrors &errors)
{
    program.Validate(patterns, errors);
}

ConsistencyValues FieldCheck::consistencyValues(const TXMLProgram &program)
{
    return ConsistencyValues::fromFields(
        [&program](const QString &fieldName) { return program.GetFieldValue(programFieldIndex(program, fieldName)); });
}

std::vector<ConsistencyIssue> FieldCheck::brokenRules(const TXMLProgram &program)
{
    return ConsistencyIssues(consistencyValues(program));
}
