#include "validation/validateerrlist.h"

void TValidateErrList::Add(const QString &fieldName, const QString &documentation)
{
    m_items.emplace_back(fieldName, documentation);
}

const TValidateError &TValidateErrList::Items(int index) const
{
    return m_items.at(std::size_t(index));
}
