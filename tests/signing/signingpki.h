#pragma once

#include "runtool.h"
#include "testpki.h"

#include <QByteArray>
#include <QString>

#include <memory>

/// The PKI of the signing tests: a CA ("ca.pem") and two code-signing
/// leaves with their PFX files under Password: "company.pfx" names the
/// fixture's company (Quillon Tools), "stranger.pfx" another organisation
/// with non-ASCII letters (Brücke Software).
class SigningPki
{
public:
    static inline const QString Password = QStringLiteral("s3cr\u00E9t pw");
    static inline const QString StrangerName = QStringLiteral("Br\u00FCcke Software");

    /// False when OpenSSL failed; the test has been failed with its reason.
    bool make();

    QString path(const QString &name) const { return QString::fromStdString(m_pki->path(name.toStdString())); }
    QString caFile() const { return path(QStringLiteral("ca.pem")); }
    QString companyPfx() const { return path(QStringLiteral("company.pfx")); }
    QString strangerPfx() const { return path(QStringLiteral("stranger.pfx")); }

private:
    std::unique_ptr<TestPki> m_pki;
};

/// The small KEP file the signing tests sign.
QByteArray smallKep();

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
