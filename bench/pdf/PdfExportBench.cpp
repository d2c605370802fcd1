/*
 * Times PdfExporter writing generated orders to a temporary file and reports rows per second and
 * the file's size. The exporter receives the rows through the ResultRows interface, which passes
 * them to a callback one at a time. Each value depends on the row's index alone, so every pass
 * over the rows gives the same data.
 */
#include "reportapp/local/PdfExporter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vantrel::reportapp::local;

namespace {

// Order rows made up as they stream, so that the bench itself holds none of them: an
// ascending order number, a customer, a city from a short list, a date, a quantity, an amount.
class OrderRows : public ResultRows {
public:
    explicit OrderRows(std::uint64_t count) : m_count(count) {}

    const std::vector<std::string>& columns() const override { return m_columns; }
    std::uint64_t rowCount() const override { return m_count; }
    void forEachRow(const std::function<void(const std::vector<Cell>&)>& visit) const override {
        static const std::array<const char*, 8> kCities = {
            "Zürich", "東京", "Αθήνα", "Berlin", "São Paulo", "Kraków", "Montréal", "Oslo"};
        // One vector serves all rows, so a visitor must copy whatever it wants to keep after it
        // returns. Its six cells follow the order of m_columns.
        std::vector<Cell> row(6);
        char text[64];
        for (std::uint64_t i = 0; i < m_count; ++i) {
            auto n = static_cast<std::int64_t>(i);
            row[0] = {Cell::Type::Integer, 100000 + n, 0.0, std::to_string(100000 + n)};
            // The multiplication scatters the customers instead of counting them up: rows 1 and 2
            // get 3918 and 3835. All 4,001 names occur before one repeats.
            row[1] = {Cell::Type::Text, 0, 0.0, "Customer " + std::to_string(n * 7919 % 4001)};
            row[2] = {Cell::Type::Text, 0, 0.0, kCities[i % kCities.size()]};
            // Days stop at 28 so that the date is valid in every month. Row 27 is 2026-01-28, row
            // 28 is 2026-02-01, and after 336 rows January comes again.
            std::snprintf(text, sizeof text, "2026-%02d-%02d", static_cast<int>(i / 28 % 12 + 1),
                          static_cast<int>(i % 28 + 1));
            row[3] = {Cell::Type::Text, 0, 0.0, text};
            row[4] = {Cell::Type::Integer, n % 50 + 1, 0.0, std::to_string(n % 50 + 1)};
            // The remainder is taken in whole hundredths, so row 1 gives 35.71 and no amount
            // exceeds 10000.02.
            double amount = static_cast<double>(n * 3571 % 1000003) / 100.0;
            std::snprintf(text, sizeof text, "%.2f", amount);
            row[5] = {Cell::Type::Real, 0, amount, text};
            visit(row);
        }
    }

private:
    std::vector<std::string> m_columns = {"Order", "Customer", "City",
                                          "Date",  "Quantity", "Amount"};
    std::uint64_t m_count;
};

void exportOrders(benchmark::State& state) {
    OrderRows rows(static_cast<std::uint64_t>(state.range(0)));
    // The process id keeps two runs at the same time from writing to one file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vantrel-pdf-bench-" + std::to_string(getpid()) + ".pdf"))
                           .string();
    PdfExporter exporter;
    for (auto _ : state) {
        exporter.write({"Orders", "Orders by city", {{"Enter region:", "Europe"}}, rows}, path);
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)) *
                                                      static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    // The size is that of the last export and must be read before the file is removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(exportOrders)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(exportOrders)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
