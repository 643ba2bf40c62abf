/*
 * Builds the signing tests' PKI and reads and writes whole files for them. Failed setup and writes
 * are recorded as test failures; a failed read just gives empty bytes.
 */
#include "signingpki.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A short write counts as a failure too.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray smallKep()
{
    return readFile(QStringLiteral(VANTREL_SOURCE_DIR "/tests/signing/data/small_kep.xml"));
}

// Must succeed before any path is asked for: path() dereferences m_pki, which stays null after a
// failure.
bool SigningPki::make()
{
    try {
        m_pki = std::make_unique<TestPki>(std::vector<TestPki::Leaf>{{"company", "Quillon Tools"},
                                                                     {"stranger", StrangerName.toStdString()}},
                                          Password.toStdString());
    } catch (const std::runtime_error &failed) {
        ADD_FAILURE() << failed.what();
        return false;
    }
    return true;
}
