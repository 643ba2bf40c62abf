#pragma once

#include "testpki.h"

#include <QString>

#include <memory>
#include <stdexcept>

/// The PKI of the vantrel-cli tests: a code-signing leaf ("leaf.pfx") whose
/// organisation is the given company, its PFX file under a password with a
/// non-ASCII letter, and a revocation list of the CA that revokes it.
class CliPki
{
public:
    static inline const QString Password = QStringLiteral("p\u00E4ss w0rd");

    /// False (with OpenSSL's reason in error()) when it could not be made.
    bool make(const QString &company)
    {
        try {
            m_pki = std::make_unique<TestPki>(
                std::vector<TestPki::Leaf>{{"leaf", company.toStdString(), "codeSigning", true, true}},
                Password.toStdString());
        } catch (const std::runtime_error &failed) {
            m_error = QString::fromLocal8Bit(failed.what());
            return false;
        }
        return true;
    }

    QString caFile() const { return path(QStringLiteral("ca.pem")); }
    QString pfxFile() const { return path(QStringLiteral("leaf.pfx")); }
    QString crlFile() const { return path(QStringLiteral("crl.pem")); }
    const QString &error() const { return m_error; }

    QString path(const QString &name) const { return QString::fromStdString(m_pki->path(name.toStdString())); }

private:
    std::unique_ptr<TestPki> m_pki;
    QString m_error;
};
