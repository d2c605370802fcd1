/*
 * Builds result rows for tests without a real report behind them. The small functions make single
 * cells, and two ResultRows classes hand rows to a visitor in order, one computing each row on
 * demand and the other walking rows it holds. Both pass cells by reference for the length of the
 * visit.
 */
#pragma once

#include "reportapp/local/ResultRows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrel::support {

using reportapp::local::Cell;
using reportapp::local::ResultRows;

inline Cell textCell(std::string text) {
    return {Cell::Type::Text, 0, 0.0, std::move(text)};
}
// The text is the plain decimal form of the value, so 42 gives "42" and the two cannot disagree.
inline Cell integerCell(std::int64_t value) {
    return {Cell::Type::Integer, value, 0.0, std::to_string(value)};
}
inline Cell realCell(double value, std::string text) {
    return {Cell::Type::Real, 0, value, std::move(text)};
}
inline Cell nullCell() {
    return {};
}

// Rows made on the fly by a function of the row number, so a million of them cost no memory.
class GeneratedRows : public ResultRows {
public:
    using Maker = std::function<void(std::uint64_t row, std::vector<Cell>& cells)>;

    GeneratedRows(std::vector<std::string> columns, std::uint64_t count, Maker make)
        : m_columns(std::move(columns)), m_count(count), m_make(std::move(make)) {}

    const std::vector<std::string>& columns() const override { return m_columns; }
    std::uint64_t rowCount() const override { return m_count; }
    void forEachRow(const std::function<void(const std::vector<Cell>&)>& visit) const override {
        // One vector serves every row. The maker finds the previous row's cells in it and must set
        // each column anew, and a visitor that keeps cells must copy them.
        std::vector<Cell> cells(m_columns.size());
        for (std::uint64_t row = 0; row < m_count; ++row) {
            m_make(row, cells);
            visit(cells);
        }
    }

private:
    std::vector<std::string> m_columns;
    std::uint64_t m_count;
    Maker m_make;
};

// A handful of rows held in memory.
class MemoryRows : public ResultRows {
public:
    MemoryRows(std::vector<std::string> columns, std::vector<std::vector<Cell>> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

    const std::vector<std::string>& columns() const override { return m_columns; }
    std::uint64_t rowCount() const override { return m_rows.size(); }
    void forEachRow(const std::function<void(const std::vector<Cell>&)>& visit) const override {
        for (const auto& row : m_rows) {
            visit(row);
        }
    }

private:
    std::vector<std::string> m_columns;
    std::vector<std::vector<Cell>> m_rows;
};

} // namespace vantrel::support
