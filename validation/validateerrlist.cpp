// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/validateerrlist.h"

void TValidateErrList::Add(const QString &fieldName, const QString &documentation)
{
    // May reallocate, which invalidates references obtained from Items.
    m_items.emplace_back(fieldName, documentation);
}

const TValidateError &TValidateErrList::Items(int index) const
{
    // A negative index converts to a huge one, so at() throws std::out_of_range.
    return m_items.at(std::size_t(index));
}
