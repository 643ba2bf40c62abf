// The work of one typing pause on the shipped example, offscreen:
// - LiveChecksAll: every field's pattern and the consistency rules, with
//   the results of unchanged values kept (as after a keystroke in one field);
// - LiveChecksAllFresh: the same with every value matched again;
// - PreviewCompose: the KEP document composed as Generate writes it, its
//   bytes and the filled page, without the views;
// - PreviewRefill/0 and /1: a keystroke, then all of that shown in the
//   dock with the page or the KEP file in front.
#include "app/mainwindow/livechecks.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/docks/previewdock.h"
#include "app/startup.h"
#include "app/mainwindow/tfrmmain.h"
#include "commands/documentcommands.h"
#include "commands/kepcomposer.h"
#include "core/dmmain.h"
#include "kep/htmlpage.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

#include "tests/support/quietdialogs.h"
#include "tests/support/throwawayhome.h"

namespace {

TfrmMain *window = nullptr;

void LiveChecksAll(benchmark::State &state)
{
    for (auto _ : state)
        window->liveChecks().runAll();
    state.counters["marked"] = double(window->liveChecks().marks().size());
}
BENCHMARK(LiveChecksAll)->Unit(benchmark::kMicrosecond);

void LiveChecksAllFresh(benchmark::State &state)
{
    for (auto _ : state) {
        window->liveChecks().forgetCheckedValues();
        window->liveChecks().runAll();
    }
}
BENCHMARK(LiveChecksAllFresh)->Unit(benchmark::kMicrosecond);

void PreviewCompose(benchmark::State &state)
{
    const QStringList page = HtmlPage::LoadTextLines(QDir(dmMain->ExeFolder()).filePath(HtmlPage::TemplateFileName));
    for (auto _ : state) {
        const ComposedKep composed = ComposeForGeneration(*window);
        benchmark::DoNotOptimize(composed.bytes());
        QStringList lines = page;
        HtmlPage::FillTemplateLines(*composed.kep, lines);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(PreviewCompose)->Unit(benchmark::kMicrosecond);

/// A keystroke in a field, then the refill, with the page (0) or the KEP
/// file (1) in front.
void PreviewRefill(benchmark::State &state)
{
    PreviewDock &preview = window->preview();
    preview.tabs()->setCurrentIndex(int(state.range(0)));
    QLineEdit *field = window->pages().Program_Version();
    const QString version = field->text();
    int keystroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field->setText(version + QString::number(++keystroke % 10));
        preview.noteChange();
        state.ResumeTiming();
        preview.refill();
    }
    field->setText(version);
    state.counters["bytes"] = double(preview.kepBytes().size());
}
BENCHMARK(PreviewRefill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// The page's HTML parsed into a document of its own, laid out at no width:
/// the share of the HTML engine in PreviewRefill/0.
void PageParseOnly(benchmark::State &state)
{
    const QString html = window->preview().pageHtml();
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(html);
        benchmark::DoNotOptimize(document.blockCount());
    }
}
BENCHMARK(PageParseOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    const ThrowAwayHome home;
    QApplication app(argc, argv);
    TdmMain context(home.filePath(QStringLiteral("vantrel.ini")), QStringLiteral(VANTREL_BIN_DIR "/"));
    QuietDialogs dialogs;
    setUserDialogs(&dialogs);
    auto main = std::make_unique<TfrmMain>();
    window = main.get();
    Startup::installSubsystemCommands(*window);
    window->resize(1500, 820);
    window->show();
    window->documents().OpenCompany(QStringLiteral(VANTREL_BIN_DIR "/examples/larkspur-labs.cml"));
    window->documents().OpenProgram(QStringLiteral(VANTREL_BIN_DIR "/examples/orbit-notes.pml"));
    window->preview().show();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
