// The job phase of 1,000 small reports (10 rows each) at 1, 2 and 4 workers in one process:
// the whole job of vantrel-batch --jobs N on the embedded engine without the program's start,
// into an empty target folder each time. bench/workers/run.sh times whole runs.
#include "BenchDatabase.h"
#include "batch/RunJob.h"
#include "batch/SystemClock.h"
#include "env/SystemProcessTable.h"
#include "log/ActivityLog.h"
#include "reportapp/local/LocalApplicationFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace vantrel;

constexpr int kReports = 1000;

// Counts lines without keeping them, as standard output sent nowhere would.
struct CountingLog : log::ActivityLog {
    std::size_t lines = 0;
    void AddToLog(std::string_view) override { ++lines; }
};

// A folder of its own with kReports reports over one database and an output folder.
class WorkerReports {
public:
    WorkerReports()
        : m_folder(fs::temp_directory_path() /
                   ("vantrel-bench-workers-" + std::to_string(std::random_device()()))) {
        fs::create_directories(m_folder / "reports");
        bench::buildDatabase((m_folder / "shop.db").string(), bench::smallRowsScript(kReports));
        for (int i = 0; i < kReports; ++i)
            std::ofstream(m_folder / "reports" / ("R" + std::to_string(i) + ".rep"))
                << bench::smallReportText(i, "../shop.db");
    }
    ~WorkerReports() { fs::remove_all(m_folder); }

    std::string folder(const char* name) const { return (m_folder / name).string(); }
    void emptyTarget() const {
        fs::remove_all(m_folder / "out");
        fs::create_directories(m_folder / "out");
    }

private:
    fs::path m_folder;
};

void BM_JobOfSmallReports(benchmark::State& state, batch::OutputFormat format) {
    static const WorkerReports reports;
    reportapp::local::LocalApplicationFactory factory(reports.folder("profile"));
    env::SystemProcessTable processes;
    batch::SystemClock clock;
    CountingLog log;
    batch::JobServices services{factory, processes, clock, log, {}};
    batch::JobObserver observer;
    batch::JobSpec spec;
    spec.logon = batch::LogonType::FreehandSQL;
    spec.engine = reportapp::Engine::Local;
    spec.source = reports.folder("reports");
    spec.target = reports.folder("out");
    spec.format = format;
    spec.jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        reports.emptyTarget();
        state.ResumeTiming();
        const batch::JobResult result = batch::runJob(spec, services, observer);
        if (result.count(batch::ReportStatus::Exported) != kReports)
            state.SkipWithError("not every report was exported");
    }
    state.counters["reports_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kReports), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_JobOfSmallReports, Text, batch::OutputFormat::TXT)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_JobOfSmallReports, Excel, batch::OutputFormat::Excel)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
