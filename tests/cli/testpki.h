// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// A test PKI made with the openssl command: a CA, a code-signing leaf
/// whose organisation is the given company, its PFX file under Password and
/// a revocation list of the CA that revokes the leaf.
class TestPki
{
public:
    static inline const QString Password = QStringLiteral("p\u00E4ss w0rd");

    /// False (with the tool's output in error()) when openssl failed.
    bool make(const QString &company);

    QString caFile() const { return path(QStringLiteral("ca.pem")); }
    QString pfxFile() const { return path(QStringLiteral("leaf.pfx")); }
    QString crlFile() const { return path(QStringLiteral("crl.pem")); }
    const QString &error() const { return m_error; }

    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    bool openssl(const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_error;
};

/// Runs a program in folder; its exit status (-1 when it did not end
/// normally), with the merged output in output.
int runTool(const QString &program, const QStringList &arguments, const QString &folder,
            QByteArray *output = nullptr);
