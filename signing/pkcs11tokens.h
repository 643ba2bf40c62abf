#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

/// A certificate on a token that allows code signing, as the key chooser and
/// vantrel-cli tokens show it.
struct TokenCertificate
{
    QString organization; // the subject's organisation
    QString issuer;       // the issuer's common name, else its organisation
    QDateTime validUntil; // UTC
    QString label;
    QString keyUri;       // the private key with the certificate's ID and label
};

/// A present token, with its code-signing certificates.
struct TokenInfo
{
    QString module; // the file of its PKCS#11 module
    QString label;
    QString serial;
    bool needsPin = false;
    bool pinPad = false;     // the reader asks for the PIN itself
    bool pinRefused = false; // a PIN was given and the token refused it
    QList<TokenCertificate> certificates;
};

/// The PKCS#11 tokens of the modules registered with p11-kit (those its
/// proxy reaches, which is where inkseal looks for a key that names no
/// module), read through libp11.
namespace Pkcs11Tokens {

/// True when key names a PKCS#11 URI rather than a PFX file.
bool isUri(const QString &key);

/// The token label a key URI names; empty when it names none.
QString tokenLabel(const QString &uri);

/// True when the URI carries a PIN (pin-value or pin-source).
bool uriHoldsPin(const QString &uri);

/// Every present token. Public objects are read without a PIN; with pin, a
/// token that needs one is logged in to once first (private certificates
/// then show too).
QList<TokenInfo> list(const QString &pin = QString());

/// The identity check of signing, for showing which certificates may sign:
/// the organisation equals the company name or the author's name, first and
/// last in either order.
bool organizationMatches(const QString &organization, const QString &company,
                         const QString &firstName, const QString &lastName);

} // namespace Pkcs11Tokens
