// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clicontext.h"

#include "core/dmmain.h"

CliContext::CliContext(const QString &settingsSource)
{
    PrivateSettings settings(settingsSource);
    m_previousDialogs = setUserDialogs(&m_dialogs);
    m_context = std::make_unique<TdmMain>(settings.take());
    // The copy remembers names for the run only: one it cannot hold (a line
    // break in an output path) is not worth refusing the command for.
    m_context->Settings().setSkipsUnstorable(true);
}

CliContext::~CliContext()
{
    m_context.reset();
    setUserDialogs(m_previousDialogs);
}

TVantrelIniFile &CliContext::settings()
{
    return m_context->Settings();
}
