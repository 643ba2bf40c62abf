/*
 * Finds program values that make another value necessary while that other value is still empty.
 * fromFields pulls the values through a caller's lookup function, ConsistencyIssues tests them
 * independently, so one program can break several rules, and CheckConsistency keeps only the
 * message of each issue. Nothing here holds state between calls.
 */
#include "validation/consistency.h"

#include "core/messages.h"

namespace {

// The whole name must match but case is ignored, so "SHAREWARE" counts as paid while an empty type
// does not.
bool isPaidType(const QString &programType)
{
    for (const char *paid : {"Shareware", "Commercial", "Data Only"})
        if (programType.compare(QLatin1String(paid), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

ConsistencyValues ConsistencyValues::fromFields(const std::function<QString(const QString &)> &valueOf)
{
    ConsistencyValues values;
    values.ProgramType = valueOf(QStringLiteral("Program_Type"));
    values.CostDollars = valueOf(QStringLiteral("Program_Cost_Dollars"));
    values.CostOther = valueOf(QStringLiteral("Program_Cost_Other"));
    values.CostOtherCode = valueOf(QStringLiteral("Program_Cost_Other_Code"));
    values.HasExpireInfo = valueOf(QStringLiteral("Has_Expire_Info")) == QLatin1String("Y");
    values.ExpireCount = valueOf(QStringLiteral("Expire_Count"));
    return values;
}

std::vector<ConsistencyIssue> ConsistencyIssues(const ConsistencyValues &values)
{
    std::vector<ConsistencyIssue> issues;
    // Only emptiness is tested, so a cost of "0" satisfies this rule.
    if (isPaidType(values.ProgramType) && values.CostDollars.isEmpty())
        issues.push_back({QStringLiteral("Program_Cost_Dollars"), Msg::ConsistencyCostDollars});
    // This works one way: a currency code without a price raises no issue.
    if (!values.CostOther.isEmpty() && values.CostOtherCode.isEmpty())
        issues.push_back({QStringLiteral("Program_Cost_Other_Code"), Msg::ConsistencyCostOtherCode});
    if (values.HasExpireInfo && values.ExpireCount.isEmpty())
        issues.push_back({QStringLiteral("Expire_Count"), Msg::ConsistencyExpireCount});
    return issues;
}

void CheckConsistency(const ConsistencyValues &values, QStringList &messages)
{
    for (const ConsistencyIssue &issue : ConsistencyIssues(values))
        messages.append(issue.message);
}
