#pragma once

#include "core/userdialogs.h"

#include <QDialog>
#include <QList>

#include <functional>

struct TokenInfo;
class QLabel;
class QPushButton;
class QTreeWidget;

/// Chooses a key on a token by its certificate: the code-signing
/// certificates of the tokens that are plugged in, with organisation, issuer,
/// valid-until date and token; those whose organisation passes the identity
/// check for the current company are marked. Refresh reads the tokens again,
/// so one plugged in later shows up.
class TokenKeyDialog : public QDialog
{
    Q_OBJECT

public:
    /// The names the identity check compares with.
    using Identity = UserDialogs::SignerNames;
    /// Reads the tokens; the editor passes Pkcs11Tokens::list, a test its own.
    using TokenSource = std::function<QList<TokenInfo>()>;

    TokenKeyDialog(Identity identity, TokenSource source, QWidget *parent = nullptr);

    /// The URI of the chosen certificate's key; empty when none is chosen.
    QString keyUri() const;

    /// Reads the tokens again and shows what they hold.
    void refresh();

private:
    void updateButtons();

    Identity m_identity;
    TokenSource m_source;
    QTreeWidget *m_list;
    QLabel *m_note;
    QPushButton *m_ok;
};
