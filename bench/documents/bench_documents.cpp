// Load and save of a document filled to its limits: the fields of a product
// file at full length plus the six description texts in many languages.
#include "documents/xmlfile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/// A product-like document: 47 fields in five groups and one element of six
/// description texts per language.
class FullDocument : public TXMLFile
{
public:
    explicit FullDocument(int languages) : m_languages(languages) {}

    QString GetRootName() const override { return QStringLiteral("BENCH_DOC"); }
    QString GetTemplate() const override
    {
        QStringList lines{QStringLiteral("<BENCH_DOC>")};
        for (int g = 0; g < 5; ++g) {
            lines << QStringLiteral("<Group_%1>").arg(g);
            for (int f = 0; f < 10; ++f)
                lines << QStringLiteral("<Field_%1 />").arg(f);
            lines << QStringLiteral("</Group_%1>").arg(g);
        }
        lines << QStringLiteral("<Descriptions>");
        for (int l = 0; l < m_languages; ++l) {
            lines << QStringLiteral("<Language%1>").arg(l);
            for (const char *name : kDescriptions)
                lines << QStringLiteral("<%1 />").arg(QLatin1String(name));
            lines << QStringLiteral("</Language%1>").arg(l);
        }
        lines << QStringLiteral("</Descriptions>") << QStringLiteral("</BENCH_DOC>");
        return lines.join(QStringLiteral("\r\n"));
    }

    void fill()
    {
        const QString unit = QStringLiteral("Caf\u00E9 & <b>Ol\u00E9</b> \u20AC 1 > 0; ");
        auto text = [&](int length) {
            QString t;
            while (t.size() < length)
                t += unit;
            t.truncate(length);
            return t;
        };
        for (int g = 0; g < 5; ++g)
            for (int f = 0; f < 10; ++f)
                SetNodeText(QStringLiteral("Group_%1/Field_%2").arg(g).arg(f), text(100));
        const int lengths[] = {250, 45, 80, 250, 450, 2000};
        for (int l = 0; l < m_languages; ++l)
            for (int d = 0; d < 6; ++d) {
                QString value = text(lengths[d]);
                if (d >= 3)
                    value.replace(QStringLiteral("; "), QStringLiteral(";\r\n"));
                SetNodeText(QStringLiteral("Descriptions/Language%1/%2").arg(l).arg(QLatin1String(kDescriptions[d])),
                            value);
            }
    }

private:
    static constexpr const char *kDescriptions[] = {"Keywords", "Char_Desc_45", "Char_Desc_80",
                                                    "Char_Desc_250", "Char_Desc_450", "Char_Desc_2000"};
    int m_languages;
};

void BM_SaveFullDocument(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("full.xml"));
    auto doc = TXMLFile::Create<FullDocument>(int(state.range(0)));
    doc->fill();
    for (auto _ : state)
        doc->SaveToFile(file, QStringLiteral("UTF-8"));
    state.counters["bytes"] = double(QFileInfo(file).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}

void BM_LoadFullDocument(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("full.xml"));
    {
        auto doc = TXMLFile::Create<FullDocument>(int(state.range(0)));
        doc->fill();
        doc->SaveToFile(file, QStringLiteral("UTF-8"));
    }
    for (auto _ : state) {
        auto doc = TXMLFile::CreateFromFile<FullDocument>(file, int(state.range(0)));
        benchmark::DoNotOptimize(doc->XMLDocument().raw());
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}

} // namespace

// One language is an ordinary product file; twenty is a large one.
BENCHMARK(BM_SaveFullDocument)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFullDocument)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
