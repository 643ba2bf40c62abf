#include "app/infocommands.h"

#include "app/mainactions.h"
#include "app/tfrmmain.h"
#include "app/tfrmoptions.h"
#include "documents/dmmain.h"

InfoCommands::InfoCommands(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

void InfoCommands::install()
{
    MainActions &actions = m_window.actions();
    actions.setHandler(QStringLiteral("actionOptions"), [this] { Options(); });
}

void InfoCommands::Options()
{
    if (TfrmOptions::execute(dmMain->Settings(), m_window.popupHints(), &m_window))
        m_window.ApplyDisplayFont();
}
