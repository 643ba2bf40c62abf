// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

/// The program values that the rules beyond the field patterns look at, as
/// the window shows them.
struct ConsistencyValues
{
    QString ProgramType;        // Program_Type
    QString CostDollars;        // Program_Cost_Dollars
    QString CostOther;          // Program_Cost_Other
    QString CostOtherCode;      // Program_Cost_Other_Code
    bool HasExpireInfo = false; // Has_Expire_Info ticked
    QString ExpireCount;        // Expire_Count

    /// Takes the values by field name (Has_Expire_Info is ticked when its
    /// value is "Y"), for instance from a program document filled from the window.
    static ConsistencyValues fromFields(const std::function<QString(const QString &fieldName)> &valueOf);
};

/// A broken rule: the field that would mend it and the rule's message.
struct ConsistencyIssue
{
    QString fieldName; // Program_Cost_Dollars, Program_Cost_Other_Code or Expire_Count
    QString message;
};

/// The broken rules, in the rules' order.
std::vector<ConsistencyIssue> ConsistencyIssues(const ConsistencyValues &values);

/// Appends one message per broken rule, in the rules' order: a price for
/// the paid program types, a currency code for a foreign price, a count for
/// an expiring program. Each message counts as one error of the verification.
void CheckConsistency(const ConsistencyValues &values, QStringList &messages);
