#include "reportapp/local/ResultTable.h"

#include "reportapp/ByteSize.h"
#include "reportapp/local/SqliteTemporaryFolder.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace vantrel::reportapp::local {
namespace {

// Rows are packed into chunks of about this many bytes, one stored row per chunk, because
// SQLite's cost per inserted and per selected row would otherwise outweigh everything else.
constexpr std::size_t kChunkSize = 256 * 1024;

// A result of at most this many packed bytes stays in memory: setting up the store would cost
// more than such a result's rows.
constexpr std::size_t kMemoryLimit = kChunkSize;

// Free space is looked at after each this many stored bytes, not per row, to keep the copy
// fast; a result smaller than this is never held back by it.
constexpr std::uint64_t kSpaceCheckInterval = 4 * 1024 * 1024;

std::optional<std::uint64_t> fileSystemFreeSpace(const std::string& folder) {
    std::error_code error;
    const auto space = std::filesystem::space(folder, error);
    if (error)
        return std::nullopt;
    return space.available;
}

// The tag byte that starts each packed value.
enum Tag : unsigned char { kNull, kInteger, kReal, kText, kBlob };

void putVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Reads what the row writer packed; a chunk that does not parse means the store is damaged.
class ChunkReader {
public:
    ChunkReader(const unsigned char* data, std::size_t size) : m_at(data), m_end(data + size) {}

    bool done() const { return m_at == m_end; }
    unsigned char byte() {
        need(1);
        return *m_at++;
    }
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned char b = byte();
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                return value;
        }
        damaged();
    }
    const unsigned char* bytes(std::uint64_t size) {
        need(size);
        const unsigned char* start = m_at;
        m_at += size;
        return start;
    }

private:
    void need(std::uint64_t size) const {
        if (size > static_cast<std::uint64_t>(m_end - m_at))
            damaged();
    }
    [[noreturn]] static void damaged() {
        throw std::runtime_error("the stored result of the refresh is damaged");
    }

    const unsigned char* m_at;
    const unsigned char* m_end;
};

template <typename Number> void setNumberText(std::string& text, Number value) {
    char buffer[40];
    // to_chars gives the shortest form that reads back to the same value.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.assign(buffer, result.ptr);
}

void setHexText(std::string& text, const unsigned char* bytes, std::size_t size) {
    static const char kDigits[] = "0123456789ABCDEF";
    text.resize(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
}

// The size is asked only after the bytes, as SQLite wants for a value it may convert.
void packBytes(std::string& out, Tag tag, const void* data, sqlite3_value* value) {
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
    out.push_back(static_cast<char>(tag));
    putVarint(out, size);
    if (size)
        out.append(static_cast<const char*>(data), size);
}

// Appends one value of the query's current row to the chunk. The value is read through
// sqlite3_value calls, which cost less than one sqlite3_column call after another; that is
// sound because every connection here runs without SQLite's mutexes (SQLITE_OPEN_NOMUTEX).
void packValue(sqlite3_stmt* query, int column, std::string& out) {
    sqlite3_value* value = sqlite3_column_value(query, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
        const auto number = static_cast<std::uint64_t>(sqlite3_value_int64(value));
        out.push_back(static_cast<char>(kInteger));
        // Zigzag order keeps small negative numbers as short as small positive ones.
        putVarint(out, (number << 1) ^ (0 - (number >> 63)));
        break;
    }
    case SQLITE_FLOAT: {
        const double number = sqlite3_value_double(value);
        char bytes[sizeof number];
        std::memcpy(bytes, &number, sizeof number);
        out.push_back(static_cast<char>(kReal));
        out.append(bytes, sizeof bytes);
        break;
    }
    case SQLITE_TEXT:
        packBytes(out, kText, sqlite3_value_text(value), value);
        break;
    case SQLITE_BLOB:
        packBytes(out, kBlob, sqlite3_value_blob(value), value);
        break;
    default:
        out.push_back(static_cast<char>(kNull));
        break;
    }
}

void unpackValue(ChunkReader& in, Cell& cell) {
    switch (in.byte()) {
    case kNull:
        cell.type = Cell::Type::Null;
        cell.text.clear();
        break;
    case kInteger: {
        const std::uint64_t zigzag = in.varint();
        cell.type = Cell::Type::Integer;
        cell.integer = static_cast<std::int64_t>((zigzag >> 1) ^ (0 - (zigzag & 1)));
        setNumberText(cell.text, cell.integer);
        break;
    }
    case kReal:
        cell.type = Cell::Type::Real;
        std::memcpy(&cell.real, in.bytes(sizeof cell.real), sizeof cell.real);
        setNumberText(cell.text, cell.real);
        break;
    case kText: {
        const std::uint64_t size = in.varint();
        cell.type = Cell::Type::Text;
        cell.text.assign(reinterpret_cast<const char*>(in.bytes(size)), size);
        break;
    }
    case kBlob: {
        // Binary values are shown as hexadecimal text, which every format can carry.
        const std::uint64_t size = in.varint();
        cell.type = Cell::Type::Text;
        setHexText(cell.text, in.bytes(size), size);
        break;
    }
    default:
        throw std::runtime_error("the stored result of the refresh is damaged");
    }
}

} // namespace

ResultTable::ResultTable(std::vector<std::string> columns, ResultStoreLimits limits,
                         FreeSpaceReader freeSpace)
    : m_columns(std::move(columns)), m_limits(limits),
      m_freeSpace(freeSpace ? std::move(freeSpace) : fileSystemFreeSpace),
      m_nextSpaceCheck(kSpaceCheckInterval) {}

void ResultTable::admit(std::size_t bytes) {
    // The stored bytes never pass the bound, so the difference cannot wrap.
    if (bytes > m_limits.maxResultSize - m_storedBytes)
        throw std::runtime_error("its rows take more than " + byteSizeText(m_limits.maxResultSize) +
                                 ", the most a refresh may keep; raise the bound with "
                                 "--max-result-size or the job-file key \"max-result-size\"");
    m_storedBytes += bytes;
    if (m_storedBytes >= m_nextSpaceCheck) {
        requireTemporarySpace();
        m_nextSpaceCheck = m_storedBytes + kSpaceCheckInterval;
    }
}

void ResultTable::requireTemporarySpace() {
    if (m_temporaryFolder.empty())
        m_temporaryFolder = sqliteTemporaryFolder();
    const auto available = m_freeSpace(m_temporaryFolder);
    // Where the space cannot be read, SQLite's own write errors are what stops a full disk.
    if (!available || *available >= m_limits.minTempFree)
        return;
    constexpr std::uint64_t kMiB = 1024 * 1024;
    const std::uint64_t shown = *available >= kMiB ? *available / kMiB * kMiB : *available;
    throw std::runtime_error("the temporary folder \"" + m_temporaryFolder + "\" has only " +
                             byteSizeText(shown) + " free, and a refresh must leave " +
                             byteSizeText(m_limits.minTempFree) +
                             " free there; free some space, move the temporary folder (" +
                             sqliteTemporaryFolderSettings() +
                             "), or lower the bound with --min-temp-free or the job-file key "
                             "\"min-temp-free\"");
}

void ResultTable::openStore() {
    // An empty file name gives a private temporary database that SQLite deletes on close.
    m_store.emplace("", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Large pages hold a chunk in few overflow pages; the page size must be set before the
    // table exists.
    m_store->execute("PRAGMA page_size=65536; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                     "CREATE TABLE result(chunk BLOB NOT NULL)");
}

void ResultTable::keep(std::string& chunk, std::optional<SqliteStatement>& insert) {
    admit(chunk.size());
    if (!m_store && m_memory.size() + chunk.size() <= kMemoryLimit) {
        if (m_memory.empty())
            m_memory.swap(chunk);
        else
            m_memory += chunk;
        chunk.clear();
        return;
    }
    if (!insert) {
        if (!m_store)
            openStore();
        m_store->execute("BEGIN");
        insert.emplace(*m_store, "INSERT INTO result(chunk) VALUES(?)");
    }
    const auto store = [&](const std::string& bytes) {
        if (sqlite3_bind_blob64(insert->handle(), 1, bytes.data(), bytes.size(), SQLITE_STATIC) !=
            SQLITE_OK)
            throw std::runtime_error(m_store->lastError());
        insert->step();
        insert->reset();
    };
    // What was kept in memory goes first, so the rows stay in order.
    if (!m_memory.empty()) {
        store(m_memory);
        std::string().swap(m_memory);
    }
    store(chunk);
    chunk.clear();
}

void ResultTable::append(SqliteStatement& query, const std::function<bool()>& stopRequested) {
    const int count = static_cast<int>(m_columns.size());
    std::optional<SqliteStatement> insert; // prepared once the rows outgrow memory
    std::string chunk;
    while (query.step()) {
        for (int i = 0; i < count; ++i)
            packValue(query.handle(), i, chunk);
        ++m_rows;
        if (chunk.size() >= kChunkSize)
            keep(chunk, insert);
        if (stopRequested && stopRequested())
            throw std::runtime_error("interrupted");
    }
    if (!chunk.empty())
        keep(chunk, insert);
    if (insert) {
        insert.reset();
        m_store->execute("COMMIT");
    }
}

void ResultTable::forEachRow(const std::function<void(const std::vector<Cell>&)>& visit) const {
    std::vector<Cell> cells(m_columns.size());
    const auto visitChunk = [&](const unsigned char* data, std::size_t size) {
        ChunkReader in(data, size);
        while (!in.done()) {
            for (Cell& cell : cells)
                unpackValue(in, cell);
            visit(cells);
        }
    };
    if (!m_store) {
        visitChunk(reinterpret_cast<const unsigned char*>(m_memory.data()), m_memory.size());
        return;
    }
    SqliteStatement select(*m_store, "SELECT chunk FROM result ORDER BY rowid");
    while (select.step())
        visitChunk(static_cast<const unsigned char*>(sqlite3_column_blob(select.handle(), 0)),
                   static_cast<std::size_t>(sqlite3_column_bytes(select.handle(), 0)));
}

} // namespace vantrel::reportapp::local
