#pragma once

#include "reportapp/local/ResultRows.h"
#include "reportapp/local/SqliteConnection.h"
#include "reportapp/local/SqliteStatement.h"

#include <functional>
#include <memory>
#include <optional>

namespace vantrel::reportapp::local {

// The rows of one refresh, kept in a private temporary SQLite database that spills to disk,
// so a result of millions of rows costs little memory; the values keep SQLite's types.
// Rows are packed many to a stored row, which makes storing and reading them cheap.
class ResultTable : public ResultRows {
public:
    explicit ResultTable(std::vector<std::string> columns);

    // Copies every row the statement yields; stopRequested is asked after each row and
    // ends the copy with std::runtime_error when it answers true. SQLite failures throw
    // std::runtime_error with SQLite's message.
    void append(SqliteStatement& query, const std::function<bool()>& stopRequested);

    const std::vector<std::string>& columns() const override { return m_columns; }
    std::uint64_t rowCount() const override { return m_rows; }
    void forEachRow(const std::function<void(const std::vector<Cell>&)>& visit) const override;

private:
    void openStore();

    std::vector<std::string> m_columns;
    std::optional<SqliteConnection> m_store; // opened by the first append
    std::uint64_t m_rows = 0;
};

} // namespace vantrel::reportapp::local
