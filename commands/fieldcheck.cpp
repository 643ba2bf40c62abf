#include "commands/fieldcheck.h"

#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"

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
        [&program](const QString &fieldName) { return program.GetFieldValue(program.FieldIndex(fieldName)); });
}

std::vector<ConsistencyIssue> FieldCheck::brokenRules(const TXMLProgram &program)
{
    return ConsistencyIssues(consistencyValues(program));
}
