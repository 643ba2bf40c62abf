#pragma once

#include "app/spelling/spellcheckdialog.h"
#include "commands/commandaction.h"

#include <QObject>
#include <QPointer>

#include <memory>

class LiveSpelling;
class SpellChecker;
class TfrmMain;

/// The spell check of the main window: Spell Check... (F7) checks the
/// active page field by field in the check dialog, Spell Check Setup...
/// edits the options, and the window's text fields are checked as the user
/// types. The engine lives for the session: the dictionaries stay loaded,
/// and Ignore All holds until the editor closes.
class SpellCommands : public QObject
{
    Q_OBJECT

public:
    /// Becomes a child of the window.
    explicit SpellCommands(TfrmMain &window);
    ~SpellCommands() override;

    /// Sets the handlers of actionSpellCheck and actionSpellCheckSetup and
    /// starts the checking as you type. Call once.
    void install();
    /// The window's actions this class handles: actionSpellCheck (disabled
    /// while a check runs) and actionSpellCheckSetup.
    CommandActions actions();

    /// The one SpellCommands of a window, or null.
    static SpellCommands *of(const TfrmMain &window);

    /// Checks every text field of the active main page in visiting order
    /// (the password excepted). Nothing when a check is running.
    void SpellCheckActivePage();
    /// Shows the setup dialog; OK stores the options and applies them.
    void SpellCheckSetup();

    bool isChecking() const { return m_checking; }
    /// The engine, made at its first use with the user's options.
    SpellChecker &checker();
    /// The check dialog, made at its first use.
    TSpellCheckDialog &checkDialog();
    LiveSpelling *liveSpelling() const { return m_live; }

private:
    class Run;

    TfrmMain &m_window;
    std::unique_ptr<SpellChecker> m_checker;
    QPointer<TSpellCheckDialog> m_dialog;
    LiveSpelling *m_live = nullptr;
    bool m_checking = false;
};
