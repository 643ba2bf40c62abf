// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// A test PKI made with the openssl command: a CA ("ca.pem") and two
/// code-signing leaves with their PFX files under Password: "company.pfx"
/// names the fixture's company (Quillon Tools), "stranger.pfx" another
/// organisation with non-ASCII letters (Brücke Software).
class SigningPki
{
public:
    static inline const QString Password = QStringLiteral("s3cr\u00E9t pw");
    static inline const QString StrangerName = QStringLiteral("Br\u00FCcke Software");

    /// False when openssl failed; the test has been failed with its output.
    bool make();

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString caFile() const { return path(QStringLiteral("ca.pem")); }
    QString companyPfx() const { return path(QStringLiteral("company.pfx")); }
    QString strangerPfx() const { return path(QStringLiteral("stranger.pfx")); }

private:
    bool openssl(const QStringList &arguments);
    bool leaf(const QString &name, const QString &organisation, int serial);

    QTemporaryDir m_dir;
};

/// The small KEP file the signing tests sign.
QByteArray smallKep();

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

/// Runs a program in folder: its exit status (-1 when it did not end
/// normally), the merged output in output.
int runTool(const QString &program, const QStringList &arguments, const QString &folder,
            QByteArray *output = nullptr);
