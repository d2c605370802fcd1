// Export throughput of the Excel workbook: rows of six columns (two repeating texts, a
// text unique to each row, an integer, a real and a column that is NULL every third
// row). Run one size alone under /usr/bin/time -v for its peak memory, e.g.
// bench_xls --benchmark_filter=/1000000.
#include "reportapp/local/XlsExporter.h"
#include "support/MemoryRows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace vantrel::reportapp::local;
using namespace vantrel::support;

// The row generators pick from these lists with the fixed divisors 5 and 6, which must not exceed
// the lists' lengths. With 5 and 6 the pairs of region and product repeat every 30 rows.
const char* const kRegions[] = {"North", "South", "East", "West", "Central"};
const char* const kProducts[] = {"Widget", "Gadget",    "Sprocket",
                                 "Gizmo",  "Doohickey", "Thingamajig"};

// The function given to GeneratedRows fills the cells by position, so it needs one slot per
// column, in the order of the names. It uses nothing but the row number, so repeated exports get
// equal rows.
GeneratedRows salesRows(std::uint64_t count) {
    return GeneratedRows({"Region", "Product", "Customer", "Quantity", "Amount", "Note"}, count,
                         [](std::uint64_t row, std::vector<Cell>& cells) {
                             cells[0] = textCell(kRegions[row % 5]);
                             cells[1] = textCell(kProducts[row % 6]);
                             // No two rows share this text, so a writer gains nothing here from
                             // storing equal texts once.
                             cells[2] = textCell("Customer " + std::to_string(row));
                             cells[3] = integerCell(static_cast<std::int64_t>(row % 1000));
                             cells[4] = realCell(static_cast<double>(row) * 1.25, "");
                             // Rows 0, 3, 6 and so on are NULL, which makes 3,334 of 10,000.
                             cells[5] = row % 3 == 0 ? nullCell() : textCell("ok");
                         });
}

// Rows and exporter are set up before the loop, and each pass writes to the same path, so one file
// is left to measure and remove at the end.
void exportRows(benchmark::State& state) {
    const auto count = static_cast<std::uint64_t>(state.range(0));
    const GeneratedRows rows = salesRows(count);
    const std::string path =
        (std::filesystem::temp_directory_path() / "vantrel-bench-xls.xls").string();
    XlsExporter exporter;
    for (auto _ : state) {
        exporter.write({"Sales", "Sales", {}, rows}, path);
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

// The same rows with the reals' own text, as a refresh gives it, a column of ISO dates, and
// declared formats for the amount and the dates: what formats and fitted widths cost.
void exportDeclaredFormats(benchmark::State& state) {
    const auto count = static_cast<std::uint64_t>(state.range(0));
    const GeneratedRows rows({"Region", "Customer", "Quantity", "Amount", "Ratio", "Day"}, count,
                             [](std::uint64_t row, std::vector<Cell>& cells) {
                                 // Dividing by 3 here and by 7 below gives reals with long
                                 // fractions, unlike the multiples of 1.25 in salesRows.
                                 const double amount = static_cast<double>(row) * 1.37 / 3;
                                 const double ratio = static_cast<double>(row % 997) / 7;
                                 char day[16];
                                 // Month and day both advance with every row: row 30 is
                                 // 2024-07-03, and the dates repeat after 84 rows. Days end at 28
                                 // to stay valid in February, and the ten characters with their
                                 // terminator fit the buffer.
                                 std::snprintf(day, sizeof day, "2024-%02d-%02d",
                                               static_cast<int>(row % 12 + 1),
                                               static_cast<int>(row % 28 + 1));
                                 cells[0] = textCell(kRegions[row % 5]);
                                 cells[1] = textCell("Customer " + std::to_string(row));
                                 cells[2] = integerCell(static_cast<std::int64_t>(row % 1000));
                                 // to_string rounds to six decimals, so row 1 has the text
                                 // 0.456667 while the number keeps its full precision.
                                 cells[3] = realCell(amount, std::to_string(amount));
                                 cells[4] = realCell(ratio, std::to_string(ratio));
                                 cells[5] = textCell(day);
                             });
    const std::string path =
        (std::filesystem::temp_directory_path() / "vantrel-bench-xls-formats.xls").string();
    XlsExporter exporter;
    for (auto _ : state) {
        // The last list goes by position, one entry per column: only Amount, the fourth, and Day,
        // the sixth, declare a format. The star needs a parse that succeeded, so a pattern put
        // here must be one that ColumnFormat accepts. Both patterns are parsed again in every
        // pass, within the measured time.
        exporter.write({"Sales",
                        "Sales",
                        {},
                        rows,
                        {{},
                         {},
                         {},
                         *ColumnFormat::parse("#,##0.00"),
                         {},
                         *ColumnFormat::parse("dd.mm.yyyy")}},
                       path);
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}

BENCHMARK(exportRows)->Arg(10000)->Unit(benchmark::kMillisecond);
// Three passes are fixed here, and one for each large size below, while the 10,000 rows above are
// repeated until the library finds the time stable enough to report.
BENCHMARK(exportDeclaredFormats)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(exportRows)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
