/*
 * Measures what batch::runJob itself costs per report when the application behind it is scripted.
 * The job's list of reports and the world's documents are filled in the same loop and must agree,
 * since the job looks for its reports in that world. Spec, services and observer are built once
 * and shared by all iterations.
 */
#include "batch/RunJob.h"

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
    // Recording would add memory and time for each call and grow with every iteration.
    world.recordCalls = false;
    batch::JobSpec spec;
    spec.logon = batch::LogonType::FreehandSQL;
    spec.source = "/src";
    spec.target = "/out";
    spec.format = batch::OutputFormat::TXT;
    spec.checkOutputs = false;
    spec.applyPrompts = true;
    spec.presets = {{"Region", "North"}};
    // The list must exist before the loop below reaches into it through the arrow.
    spec.reports = std::vector<std::string>{};
    for (std::size_t i = 0; i < reports; ++i) {
        const std::string name = "Report" + std::to_string(i) + ".rep";
        spec.reports->push_back(name);
        // The document's Region prompt has the same name as the preset above, so each report has a
        // prompt for the preset to match.
        world.addDocument(env::joinPath("/src", name), {"Report", {{"Region", "", true}}});
    }
    support::ScriptedFactory factory(world);
    support::FakeProcessTable processes;
    support::FixedClock clock({2007, 9, 6, 14, 5, 9});
    CountingLog log;
    batch::JobServices services{factory, processes, clock, log, {}};
    batch::JobObserver observer;

    for (auto _ : state)
        benchmark::DoNotOptimize(batch::runJob(spec, services, observer));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * reports));
    // A rate turned upside down is time per report: 1,000 reports in 20 ms are 50,000 per second,
    // shown as 20 microseconds.
    state.counters["per_report"] =
        benchmark::Counter(static_cast<double>(state.iterations() * reports),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JobPerReport)->Arg(100)->Arg(1000);

} // namespace
