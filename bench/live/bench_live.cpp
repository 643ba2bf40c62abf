// SPDX-License-Identifier: GPL-3.0-or-later
// The work of one typing pause, offscreen, on the shipped example and on the
// scale documents (bench/scale: L description languages besides English and
// P extension pages of twenty controls, at three sizes):
// - LiveChecksAll: the checks of one typing pause after a keystroke in one
//   field (in turn a company field, a program field and a description of
//   the last language), the results of values seen before kept;
// - LiveChecksAllFresh: the same with every value matched again;
// - LiveChecksFull: every field read and checked again, as after opening a
//   file, the results of values seen before kept;
// - PreviewCompose: the KEP document composed as Generate writes it, its
//   bytes and the filled page, without the views;
// - PreviewRefill/page and /kep: a keystroke in the version, then all of
//   that shown in the dock with the page or the KEP file in front (the
//   page changes the version's text in place);
// - PreviewRefill/pageAnew: the same with a keystroke in the download
//   address, which stands in a link and so has the page parsed anew;
// - PageParseOnly: the page's HTML parsed into a document of its own, what
//   a refill that parses the page anew spends in the HTML engine.
// Each set of documents gets a window of its own. At the end a table gives
// each row that has a target with its figure and the target: the checks
// within 0.5 ms and the refill with the page in front within 4 ms on every
// set, and on the scale sets within twice the example's figure.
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
#include <QFile>
#include <QLineEdit>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/quietdialogs.h"
#include "tests/support/throwawayhome.h"

namespace {

TfrmMain *window = nullptr;

/// The fields a keystroke goes to, in turn, with their texts: one of the
/// company's, one of the program's and a description of the last language.
struct TypedField
{
    QLineEdit *field;
    QString text;
};

std::vector<TypedField> typedFields()
{
    const MainWindowPages &pages = window->pages();
    std::vector<TypedField> fields;
    QLineEdit *keywords = nullptr;
    for (auto *edit : pages.tsDescriptions()->findChildren<QLineEdit *>())
        if (edit->objectName().endsWith(QLatin1String("Keywords")))
            keywords = edit; // the tabs are made in order: the last language's
    for (QLineEdit *field : {pages.Company_Name(), pages.Program_Version(), keywords})
        if (field)
            fields.push_back({field, field->text()});
    return fields;
}

/// The checks of one pause; a function of its own so that an instruction
/// count can be limited to it (valgrind --toggle-collect=*checkThePause*).
[[gnu::noinline]] void checkThePause(LiveChecks &checks, bool fresh)
{
    if (fresh)
        checks.forgetCheckedValues();
    checks.run();
}

/// A keystroke, then the checks of the pause.
void typeAndCheck(benchmark::State &state, bool fresh)
{
    const std::vector<TypedField> fields = typedFields();
    LiveChecks &checks = window->liveChecks();
    checks.runAll();
    int keystroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const TypedField &typed = fields[std::size_t(keystroke) % fields.size()];
        typed.field->setText(typed.text + QString::number(++keystroke / 3 % 2));
        state.ResumeTiming();
        checkThePause(checks, fresh);
    }
    for (const TypedField &typed : fields)
        typed.field->setText(typed.text);
    checks.run();
    state.counters["marked"] = double(checks.marks().size());
}

void LiveChecksAll(benchmark::State &state)
{
    typeAndCheck(state, false);
}

void LiveChecksAllFresh(benchmark::State &state)
{
    typeAndCheck(state, true);
}

void LiveChecksFull(benchmark::State &state)
{
    for (auto _ : state)
        window->liveChecks().runAll();
    state.counters["marked"] = double(window->liveChecks().marks().size());
}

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

/// A keystroke in a field, then the refill, with the page (0) or the KEP
/// file (1) in front.
void refillAfterKeystrokes(benchmark::State &state, int tab, QLineEdit *field)
{
    PreviewDock &preview = window->preview();
    preview.tabs()->setCurrentIndex(tab);
    const QString before = field->text();
    int keystroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field->setText(before + QString::number(++keystroke % 10));
        preview.noteChange();
        state.ResumeTiming();
        preview.refill();
    }
    field->setText(before);
    state.counters["bytes"] = double(preview.kepBytes().size());
}

void PreviewRefill(benchmark::State &state, int tab)
{
    refillAfterKeystrokes(state, tab, window->pages().Program_Version());
}

void PreviewRefillAnew(benchmark::State &state)
{
    refillAfterKeystrokes(state, 0, window->findChild<QLineEdit *>(QStringLiteral("Primary_Download_URL")));
}

void PageParseOnly(benchmark::State &state)
{
    const QString html = window->preview().pageHtml();
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(html);
        benchmark::DoNotOptimize(document.blockCount());
    }
}

/// One set of documents and the settings and extension pages it is opened with.
struct DocumentSet
{
    std::string name;
    QString company;
    QString program;
    QString settings;   // copied to the settings file; empty for none
    QString extensions; // the user's extension pages; empty for none
};

std::vector<DocumentSet> documentSets()
{
    const QString examples = QStringLiteral(VANTREL_BIN_DIR "/examples/");
    std::vector<DocumentSet> sets{{"example", examples + QStringLiteral("larkspur-labs.cml"),
                                   examples + QStringLiteral("orbit-notes.pml"), QString(), QString()}};
    const QDir scale(QStringLiteral(VANTREL_SCALE_DIR));
    QStringList sizes = scale.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // By the number of languages: "6-2" before "18-6".
    std::sort(sizes.begin(), sizes.end(), [](const QString &a, const QString &b) {
        return a.section(u'-', 0, 0).toInt() < b.section(u'-', 0, 0).toInt();
    });
    for (const QString &size : sizes) {
        const QDir folder(scale.filePath(size));
        sets.push_back({"scale " + QString(size).replace(u'-', u'/').toStdString(), folder.filePath(QStringLiteral("company.cml")),
                        folder.filePath(QStringLiteral("program.pml")), folder.filePath(QStringLiteral("vantrel.ini")),
                        folder.filePath(QStringLiteral("extensions"))});
    }
    return sets;
}

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

/// The window of one set: the context on the set's settings, the user's
/// extension pages in place, the documents opened and the preview shown.
class SetWindow
{
public:
    SetWindow(const ThrowAwayHome &home, const DocumentSet &set)
    {
        const QString settingsFile = home.filePath(QStringLiteral("vantrel.ini"));
        QFile::remove(settingsFile);
        if (!set.settings.isEmpty())
            QFile::copy(set.settings, settingsFile);
        QDir pages(home.filePath(QStringLiteral(".local/share/Vantrel/extensions")));
        pages.removeRecursively();
        if (!set.extensions.isEmpty())
            copyFolder(set.extensions, pages.path());

        m_context = std::make_unique<TdmMain>(settingsFile, QStringLiteral(VANTREL_BIN_DIR "/"));
        m_window = std::make_unique<TfrmMain>();
        Startup::installSubsystemCommands(*m_window);
        m_window->resize(1500, 820);
        m_window->show();
        m_window->documents().OpenCompany(set.company);
        m_window->documents().OpenProgram(set.program);
        m_window->preview().show();
        window = m_window.get();
    }
    ~SetWindow()
    {
        window = nullptr;
        m_window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_context.reset();
    }
    SetWindow(const SetWindow &) = delete;
    SetWindow &operator=(const SetWindow &) = delete;

private:
    std::unique_ptr<TdmMain> m_context;
    std::unique_ptr<TfrmMain> m_window;
};

/// The console report, keeping each benchmark's real time per iteration in
/// milliseconds for the table of targets.
class TargetReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_ms[run.benchmark_name()] = run.GetAdjustedRealTime() / milliseconds(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> ms(const std::string &name) const
    {
        const auto found = m_ms.find(name);
        return found == m_ms.end() ? std::nullopt : std::optional<double>(found->second);
    }

private:
    static double milliseconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kMillisecond:
            return 1.0;
        case benchmark::kSecond:
            return 1e-3;
        }
        return 1.0;
    }

    std::map<std::string, double> m_ms;
};

void registerFor(const std::string &set)
{
    const auto name = [&set](const char *row) { return std::string(row) + "/" + set; };
    benchmark::RegisterBenchmark(name("LiveChecksAll").c_str(), LiveChecksAll)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name("LiveChecksAllFresh").c_str(), LiveChecksAllFresh)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name("LiveChecksFull").c_str(), LiveChecksFull)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name("PreviewCompose").c_str(), PreviewCompose)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name("PreviewRefill/page").c_str(), PreviewRefill, 0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name("PreviewRefill/kep").c_str(), PreviewRefill, 1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name("PreviewRefill/pageAnew").c_str(), PreviewRefillAnew)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name("PageParseOnly").c_str(), PageParseOnly)->Unit(benchmark::kMicrosecond);
}

struct Target
{
    const char *row;
    double ms; // the figure's own target on every set
};
constexpr Target targets[] = {{"LiveChecksAll", 0.5}, {"LiveChecksAllFresh", 0.5}, {"PreviewRefill/page", 4.0}};

void printTargets(const TargetReporter &reporter, const std::vector<DocumentSet> &sets)
{
    std::printf("\n%-20s %-12s %10s %10s %10s %7s\n", "row", "documents", "ms", "target", "example x2", "within");
    for (const Target &target : targets) {
        const std::optional<double> example = reporter.ms(std::string(target.row) + "/example");
        for (const DocumentSet &set : sets) {
            const std::optional<double> ms = reporter.ms(std::string(target.row) + "/" + set.name);
            if (!ms)
                continue;
            const bool scale = set.name != "example" && example;
            const bool within = *ms <= target.ms && (!scale || *ms <= 2 * *example);
            if (scale)
                std::printf("%-20s %-12s %10.3f %10.3f %10.3f %7s\n", target.row, set.name.c_str(), *ms, target.ms,
                            2 * *example, within ? "yes" : "no");
            else
                std::printf("%-20s %-12s %10.3f %10.3f %10s %7s\n", target.row, set.name.c_str(), *ms, target.ms, "",
                            within ? "yes" : "no");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const ThrowAwayHome home;
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    setUserDialogs(&dialogs);

    benchmark::Initialize(&argc, argv);
    TargetReporter reporter;
    const std::vector<DocumentSet> sets = documentSets();
    for (const DocumentSet &set : sets) {
        const SetWindow setWindow(home, set);
        registerFor(set.name);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::ClearRegisteredBenchmarks();
    }
    printTargets(reporter, sets);
    benchmark::Shutdown();
    return 0;
}
