// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole-file reads and writes for tests that compare bytes.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

/// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Writes bytes as the whole file; fails the test when it cannot.
inline void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(fileName);
    ASSERT_EQ(file.write(bytes), bytes.size()) << qPrintable(fileName);
}
