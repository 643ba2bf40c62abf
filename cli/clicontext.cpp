// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clicontext.h"

#include "core/dmmain.h"

CliContext::CliContext(const QString &settingsSource)
{
    PrivateSettings settings(settingsSource);
    m_previousDialogs = setUserDialogs(&m_dialogs);
    m_context = std::make_unique<TdmMain>(settings.take());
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
