// One KEP file from the shipped example documents, the way Verify Entries
// and Generate KEP File run it: load the field patterns, validate both
// documents, compose, write the file, fill and write the HTML page.
#include "core/dmmain.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"
#include "kep/htmlpage.h"
#include "kep/xmlkepfile.h"
#include "validation/kepfieldvalidator.h"
#include "validation/validateerrlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the making of one KEP file from two example documents, in three parts: checking them,
// composing and saving the result, and the whole run including the HTML page. Each benchmark loads
// its own pair of documents before its timed loop, then makes validator, error list and KEP
// document anew in each iteration. The main function sets up a temporary home and the program
// context before it runs them.
const QString kData = QStringLiteral(VANTREL_SOURCE_DIR "/data/");

struct Examples
{
    // Members load when an Examples is constructed, so a benchmark that makes one ahead of its
    // loop keeps reading these files out of the figure.
    std::unique_ptr<TXMLCompany> company = TXMLFile::CreateFromFile<TXMLCompany>(kData + "examples/larkspur-labs.cml");
    std::unique_ptr<TXMLProgram> program = TXMLFile::CreateFromFile<TXMLProgram>(kData + "examples/orbit-notes.pml");
};

void BM_Validate(benchmark::State &state)
{
    Examples examples;
    for (auto _ : state) {
        // Constructed inside the loop so that reading the pattern file counts in every iteration.
        TKEPFieldValidator validator(kData + TKEPFieldValidator::SpecFileName);
        TValidateErrList errors;
        examples.company->Validate(validator, errors);
        examples.program->Validate(validator, errors);
        // One list collects the errors of both documents, so a single count covers the pair.
        if (errors.Count() != 0)
            state.SkipWithError("the examples do not pass the shipped patterns");
        benchmark::DoNotOptimize(errors.Count());
    }
}
BENCHMARK(BM_Validate)->Unit(benchmark::kMicrosecond);

void BM_ComposeAndWrite(benchmark::State &state)
{
    Examples examples;
    QTemporaryDir folder;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("orbit-notes.xml"));
    for (auto _ : state) {
        // A new document per iteration, so Compose never starts from the previous result; its
        // creation and destruction are timed too.
        auto kep = TXMLFile::Create<TXMLKEPFile>();
        kep->Compose(*examples.company, *examples.program);
        kep->SaveToFile(target, QStringLiteral("UTF-8"), false);
    }
}
BENCHMARK(BM_ComposeAndWrite)->Unit(benchmark::kMicrosecond);

void BM_VerifyComposeWriteWithPage(benchmark::State &state)
{
    Examples examples;
    QTemporaryDir folder;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("orbit-notes.xml"));
    const QString page = QDir(folder.path()).filePath(QStringLiteral("orbit-notes.htm"));
    for (auto _ : state) {
        TKEPFieldValidator validator(kData + TKEPFieldValidator::SpecFileName);
        TValidateErrList errors;
        examples.company->Validate(validator, errors);
        examples.program->Validate(validator, errors);
        auto kep = TXMLFile::Create<TXMLKEPFile>();
        kep->Compose(*examples.company, *examples.program);
        kep->SaveToFile(target, QStringLiteral("UTF-8"), false);
        // The page is filled from the composed document in memory, not from the file just saved.
        QStringList lines;
        kep->LoadAndFillTemplate(lines, kData);
        HtmlPage::WriteHtmlPage(page, lines);
    }
}
BENCHMARK(BM_VerifyComposeWriteWithPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The context creates its folders: keep them out of the real home.
    QTemporaryDir home;
    // HOME alone would not be enough, since an XDG variable already set in the environment takes
    // precedence over the default under HOME.
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    TdmMain context(QDir(home.path()).filePath(QStringLiteral("vantrel.ini")), home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
