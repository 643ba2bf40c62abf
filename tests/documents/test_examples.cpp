// SPDX-License-Identifier: GPL-3.0-or-later
// The example files shipped in data/examples/ must look exactly as the
// editor itself writes them, so that opening and saving one changes nothing.
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "refill.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kExamples = QStringLiteral(VANTREL_SOURCE_DIR "/data/examples/");

std::string readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

TEST(ShippedExamples, SaveBackToTheSameBytes)
{
    QTemporaryDir dir;
    auto company = TXMLFile::CreateFromFile<TXMLCompany>(kExamples + "larkspur-labs.cml");
    refilled(*company)->SaveToFile(dir.filePath("c.cml"));
    EXPECT_EQ(readFile(dir.filePath("c.cml")), readFile(kExamples + "larkspur-labs.cml"));

    auto program = TXMLFile::CreateFromFile<TXMLProgram>(kExamples + "orbit-notes.pml");
    refilled(*program)->SaveToFile(dir.filePath("p.pml"));
    EXPECT_EQ(readFile(dir.filePath("p.pml")), readFile(kExamples + "orbit-notes.pml"));

    // The derived fields agree with the rules the window applies.
    const auto [k, mb] = TXMLProgram::DerivedFileSizes(program->GetFieldValue(26));
    EXPECT_EQ(program->GetFieldValue(27), k);
    EXPECT_EQ(program->GetFieldValue(28), mb);
}
