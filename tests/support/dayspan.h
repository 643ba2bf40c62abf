// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

/// The days a step may have taken for today: the date when the span was
/// made and the date when it is asked. A test that compares with today
/// takes its span before the step, so a run across midnight still passes.
class DaySpan
{
public:
    DaySpan() : m_first(QDate::currentDate()) {}

    bool contains(const QDate &date) const { return date == m_first || date == QDate::currentDate(); }

private:
    QDate m_first;
};
