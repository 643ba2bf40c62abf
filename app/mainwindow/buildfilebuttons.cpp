// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/buildfilebuttons.h"

#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/signingcommands.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <initializer_list>

BuildFileButtons::BuildFileButtons(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

void BuildFileButtons::install()
{
    // Nothing is wired before the Build Options page exists, since connectButtons() needs its
    // widgets.
    m_window.pages().whenBuilt(EditorPage::BuildOptions, [this](QWidget *) { connectButtons(); });
}

void BuildFileButtons::connectButtons()
{
    MainWindowPages &pages = m_window.pages();
    const auto wire = [this](QToolButton *button, void (BuildFileButtons::*browse)()) {
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this, browse);
    };
    wire(pages.btnBuildKEP(), &BuildFileButtons::BrowseBuildKEP);
    wire(pages.btnBuildPFX(), &BuildFileButtons::BrowseBuildPFX);
    wire(pages.btnBuildKey(), &BuildFileButtons::ChooseBuildKey);
    wire(pages.btnBuildChain(), &BuildFileButtons::BrowseBuildChain);

    // An empty key URI is the PFX file: choosing the token asks for a key,
    // choosing the PFX file again forgets it.
    connect(pages.rbSignWithToken(), &QRadioButton::clicked, this, [this] {
        if (m_window.pages().editBuildKeyURI()->text().isEmpty())
            ChooseBuildKey();
        // After a cancelled chooser the URI is still empty, so this puts the choice back on the
        // PFX file.
        showSignWith();
    });
    // Both radio buttons use clicked, which setChecked() doesn't emit, so showSignWith() can check
    // them without starting these handlers again.
    connect(pages.rbSignWithPFX(), &QRadioButton::clicked, this, [this] {
        // Clearing a filled field already runs showSignWith() through textChanged; the call after
        // it covers a field that was empty.
        m_window.pages().editBuildKeyURI()->clear();
        showSignWith();
    });
    // textChanged, unlike textEdited, also reports setText(), so a URI put in by code updates the
    // page too.
    connect(pages.editBuildKeyURI(), &QLineEdit::textChanged, this, &BuildFileButtons::showSignWith);
    showSignWith();
}

// Derives the whole "Sign with" state from whether the key URI is empty. The cursor is left alone
// while the field has focus, because moving it to 0 would put the next typed character at the
// front.
void BuildFileButtons::showSignWith()
{
    MainWindowPages &pages = m_window.pages();
    QLineEdit *uri = pages.editBuildKeyURI();
    const bool onToken = !uri->text().isEmpty();
    // A key set from the settings or the chooser shows from its token's name.
    if (!uri->hasFocus())
        uri->setCursorPosition(0);
    // Qt ignores unchecking the checked button of an exclusive group; there, checking the other
    // button of the pair makes the switch.
    pages.rbSignWithToken()->setChecked(onToken);
    pages.rbSignWithPFX()->setChecked(!onToken);
    // The fields of the side not in use are disabled but keep their text, so switching back brings
    // it up again.
    for (QWidget *pfx : std::initializer_list<QWidget *>{pages.editBuildPFX(), pages.btnBuildPFX(), pages.editBuildPwd()})
        pfx->setEnabled(!onToken);
    for (QWidget *token : std::initializer_list<QWidget *>{pages.editBuildChain(), pages.btnBuildChain(),
                                                           pages.chkBuildSha256()})
        token->setEnabled(onToken);
}

void BuildFileButtons::BrowseBuildKEP()
{
    if (const std::optional<QString> chosen = SigningCommands(m_window).PickKEPFile(QString(), 0))
        m_window.pages().editBuildKEP()->setText(*chosen);
}

void BuildFileButtons::BrowseBuildPFX()
{
    if (const std::optional<QString> chosen = SigningCommands(m_window).PickPFXFile())
        m_window.pages().editBuildPFX()->setText(*chosen);
}

void BuildFileButtons::BrowseBuildChain()
{
    UserDialogs::FileRequest request;
    request.title = Msg::SignPickChain;
    request.filter = Msg::SignChainFilter;
    // The dialog starts from the file named in the field now; cancelling it leaves the field as it
    // is.
    request.proposedName = m_window.pages().editBuildChain()->text();
    request.folder = dmMain->DataFolder();
    if (const std::optional<QString> chosen = userDialogs().openFileName(request))
        m_window.pages().editBuildChain()->setText(*chosen);
}

void BuildFileButtons::ChooseBuildKey()
{
    // setText() emits textChanged when the URI differs, and that moves the "Sign with" choice to
    // the token.
    if (const std::optional<QString> chosen = SigningCommands(m_window).PickTokenKey())
        m_window.pages().editBuildKeyURI()->setText(*chosen);
}
