/*
 * Lists the certificates that a token source returns, one row each, and gives back the key URI of
 * the selected row. The constructor ends with a first refresh, so the list is filled before the
 * window shows. Both refresh and a change of selection lead to updateButtons, which enables OK by
 * the same keyUri that the caller reads.
 */
#include "app/dialogs/tokenkeydialog.h"

#include "app/busycursor.h"
#include "core/messages.h"
#include "signing/pkcs11tokens.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels and the strings each row is built from.
enum Column { OrganizationColumn, IssuerColumn, ValidUntilColumn, TokenColumn };
constexpr int UriRole = Qt::UserRole;

} // namespace

TokenKeyDialog::TokenKeyDialog(Identity identity, TokenSource source, QWidget *parent)
    : QDialog(parent)
    , m_identity(std::move(identity))
    , m_source(std::move(source))
    , m_list(new QTreeWidget(this))
    , m_note(new QLabel(this))
{
    setWindowTitle(Msg::TokenChooserTitle);
    auto *prompt = new QLabel(Msg::TokenChooserPrompt, this);
    m_list->setObjectName(QStringLiteral("lstTokenCertificates"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({Msg::TokenChooserOrganization, Msg::TokenChooserIssuer, Msg::TokenChooserValidUntil,
                             Msg::TokenChooserToken});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_note->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ResetRole raises neither accepted nor rejected, so the window stays open while the tokens
    // are read again.
    QPushButton *refreshButton = buttons->addButton(Msg::TokenChooserRefresh, QDialogButtonBox::ResetRole);
    refreshButton->setObjectName(QStringLiteral("btnRefreshTokens"));
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(refreshButton, &QPushButton::clicked, this, &TokenKeyDialog::refresh);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TokenKeyDialog::updateButtons);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_list);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    resize(640, 300);
    // Must come after m_ok is set, because refresh ends in updateButtons, which uses that pointer.
    refresh();
}

QString TokenKeyDialog::keyUri() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    // The current item may be deselected; it then counts as no choice.
    return item && item->isSelected() ? item->data(OrganizationColumn, UriRole).toString() : QString();
}

void TokenKeyDialog::refresh()
{
    QList<TokenInfo> tokens;
    {
        const BusyCursor busy;
        tokens = m_source();
    }
    // The old rows go together with their selection, so an earlier choice is not kept; the first
    // match, if there is one, is selected instead.
    m_list->clear();
    const QIcon matches = style()->standardIcon(QStyle::SP_DialogApplyButton);
    QTreeWidgetItem *firstMatch = nullptr;
    for (const TokenInfo &token : tokens) {
        for (const TokenCertificate &cert : token.certificates) {
            auto *item = new QTreeWidgetItem(m_list, {cert.organization, cert.issuer,
                                                      cert.validUntil.date().toString(Qt::ISODate), token.label});
            item->setData(OrganizationColumn, UriRole, cert.keyUri);
            item->setToolTip(TokenColumn, cert.keyUri);
            if (Pkcs11Tokens::organizationMatches(cert.organization, m_identity.company, m_identity.firstName,
                                                  m_identity.lastName)) {
                item->setIcon(OrganizationColumn, matches);
                item->setToolTip(OrganizationColumn, Msg::TokenChooserMatchHint);
                if (!firstMatch)
                    firstMatch = item;
            }
        }
    }
    // Counts rows, not tokens: two tokens without certificates also give the TokenChooserNone
    // text.
    m_note->setText(m_list->topLevelItemCount() == 0 ? Msg::TokenChooserNone : Msg::TokenChooserMatches);
    if (firstMatch)
        m_list->setCurrentItem(firstMatch);
    // Called directly because an empty first read changes no selection, and OK would stay enabled.
    updateButtons();
}

void TokenKeyDialog::updateButtons()
{
    // A selected certificate with an empty URI also leaves OK disabled.
    m_ok->setEnabled(!keyUri().isEmpty());
}
