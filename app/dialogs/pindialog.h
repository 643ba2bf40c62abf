#pragma once

#include "core/userdialogs.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;

/// The PIN prompt of signing with a key on a token: it names the token,
/// masks the PIN and offers to remember it in the keyring (off by default).
class PinDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PinDialog(const QString &token, QWidget *parent = nullptr);

    UserDialogs::PinAnswer answer() const;

private:
    QLineEdit *m_pin;
    QCheckBox *m_remember;
};

/// Shows the dialog; the answer on OK, nothing on Cancel.
std::optional<UserDialogs::PinAnswer> QueryPin(const QString &token, QWidget *parent = nullptr);
