// The cost of one small report inside a job: open, refresh 10 rows and export, with one
// application for all reports as a job has; the queries differ from report to report.
// bench/small/run.sh times the same work as whole vantrel-batch runs.
#include "BenchDatabase.h"
#include "reportapp/local/LocalApplicationFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kReports = 1000;

// A folder with kReports reports of 10 rows each over one database.
class SmallReports {
public:
    SmallReports() : m_folder(fs::temp_directory_path() / "vantrel-bench-small") {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "out");
        vantrel::bench::buildDatabase((m_folder / "shop.db").string(),
                                      vantrel::bench::smallRowsScript(kReports));
        for (int i = 0; i < kReports; ++i)
            std::ofstream(report(i)) << vantrel::bench::smallReportText(i, "shop.db");
    }
    ~SmallReports() { fs::remove_all(m_folder); }

    std::string folder() const { return m_folder.string(); }
    std::string report(int i) const {
        return (m_folder / ("R" + std::to_string(i) + ".rep")).string();
    }
    std::string output(int i, const char* extension) const {
        return (m_folder / "out" / ("R" + std::to_string(i) + extension)).string();
    }

private:
    fs::path m_folder;
};

using ExportCall = void (vantrel::reportapp::ReportDocument::*)(std::string&);

// Without an export call, open and refresh alone.
void BM_SmallReport(benchmark::State& state, ExportCall exportTo, const char* extension) {
    static const SmallReports reports;
    auto app = vantrel::reportapp::local::LocalApplicationFactory(reports.folder()).create();
    int i = 0;
    for (auto _ : state) {
        auto document = app->applicationDocuments()->openDocument(reports.report(i));
        document->refreshDocument();
        std::string path = reports.output(i, extension);
        if (exportTo)
            ((*document).*exportTo)(path);
        document->closeDocument();
        i = (i + 1) % kReports;
    }
}
BENCHMARK_CAPTURE(BM_SmallReport, Text, &vantrel::reportapp::ReportDocument::exportAsText, ".txt")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SmallReport, Excel, &vantrel::reportapp::ReportDocument::exportAsExcel, ".xls")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SmallReport, RefreshOnly, nullptr, "")->Unit(benchmark::kMicrosecond);

} // namespace
