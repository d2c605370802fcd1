/*
 * Prepares a report's SQL query on its existing SQLite database and ties the query's named
 * parameters to text values. The constructor checks the path, leases a connection, begins a read
 * transaction, prepares the query and collects its column names. If a step throws, the members
 * already built are destroyed in reverse order, statement before transaction before lease. bind
 * fills the prepared statement and must run before its rows are stepped.
 */
#include "reportapp/local/ReportQuery.h"

#include <filesystem>
#include <stdexcept>

namespace vantrel::reportapp::local {
namespace {

// Notes whether the statements prepared while it stands hold a PRAGMA, which may change
// the connection's settings (such as its locking) for the refreshes after this one.
class PragmaWatch {
public:
    explicit PragmaWatch(sqlite3* db) : m_db(db) { sqlite3_set_authorizer(db, note, &m_seen); }
    // The connection outlives this object, so the callback must go before the m_seen it points to
    // does.
    ~PragmaWatch() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    PragmaWatch(const PragmaWatch&) = delete;
    PragmaWatch& operator=(const PragmaWatch&) = delete;

    bool seen() const { return m_seen; }

private:
    static int note(void* seen, int action, const char*, const char*, const char*, const char*) {
        if (action == SQLITE_PRAGMA)
            *static_cast<bool*>(seen) = true;
        return SQLITE_OK;
    }

    sqlite3* m_db;
    bool m_seen = false;
};

} // namespace

ReportQuery::ReportQuery(const ReportFile& report, SqliteConnectionPool& connections) {
    const std::string& database = report.database();
    std::error_code error;
    const auto status = std::filesystem::status(database, error);
    if (!std::filesystem::exists(status))
        throw std::runtime_error("the database \"" + database + "\" does not exist");
    if (std::filesystem::is_directory(status))
        throw std::runtime_error("the database \"" + database + "\" is a folder, not a file");
    try {
        m_lease.emplace(connections.lease(database));
    } catch (const std::runtime_error& cause) {
        throw std::runtime_error("cannot open the database \"" + database + "\": " + cause.what());
    }
    SqliteConnection& db = m_lease->connection();
    // Reading the schema table in the transaction brings a kept connection's schema up to
    // date before the query is prepared against it.
    m_transaction.db = db.handle();
    // BEGIN alone reads nothing; the SELECT is what starts the snapshot. Since the handle is
    // already set, a failure after BEGIN still rolls back.
    db.execute("BEGIN; SELECT 1 FROM sqlite_schema LIMIT 1");

    std::string tail;
    {
        PragmaWatch pragma(db.handle());
        m_statement.emplace(db, report.query(), &tail);
        if (pragma.seen())
            m_lease->discard();
    }
    if (m_statement->empty())
        throw std::runtime_error("the query is empty");
    // Only comments and blanks may follow the one statement.
    if (!SqliteStatement(db, tail).empty())
        throw std::runtime_error("the query holds more than one SQL statement");

    const int count = sqlite3_column_count(m_statement->handle());
    if (count == 0)
        throw std::runtime_error("the query returns no columns");
    for (int i = 0; i < count; ++i) {
        // SQLite gives a null name when memory runs out, and a std::string cannot be built from
        // null.
        const char* name = sqlite3_column_name(m_statement->handle(), i);
        m_columns.emplace_back(name ? name : "");
    }
}

void ReportQuery::bind(const std::map<std::string, std::string>& values) {
    sqlite3_stmt* statement = m_statement->handle();
    const int count = sqlite3_bind_parameter_count(statement);
    // Parameter indexes start at 1, and a name used twice has one index, so it is bound once.
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(statement, i);
        if (!name || name[0] == '?')
            throw std::runtime_error(
                "the query uses a positional parameter (\"?\"); name it (:name) and give it a "
                "variable");
        // Skips the prefix character: ":region" is looked up as "region".
        const auto value = values.find(name + 1);
        if (value == values.end())
            throw std::runtime_error("no variable gives a value for the query's parameter \"" +
                                     std::string(name) + "\"");
        // SQLITE_TRANSIENT has SQLite copy the text, so the map need not outlive this call.
        if (sqlite3_bind_text(statement, i, value->second.data(),
                              static_cast<int>(value->second.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            throw std::runtime_error(connection().lastError());
    }
}

} // namespace vantrel::reportapp::local
