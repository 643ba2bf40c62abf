// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/resources.h"

#include <QtGlobal>

void initVantrelResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(vantrel);
        return true;
    }();
    Q_UNUSED(done);
}
