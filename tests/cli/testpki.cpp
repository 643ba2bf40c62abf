// SPDX-License-Identifier: GPL-3.0-or-later
#include "testpki.h"

#include "clirunner.h"

#include <QProcess>

// Makes the certificates, keys and revocation list for the signing tests by running openssl step
// by step in a temporary folder. make() writes the small input files first, then chains the
// commands, each run through openssl() and runTool(). The first command that fails ends the chain
// and leaves its output in m_error. Because every command runs in that folder, plain relative file
// names are enough.
int runTool(const QString &program, const QStringList &arguments, const QString &folder, QByteArray *output)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Also false when the program could not be started. After a timeout of two minutes the process
    // is killed and waited for again, so that it has ended before the QProcess is destroyed;
    // output stays untouched.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = process.readAll();
    // The exit code means nothing after a crash, hence -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool TestPki::openssl(const QStringList &arguments)
{
    QByteArray output;
    if (runTool(QStringLiteral("openssl"), arguments, m_dir.path(), &output) == 0)
        return true;
    // Both values go in with one arg call, so a %1 or %2 inside the arguments is not replaced in
    // turn.
    m_error = QStringLiteral("openssl %1:\n%2").arg(arguments.join(QLatin1Char(' ')), QString::fromUtf8(output));
    return false;
}

bool TestPki::make(const QString &company)
{
    writeFile(path(QStringLiteral("leaf.ext")), "basicConstraints=CA:FALSE\n"
                                                "keyUsage=critical,digitalSignature\n"
                                                "extendedKeyUsage=codeSigning\n");
    writeFile(path(QStringLiteral("ca.cnf")), "[ca]\ndefault_ca=test\n"
                                              "[test]\ndatabase=index.txt\ncrlnumber=crlnumber\n"
                                              "default_md=sha256\ndefault_crl_days=30\n");
    // The ca command needs its database and CRL number file to exist beforehand; an empty database
    // means nothing is issued or revoked yet.
    writeFile(path(QStringLiteral("index.txt")), "");
    writeFile(path(QStringLiteral("crlnumber")), "01\n");
    // The order matters: the leaf is signed with the CA's key, the PFX file packs both
    // certificates, and the revocation must be entered in index.txt before the list is generated
    // from it.
    return openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "30",
                    "-keyout", "ca.key", "-out", "ca.pem", "-subj", "/O=Vantrel CLI Test CA/CN=Test Root",
                    "-addext", "basicConstraints=critical,CA:TRUE",
                    "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
        && openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "leaf.key", "-out", "leaf.csr",
                    "-utf8", "-subj", "/O=" + company + "/CN=" + company + " Code Signing"})
        && openssl({"x509", "-req", "-in", "leaf.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", "2",
                    "-days", "30", "-sha256", "-extfile", "leaf.ext", "-out", "leaf.pem"})
        && openssl({"pkcs12", "-export", "-inkey", "leaf.key", "-in", "leaf.pem", "-certfile", "ca.pem",
                    "-out", "leaf.pfx", "-passout", "pass:" + Password})
        && openssl({"ca", "-config", "ca.cnf", "-keyfile", "ca.key", "-cert", "ca.pem", "-revoke", "leaf.pem"})
        && openssl({"ca", "-config", "ca.cnf", "-keyfile", "ca.key", "-cert", "ca.pem", "-gencrl",
                    "-out", "crl.pem"});
}
