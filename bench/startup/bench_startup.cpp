// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first idle of the event loop with SplashDelay 0 on the
// offscreen platform: the editor against a bare Qt program that shows a main
// window with the same number of pages, both in the same run.
//
// ProcessEditor starts bench_startup_editor (the editor's own start, linked
// as the editor is), ProcessBare starts bench_startup_bare (linked with Qt
// Widgets only); each goes through the whole start (libraries, application
// object, platform, fonts, the window) and exits at the first idle: the
// start a user waits for.
// WindowEditor / WindowBare measure only the window's part inside one
// running application, where nothing else hides its cost.
// The process benchmarks count the children's peak memory (max RSS) too; at
// the end a table gives the editor's time and memory against the bare
// program's with their targets.
#include "app/dialogs/qtuserdialogs.h"
#include "app/startup.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"

#include "bench/startup/barewindow.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char **environ;

namespace {

QByteArray editorPath;
QByteArray barePath;

void runProcess(benchmark::State &state, const QByteArray &program)
{
    std::vector<double> peaks;
    for (auto _ : state) {
        char *args[] = {const_cast<char *>(program.constData()), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program.constData(), nullptr, nullptr, args, environ) != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child failed");
            return;
        }
        peaks.push_back(double(usage.ru_maxrss) / 1024.0); // kB
    }
    std::sort(peaks.begin(), peaks.end());
    if (!peaks.empty())
        state.counters["maxRSS_MB"] = peaks[peaks.size() / 2];
}

void ProcessEditor(benchmark::State &state) { runProcess(state, editorPath); }
void ProcessBare(benchmark::State &state) { runProcess(state, barePath); }

void WindowEditor(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<TfrmMain> window = Startup::createAndShowMainWindow();
        waitForFirstIdle();
        state.PauseTiming();
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void WindowBare(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<QMainWindow> window = bareWindow();
        waitForFirstIdle();
        state.PauseTiming();
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The parent only waits; real time is what counts.
BENCHMARK(ProcessEditor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(ProcessBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(WindowEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowBare)->Unit(benchmark::kMillisecond);

/// The console report, keeping each benchmark's real time (ms) and peak
/// memory (MB) for the table of targets.
class TargetReporter : public benchmark::ConsoleReporter
{
public:
    struct Figures
    {
        double ms = 0;
        double megabytes = 0;
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Figures &figures = m_figures[run.run_name.function_name];
            figures.ms = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond ? 1.0 : 1e-3);
            if (const auto peak = run.counters.find("maxRSS_MB"); peak != run.counters.end())
                figures.megabytes = peak->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printTargets() const
    {
        const auto editor = m_figures.find("ProcessEditor");
        const auto bare = m_figures.find("ProcessBare");
        if (editor == m_figures.end() || bare == m_figures.end())
            return;
        const Figures &e = editor->second;
        const Figures &b = bare->second;
        std::printf("\n%-32s %10s %10s %7s %7s\n", "start-up to the first idle", "editor", "bare", "ratio", "target");
        std::printf("%-32s %10.1f %10.1f %7.2f %7.2f\n", "time (ms)", e.ms, b.ms, e.ms / b.ms, TimeTarget);
        std::printf("%-32s %10.1f %10.1f %7.2f %7.2f\n", "peak memory, max RSS (MB)", e.megabytes, b.megabytes,
                    e.megabytes / b.megabytes, MemoryTarget);
    }

private:
    static constexpr double TimeTarget = 1.6;
    static constexpr double MemoryTarget = 1.3;
    std::map<std::string, Figures> m_figures;
};

} // namespace

int main(int argc, char **argv)
{
    editorPath = QByteArray(argv[0]) + "_editor";
    barePath = QByteArray(argv[0]) + "_bare";
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own, inherited by the children: the user's settings and
    // documents stay untouched, and the splash delay is 0.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(home.filePath(QStringLiteral("Documents"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    TdmMain context;
    context.Settings().WriteIntegerSetting(Setting::SplashDelay, 0);
    context.Settings().WriteBoolSetting(Setting::AutoUpdate, false);
    QtUserDialogs dialogs;
    setUserDialogs(&dialogs);

    benchmark::Initialize(&argc, argv);
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTargets();
    benchmark::Shutdown();
    return 0;
}
