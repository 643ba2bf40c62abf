/*
 * Asks for the PIN of a named token and whether to remember it, in a dialog sized by its layout.
 * QueryPin() runs the dialog and reads the answer from its widgets before it goes out of scope,
 * and then only after OK.
 */
#include "app/dialogs/pindialog.h"

#include "core/messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PinDialog::PinDialog(const QString &token, QWidget *parent)
    : QDialog(parent)
    , m_pin(new QLineEdit(this))
    , m_remember(new QCheckBox(Msg::SignPinRemember, this))
{
    setWindowTitle(Msg::SignPinCaption);
    setModal(true);
    auto *prompt = new QLabel(Msg::SignPinPrompt.arg(token), this);
    // The token's name becomes part of the prompt; as plain text, markup in it is shown and not
    // interpreted.
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    prompt->setBuddy(m_pin);
    m_pin->setObjectName(QStringLiteral("editPin"));
    m_pin->setEchoMode(QLineEdit::Password);
    // Character code 42 is "*", the mask used in place of the style's own.
    m_pin->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    m_pin->setMaxLength(255);
    // Wide enough that a token's name and the prompt fit on one line.
    m_pin->setMinimumWidth(m_pin->fontMetrics().averageCharWidth() * 48);
    auto *pad = new QLabel(Msg::SignPinWithPad, this);
    pad->setWordWrap(true);
    // Disabled just to grey the note out; it takes no input.
    pad->setEnabled(false);
    m_remember->setObjectName(QStringLiteral("chkRememberPin"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_pin);
    layout->addWidget(pad);
    layout->addWidget(m_remember);
    layout->addWidget(buttons);
    // Ties the window to the layout's size hint, so the user cannot resize it and the field's
    // minimum width has its effect.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pin->setFocus();
}

UserDialogs::PinAnswer PinDialog::answer() const
{
    return {m_pin->text(), m_remember->isChecked()};
}

std::optional<UserDialogs::PinAnswer> QueryPin(const QString &token, QWidget *parent)
{
    PinDialog dialog(token, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK with an empty field still gives an answer, with an empty PIN, which callers can tell from
    // Cancel.
    return dialog.answer();
}
