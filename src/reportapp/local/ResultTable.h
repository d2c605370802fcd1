#pragma once

#include "reportapp/ResultStoreLimits.h"
#include "reportapp/local/ResultRows.h"
#include "reportapp/local/SqliteConnection.h"
#include "reportapp/local/SqliteStatement.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// The rows of one refresh, the values in SQLite's types. A small result stays in memory; a
// larger one moves to a private temporary SQLite database that spills to disk, so a result of
// millions of rows costs little memory. Rows are packed many to a stored row, which makes
// storing and reading them cheap.
class ResultTable : public ResultRows {
public:
    // Answers the bytes free to this user in a folder, or nothing when it cannot tell.
    using FreeSpaceReader = std::function<std::optional<std::uint64_t>(const std::string& folder)>;

    // An empty reader asks the file system.
    explicit ResultTable(std::vector<std::string> columns, ResultStoreLimits limits = {},
                         FreeSpaceReader freeSpace = {});

    // Copies every row the statement yields; stopRequested is asked after each row and
    // ends the copy with std::runtime_error when it answers true. SQLite failures throw
    // std::runtime_error with SQLite's message, and so does meeting a bound of the limits:
    // more stored bytes than allowed, or too little space left in SQLite's temporary folder
    // (looked at every few MB stored, so a small result never fails on a nearly full disk).
    void append(SqliteStatement& query, const std::function<bool()>& stopRequested);

    const std::vector<std::string>& columns() const override { return m_columns; }
    std::uint64_t rowCount() const override { return m_rows; }
    void forEachRow(const std::function<void(const std::vector<Cell>&)>& visit) const override;

private:
    void openStore();
    // Keeps a chunk of packed rows in memory while the result is small, else in the store
    // (opened, and its insert prepared, on first need); empties the chunk.
    void keep(std::string& chunk, std::optional<SqliteStatement>& insert);
    // Counts a chunk about to be stored against the limits; throws when it meets one.
    void admit(std::size_t bytes);
    void requireTemporarySpace();

    std::vector<std::string> m_columns;
    std::string m_memory;                    // the packed rows while the store is not open
    std::optional<SqliteConnection> m_store; // opened once the rows outgrow memory
    std::uint64_t m_rows = 0;
    ResultStoreLimits m_limits;
    FreeSpaceReader m_freeSpace;
    std::string m_temporaryFolder; // where the store spills; found at the first look
    std::uint64_t m_storedBytes = 0;
    std::uint64_t m_nextSpaceCheck; // stored bytes at which free space is looked at next
};

} // namespace vantrel::reportapp::local
