#include "reportapp/local/ResultTable.h"

#include <charconv>
#include <stdexcept>

namespace vantrel::reportapp::local {
namespace {

template <typename Number> void setNumberText(std::string& text, Number value) {
    char buffer[40];
    // to_chars gives the shortest form that reads back to the same value.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.assign(buffer, result.ptr);
}

void setHexText(std::string& text, const unsigned char* bytes, int size) {
    static const char kDigits[] = "0123456789ABCDEF";
    text.clear();
    for (int i = 0; i < size; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
}

void readCell(sqlite3_stmt* statement, int column, Cell& cell) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        cell.type = Cell::Type::Integer;
        cell.integer = sqlite3_column_int64(statement, column);
        setNumberText(cell.text, cell.integer);
        break;
    case SQLITE_FLOAT:
        cell.type = Cell::Type::Real;
        cell.real = sqlite3_column_double(statement, column);
        setNumberText(cell.text, cell.real);
        break;
    case SQLITE_TEXT: {
        cell.type = Cell::Type::Text;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        cell.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        break;
    }
    case SQLITE_BLOB: {
        // Binary values are shown as hexadecimal text, which every format can carry.
        cell.type = Cell::Type::Text;
        const auto* bytes =
            static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
        setHexText(cell.text, bytes, sqlite3_column_bytes(statement, column));
        break;
    }
    default:
        cell.type = Cell::Type::Null;
        cell.text.clear();
        break;
    }
}

} // namespace

ResultTable::ResultTable(std::vector<std::string> columns) : m_columns(std::move(columns)) {}

void ResultTable::openStore() {
    // An empty file name gives a private temporary database that SQLite deletes on close.
    m_store.emplace("", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    m_store->execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    std::string create = "CREATE TABLE result(";
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        create += (i ? ", c" : "c") + std::to_string(i);
    create += ")";
    m_store->execute(create.c_str());
}

void ResultTable::append(SqliteStatement& query, const std::function<bool()>& stopRequested) {
    if (!m_store)
        openStore();
    const int count = static_cast<int>(m_columns.size());
    std::string insert = "INSERT INTO result VALUES(";
    for (int i = 0; i < count; ++i)
        insert += i ? ",?" : "?";
    insert += ")";
    m_store->execute("BEGIN");
    SqliteStatement row(*m_store, insert);
    while (query.step()) {
        for (int i = 0; i < count; ++i)
            sqlite3_bind_value(row.handle(), i + 1, sqlite3_column_value(query.handle(), i));
        row.step();
        row.reset();
        ++m_rows;
        if (stopRequested && stopRequested())
            throw std::runtime_error("interrupted");
    }
    m_store->execute("COMMIT");
}

void ResultTable::forEachRow(const std::function<void(const std::vector<Cell>&)>& visit) const {
    if (!m_store || m_rows == 0)
        return;
    SqliteStatement select(*m_store, "SELECT * FROM result ORDER BY rowid");
    std::vector<Cell> cells(m_columns.size());
    while (select.step()) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            readCell(select.handle(), static_cast<int>(i), cells[i]);
        visit(cells);
    }
}

} // namespace vantrel::reportapp::local
