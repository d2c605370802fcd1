// Throughput of the embedded engine: refresh of generated rows and their TXT and RTF exports.
#include "BenchDatabase.h"
#include "reportapp/local/LocalApplicationFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder with a report over a database of `rows` generated sales rows, built once per size.
class BenchReport {
public:
    explicit BenchReport(std::int64_t rows)
        : m_folder(fs::temp_directory_path() / ("vantrel-bench-engine-" + std::to_string(rows))) {
        // A run that was cut short can leave its folder behind, and CREATE TABLE would fail on the
        // old database.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        const std::string database = (m_folder / "rows.db").string();
        // The recursive query counts i from 1 to the number of rows, and each column is derived
        // from i. Row 30 gets month 2005-07, Region 2, Product number 30, 30 units and, as a
        // multiple of 5, a NULL note.
        vantrel::bench::buildDatabase(
            database,
            "CREATE TABLE sales(id INTEGER, month TEXT, region TEXT, product TEXT, units INTEGER,"
            " revenue REAL, note TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(rows) +
                ") INSERT INTO sales SELECT i, printf('%04d-%02d', 2000 + i % 25, 1 + i % 12),"
                " 'Region ' || (i % 7), 'Product number ' || (i % 101), i % 37, (i % 9973) * 1.37,"
                " CASE WHEN i % 5 = 0 THEN NULL ELSE 'ordinary note text' END FROM n;");
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // a benchmark opens it. Units run from 0 to 36, so the default minimum of 0 keeps every
        // row and the item counts below hold.
        std::ofstream(m_folder / "Rows.rep")
            << "database = 'rows.db'\nquery = 'SELECT * FROM sales WHERE units >= :min'\n"
               "[[variables]]\nname = 'Minimum units'\nvalue = '0'\nprompt = true\nparam = 'min'\n";
    }
    ~BenchReport() { fs::remove_all(m_folder); }

    std::string report() const { return (m_folder / "Rows.rep").string(); }
    std::string output(const char* name) const { return (m_folder / name).string(); }

    // The library may call a benchmark function several times to settle its iteration count, and
    // this map saves building the database again. It holds pointers because a copy of a
    // BenchReport would delete the shared folder when destroyed. The folders go when the program
    // ends normally.
    static const BenchReport& of(std::int64_t rows) {
        static std::map<std::int64_t, std::unique_ptr<BenchReport>> made;
        auto& report = made[rows];
        if (!report)
            report = std::make_unique<BenchReport>(rows);
        return *report;
    }

private:
    fs::path m_folder;
};

std::shared_ptr<vantrel::reportapp::ReportDocument> openReport(const BenchReport& bench) {
    auto app = vantrel::reportapp::local::LocalApplicationFactory(bench.output("")).create();
    return app->applicationDocuments()->openDocument(bench.report());
}

// Creating the application and opening the report are inside the loop, so they count here, unlike
// in BM_Refresh, which opens its document once.
void BM_RefreshAndExportText(benchmark::State& state) {
    const BenchReport& bench = BenchReport::of(state.range(0));
    for (auto _ : state) {
        auto document = openReport(bench);
        document->refreshDocument();
        // The export takes a reference to a modifiable string, so it needs a named variable and
        // not a temporary.
        std::string path = bench.output("Rows.txt");
        document->exportAsText(path);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshAndExportText)->Arg(100'000)->Unit(benchmark::kMillisecond);
// The fixed count keeps the library from repeating the largest size.
BENCHMARK(BM_RefreshAndExportText)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Refresh(benchmark::State& state) {
    const BenchReport& bench = BenchReport::of(state.range(0));
    auto document = openReport(bench);
    for (auto _ : state)
        document->refreshDocument();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Refresh)->Arg(100'000)->Unit(benchmark::kMillisecond);

using ExportCall = void (vantrel::reportapp::ReportDocument::*)(std::string&);

// The document is refreshed once before the loop, so the figure is the export alone. The member
// pointer lets both formats share this body.
void BM_Export(benchmark::State& state, ExportCall exportTo, const char* file) {
    const BenchReport& bench = BenchReport::of(state.range(0));
    auto document = openReport(bench);
    document->refreshDocument();
    std::string path = bench.output(file);
    // A shared_ptr has no ->* operator, so the document is dereferenced before the member pointer
    // is applied.
    for (auto _ : state)
        ((*document).*exportTo)(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_Export, Text, &vantrel::reportapp::ReportDocument::exportAsText, "Rows.txt")
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, Rtf, &vantrel::reportapp::ReportDocument::exportAsRtf, "Rows.rtf")
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

} // namespace
