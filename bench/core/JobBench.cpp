#include "batch/Job.h"

#include "batch/RunSettingsValues.h"
#include "env/PathJoin.h"
#include "log/ActivityLog.h"
#include "support/FakeProcessTable.h"
#include "support/FixedClock.h"
#include "support/ScriptedWorld.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vantrel;

// Counts lines without keeping them, so the figure is the job's own cost.
struct CountingLog : log::ActivityLog {
    std::size_t lines = 0;
    void AddToLog(std::string_view) override { ++lines; }
};

// A whole job over N reports on a scripted application that does no work.
void BM_JobPerReport(benchmark::State& state) {
    const auto reports = static_cast<std::size_t>(state.range(0));
    support::ScriptedWorld world;
    world.recordCalls = false;
    batch::RunSettingsValues settings;
    settings.logon = "FreehandSQL";
    settings.source = "/src";
    settings.target = "/out";
    settings.format = "TXT";
    settings.prompts = true;
    prompts::Prompts table;
    table.preset("Region", "North");
    for (std::size_t i = 0; i < reports; ++i) {
        const std::string name = "Report" + std::to_string(i) + ".rep";
        settings.entries.push_back({name, true});
        world.addDocument(env::joinPath("/src", name), {"Report", {{"Region", "", true}}});
    }
    support::ScriptedFactory factory(world);
    support::FakeProcessTable processes;
    support::FixedClock clock({2007, 9, 6, 14, 5, 9});
    std::shared_ptr<reportapp::ReportApplication> app;
    CountingLog log;

    for (auto _ : state) {
        batch::Job job({settings, app, table, clock, log}, factory, processes);
        benchmark::DoNotOptimize(job.StartBO());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * reports));
    state.counters["per_report"] =
        benchmark::Counter(static_cast<double>(state.iterations() * reports),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JobPerReport)->Arg(100)->Arg(1000);

} // namespace
