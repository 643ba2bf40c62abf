// How long a refusal of hostile input takes and how much memory the process
// holds at its peak: a document nested too deep, a million elements, a huge
// attribute, an entity bomb, a file of 300 MB, and backtracking patterns.
// Each must end within seconds; the counter "peak_MB" is the process's
// highest resident size so far (run one benchmark at a time with
// --benchmark_filter to read it per case).
#include "core/dmmain.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "kep/xmlkepfile.h"
#include "validation/kepfieldvalidator.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

struct QuietDialogs : UserDialogs
{
    void information(const QString &) override {}
    void warning(const QString &) override {}
    void error(const QString &) override {}
    Answer askYesNoCancel(const QString &) override { return Answer::Cancel; }
    Answer askYesNo(const QString &) override { return Answer::No; }
    Answer askOkIgnore(const QString &) override { return Answer::Ok; }
    Answer askOkCancel(const QString &) override { return Answer::Cancel; }
    std::optional<QString> openFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> askPassword(const QString &, const QString &) override { return std::nullopt; }
};

struct BenchContext
{
    BenchContext()
    {
        context = std::make_unique<TdmMain>(home.filePath(QStringLiteral("vantrel.ini")), home.path());
        setUserDialogs(&dialogs);
    }
    QTemporaryDir home;
    std::unique_ptr<TdmMain> context;
    QuietDialogs dialogs;
};

BenchContext &context()
{
    static BenchContext instance;
    return instance;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

QString hostileFile(int kind)
{
    const QString path = context().home.filePath(QStringLiteral("hostile-%1.xml").arg(kind));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    switch (kind) {
    case 0:
        file.write("<XML_DIZ_INFO>" + repeated("<a>", 1000000) + repeated("</a>", 1000000) + "</XML_DIZ_INFO>");
        break;
    case 1:
        file.write("<XML_DIZ_INFO>" + repeated("<a/>", 1000000) + "</XML_DIZ_INFO>");
        break;
    case 2:
        file.write("<XML_DIZ_INFO><a b=\"" + QByteArray(15 * 1024 * 1024, 'x') + "\"/></XML_DIZ_INFO>");
        break;
    case 3: {
        QByteArray dtd = "<!DOCTYPE XML_DIZ_INFO [<!ENTITY e0 \"laugh\">";
        for (int i = 1; i <= 12; ++i)
            dtd += "<!ENTITY e" + QByteArray::number(i) + " \"" + repeated("&e" + QByteArray::number(i - 1) + ";", 10) + "\">";
        file.write("<?xml version=\"1.0\"?>" + dtd + "]><XML_DIZ_INFO><a>&e12;</a></XML_DIZ_INFO>");
        break;
    }
    default:
        file.write("<XML_DIZ_INFO>");
        file.resize(300 * 1024 * 1024);
        break;
    }
    return path;
}

void BM_RefuseDocument(benchmark::State &state)
{
    const QString path = hostileFile(int(state.range(0)));
    for (auto _ : state) {
        try {
            TXMLFile::CreateFromFile<TXMLKEPFile>(path);
            state.SkipWithError("loaded");
        } catch (const VantrelError &) {
        }
    }
    state.counters["peak_MB"] = peakMegabytes();
}
// 0 nested a million deep, 1 a million elements, 2 a 15 MB attribute,
// 3 an entity bomb, 4 a file of 300 MB.
BENCHMARK(BM_RefuseDocument)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_CatastrophicPattern(benchmark::State &state)
{
    const QString spec = context().home.filePath(QStringLiteral("kep_spec.xml"));
    QFile file(spec);
    file.open(QIODevice::WriteOnly);
    file.write("<Spec><Fields><F><Name>Keywords</Name><RegEx>^(\\w+\\s?)*$</RegEx><RegExDocumentation>x"
               "</RegExDocumentation></F></Fields></Spec>");
    file.close();
    TKEPFieldValidator validator(spec);
    const QString value = QString(2000, QLatin1Char('x')) + QLatin1Char('!');
    QString documentation;
    for (auto _ : state)
        benchmark::DoNotOptimize(validator.ValidateField(QStringLiteral("Program_Info"), QStringLiteral("Keywords"), value, documentation));
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_CatastrophicPattern)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
