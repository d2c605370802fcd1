#include "UiWorld.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

using namespace vantrel;

namespace {

const std::string kLine = "Saving to /data/exports/Monthly Summary by region and channel.xls";

// Appends a whole log of state.range(0) lines to a shown window's log box.
void BM_AppendWholeLog(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        uitest::UiWorld world;
        auto window = world.makeWindow();
        window->show();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int64_t i = 0; i < state.range(0); ++i)
            window->AddToLog(kLine);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendWholeLog)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The cost of 1,000 more lines at the end of a log that already holds state.range(0) lines:
// flat when appending does not depend on the log's length.
void BM_AppendToLongLog(benchmark::State& state) {
    uitest::UiWorld world;
    auto window = world.makeWindow();
    window->show();
    for (int64_t i = 0; i < state.range(0); ++i)
        window->AddToLog(kLine);
    QApplication::processEvents();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            window->AddToLog(kLine);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AppendToLongLog)->Arg(0)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace

// The windows need an application object that outlives every benchmark, on the offscreen
// platform so no display is needed.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
