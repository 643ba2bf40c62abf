// Load and save of a program document filled to its limits: every field at
// its input limit and the six description texts in one or in thirty
// languages, written and read by the editor's own serializer and loader.
#include "core/dmmain.h"
#include "documents/xmlprogram.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// The application context the document template needs, with its folders
/// and settings file in a temporary folder.
struct BenchContext
{
    BenchContext()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", home.filePath(QStringLiteral("Documents")).toUtf8());
        context = std::make_unique<TdmMain>(home.filePath(QStringLiteral("vantrel.ini")), home.path());
    }
    QTemporaryDir home;
    std::unique_ptr<TdmMain> context;
};

QString textOf(int length)
{
    static const QString unit = QStringLiteral("Caf\u00E9 & <b>Ol\u00E9</b> \u20AC 1 > 0; ");
    QString text;
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    return text;
}

std::unique_ptr<TXMLProgram> filledProgram(int languages)
{
    auto program = TXMLFile::Create<TXMLProgram>();
    for (const FieldDef &field : TXMLProgram::Fields())
        program->SetFieldValue(field.index, textOf(field.maxLength > 0 ? field.maxLength : 100));
    for (int l = 0; l < languages; ++l) {
        const QString language = l == 0 ? QStringLiteral("English") : QStringLiteral("Language%1").arg(l);
        for (const QString &name : TXMLProgram::DescriptionNames()) {
            QString value = textOf(TXMLProgram::DescriptionMaxLength(name));
            // The longer texts hold line breaks as typed in a memo.
            if (TXMLProgram::DescriptionMaxLength(name) >= 250)
                value.replace(QStringLiteral("; "), QStringLiteral(";\r\n"));
            program->SetNodeText(QStringLiteral("Program_Descriptions/%1/%2").arg(language, name), value);
        }
    }
    return program;
}

void BM_SaveFullProgram(benchmark::State &state)
{
    BenchContext bench;
    const QString file = bench.home.filePath(QStringLiteral("full.pml"));
    const auto program = filledProgram(int(state.range(0)));
    for (auto _ : state)
        program->SaveToFile(file);
    state.counters["bytes"] = double(QFileInfo(file).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}

void BM_LoadFullProgram(benchmark::State &state)
{
    BenchContext bench;
    const QString file = bench.home.filePath(QStringLiteral("full.pml"));
    filledProgram(int(state.range(0)))->SaveToFile(file);
    for (auto _ : state) {
        auto program = TXMLFile::CreateFromFile<TXMLProgram>(file);
        benchmark::DoNotOptimize(program->XMLDocument().raw());
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}

} // namespace

// One language is an ordinary program file; thirty, every language offered.
BENCHMARK(BM_SaveFullProgram)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFullProgram)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
