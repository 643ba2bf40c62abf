#pragma once

#include "validation/consistency.h"

#include <vector>

class FieldValidator;
class TXMLCompany;
class TXMLProgram;
class ValidationErrors;

/// The field check of verification: the fields of documents read from the
/// editor against the field patterns, and the consistency rules on the
/// program's values. Verify Entries runs it over the whole editor, the
/// checks while typing over the part that changed.
namespace FieldCheck {

/// The company's fields against their patterns, failures in field order.
void checkCompany(const TXMLCompany &company, FieldValidator &patterns, ValidationErrors &errors);

/// The program's fields against their patterns, failures in field order.
void checkProgram(const TXMLProgram &program, FieldValidator &patterns, ValidationErrors &errors);

/// The program values the consistency rules look at.
ConsistencyValues consistencyValues(const TXMLProgram &program);

/// The consistency rules the program's values break, in the rules' order.
std::vector<ConsistencyIssue> brokenRules(const TXMLProgram &program);

} // namespace FieldCheck
