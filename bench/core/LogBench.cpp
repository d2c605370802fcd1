/*
 * Times appending one fixed line N times to a log in memory and to a log over a string stream.
 * Each iteration starts with an empty log, so the growth of its storage is part of the figure.
 * Sizes ten times apart show whether the cost per line stays the same.
 */
#include "log/MemoryLog.h"
#include "log/StreamLog.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

using namespace vantrel;

// Appending N lines to a fresh log: the time per line must stay flat as N grows.
void BM_MemoryLogAppends(benchmark::State& state) {
    const auto lines = state.range(0);
    const std::string line = "Saving to /data/out/2007-09-05_Regional sales by month.xls";
    for (auto _ : state) {
        log::MemoryLog log;
        for (std::int64_t i = 0; i < lines; ++i)
            log.AddToLog(line);
        benchmark::DoNotOptimize(log.text().size());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_MemoryLogAppends)->Arg(10'000)->Arg(100'000);

void BM_StreamLogAppends(benchmark::State& state) {
    const auto lines = state.range(0);
    const std::string line = "Saving to /data/out/2007-09-05_Regional sales by month.xls";
    for (auto _ : state) {
        std::ostringstream out;
        log::StreamLog log(out);
        for (std::int64_t i = 0; i < lines; ++i)
            log.AddToLog(line);
        // The write position tells how much was written without copying the text out, as str()
        // would.
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_StreamLogAppends)->Arg(10'000)->Arg(100'000);

} // namespace
