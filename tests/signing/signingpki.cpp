// SPDX-License-Identifier: GPL-3.0-or-later
#include "signingpki.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray smallKep()
{
    return readFile(QStringLiteral(VANTREL_SOURCE_DIR "/tests/signing/data/small_kep.xml"));
}

int runTool(const QString &program, const QStringList &arguments, const QString &folder, QByteArray *output)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    if (output)
        *output = process.readAll();
    return finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool SigningPki::make()
{
    return m_dir.isValid()
        && openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "30",
                    "-keyout", "ca.key", "-out", "ca.pem", "-utf8",
                    "-subj", "/O=Vantrel Test CA/CN=Vantrel Test Root",
                    "-addext", "basicConstraints=critical,CA:TRUE",
                    "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
        && leaf(QStringLiteral("company"), QStringLiteral("Quillon Tools"), 2)
        && leaf(QStringLiteral("stranger"), StrangerName, 3);
}

bool SigningPki::openssl(const QStringList &arguments)
{
    QByteArray output;
    const int status = runTool(QStringLiteral("openssl"), arguments, m_dir.path(), &output);
    if (status != 0)
        ADD_FAILURE() << "openssl " << arguments.join(u' ').toStdString() << ":\n" << output.constData();
    return status == 0;
}

bool SigningPki::leaf(const QString &name, const QString &organisation, int serial)
{
    writeFile(path(name + ".ext"), "basicConstraints=CA:FALSE\n"
                                   "keyUsage=critical,digitalSignature\n"
                                   "extendedKeyUsage=codeSigning\n");
    return openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
                    "-utf8", "-subj", "/O=" + organisation + "/CN=" + organisation + " Code Signing"})
        && openssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                    "-set_serial", QString::number(serial), "-days", "30", "-sha256",
                    "-extfile", name + ".ext", "-out", name + ".pem"})
        && openssl({"pkcs12", "-export", "-inkey", name + ".key", "-in", name + ".pem",
                    "-certfile", "ca.pem", "-out", name + ".pfx", "-passout", "pass:" + Password});
}
