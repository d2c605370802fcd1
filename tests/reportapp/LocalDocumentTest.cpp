/*
 * Tests a report document from opening to export against real SQLite files. A test writes a report
 * file and a database, opens the report, refreshes it to run the query and store the rows, and
 * exports them, mostly as text because that compares exactly. The later tests disturb this path:
 * failed refreshes, blocked folders, databases changed between refreshes, several threads, and
 * interrupts at different moments. Throughout, an export must leave either its complete file or
 * the older one, without a temporary file beside it.
 */
#include "EngineFixture.h"

#include "reportapp/ReportError.h"
#include "reportapp/local/LocalApplication.h"
#include "reportapp/local/LocalApplicationFactory.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <thread>

namespace vantrel::testing {
namespace {

using reportapp::ReportError;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LocalDocumentTest : public EngineFixture {
protected:
    // Writes a report over the sales database with the given query and variables.
    std::string report(const std::string& name, const std::string& query,
                       const std::string& variables = "") const {
        // The query stands in a triple-quoted string, so it may hold quotes of its own. The
        // variables come last because a key written after a [[variables]] header would belong to
        // that table.
        return write(name,
                     "database = 'sales.db'\nquery = \"\"\"" + query + "\"\"\"\n" + variables);
    }

    // The document must have had a good refresh; otherwise the export throws and the error reaches
    // the caller.
    std::string exportText(reportapp::ReportDocument& document, const std::string& name) {
        std::string path = at(name);
        document.exportAsText(path);
        return read(name);
    }

    // Gives the description of a ReportError, or "no error" when the action succeeds. Other
    // exceptions pass through and fail the test.
    static std::string describe(const std::function<void()>& action) {
        try {
            action();
        } catch (const ReportError& error) {
            return error.description();
        }
        return "no error";
    }
};

// The variable has two names: tests set it as "Enter region:", while the query reads it as the
// parameter region.
const char* const kRegionPrompt = R"(
[[variables]]
name = "Enter region:"
value = "North"
prompt = true
param = "region"
)";

// The expected text shows the rules: 99.0 is written as 99, the tab inside a note becomes a blank
// so that it cannot split the column, and NULL becomes an empty field.
TEST_F(LocalDocumentTest, TextExportIsTabSeparatedWithCrLfAndExactNumbers) {
    salesDatabase();
    report("All.rep", "SELECT region, product, amount, units, note, 1e300 AS big FROM sales");
    auto document = open("All.rep");
    document->refreshDocument();
    EXPECT_EQ(exportText(*document, "All.txt"), "region\tproduct\tamount\tunits\tnote\tbig\r\n"
                                                "North\tWidget\t1250.5\t10\t\t1e+300\r\n"
                                                "North\tGadget\t0.1\t3\ttab here\t1e+300\r\n"
                                                "South\tWidget\t99\t7\tx'y\t1e+300\r\n"
                                                "East\tGizmo\t-3.25\t0\tZürich € 😀\t1e+300\r\n");
}

// CR and LF are replaced one by one: CR LF between a and b gives two blanks, the single LF before
// c gives one. The tab in the column name is treated the same way.
TEST_F(LocalDocumentTest, LineBreaksInValuesAndNamesBecomeBlanks) {
    salesDatabase();
    report("Breaks.rep", "SELECT 'a' || char(13, 10) || 'b' || char(10) || 'c' AS \"x\ty\"");
    auto document = open("Breaks.rep");
    document->refreshDocument();
    EXPECT_EQ(exportText(*document, "Breaks.txt"), "x y\r\na  b c\r\n");
}

// A blob is written as upper-case hex digits. An empty blob, an empty text and NULL all come out
// as an empty field, which gives the run of tabs before 0.1.
TEST_F(LocalDocumentTest, EveryKindOfValueKeepsItsExactTextForm) {
    salesDatabase();
    report("Kinds.rep", "SELECT 9223372036854775807, -9223372036854775808, -1, 0, x'00FF1a', "
                        "x'', '', NULL, 0.1, -0.0, 5e-324");
    auto document = open("Kinds.rep");
    document->refreshDocument();
    const std::string text = exportText(*document, "Kinds.txt");
    // The header is skipped, since the columns have no aliases and their names would be the
    // expressions themselves.
    EXPECT_EQ(
        text.substr(text.find("\r\n") + 2),
        "9223372036854775807\t-9223372036854775808\t-1\t0\t00FF1A\t\t\t\t0.1\t-0\t5e-324\r\n");
}

TEST_F(LocalDocumentTest, AResultOfManyRowsKeepsThemAllInOrderForEveryExport) {
    salesDatabase();
    // Enough rows for many stored pieces, and one value larger than any of them and than the
    // output buffer.
    report("Many.rep", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 40000) SELECT i, printf('%040d', i) AS padded, i * 0.5 AS half, "
                       "CASE i WHEN 20000 THEN zeroblob(600000) END AS wide FROM n");
    auto document = open("Many.rep");
    document->refreshDocument();
    const std::string first = exportText(*document, "Many.txt");
    std::string expected = "i\tpadded\thalf\twide\r\n";
    // Builds the expected text without the engine. The half column is i / 2 with ".5" added for
    // odd numbers, so 7 gives 3.5 and 8 gives 4. Row 20000 holds a blob of 600000 zero bytes,
    // which is 1200000 digits as hex.
    for (int i = 1; i <= 40000; ++i) {
        // Room for the 40 digits and the closing zero.
        char padded[48];
        std::snprintf(padded, sizeof padded, "%040d", i);
        expected += std::to_string(i) + "\t" + padded + "\t" + std::to_string(i / 2) +
                    (i % 2 ? ".5" : "") + "\t" + (i == 20000 ? std::string(1200000, '0') : "") +
                    "\r\n";
    }
    // Compared whole without printing megabytes on a failure.
    EXPECT_TRUE(first == expected) << first.size() << " bytes instead of " << expected.size();
    // A second export without another refresh must find the stored rows complete and unchanged.
    EXPECT_TRUE(exportText(*document, "Again.txt") == expected);
}

// An export tells how far it has come every few thousand rows and when it has written all.
TEST_F(LocalDocumentTest, AnExportTellsTheRowsItHasWritten) {
    salesDatabase();
    report("Rows.rep", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 10000) SELECT i FROM n");
    std::vector<std::uint64_t> told;
    // Built here instead of through application() because the test needs its own progress callback
    // as the last argument.
    auto app = reportapp::local::LocalApplicationFactory(
                   m_folder.string(), {}, {}, [] { return std::string(kRunDateTime); },
                   [&told](std::uint64_t rows) { told.push_back(rows); })
                   .create();
    auto document = app->applicationDocuments()->openDocument(at("Rows.rep"));
    document->refreshDocument();
    exportText(*document, "Rows.txt");
    // A call comes after each 4096 rows, and a last one with the total: 10000 rows give 4096, 8192
    // and 10000.
    EXPECT_EQ(told, (std::vector<std::uint64_t>{4096, 8192, 10000}));
}

TEST_F(LocalDocumentTest, RefreshBindsThePromptsCurrentValues) {
    salesDatabase();
    report("Region.rep", "SELECT product, units FROM sales WHERE region = :region ORDER BY product",
           kRegionPrompt);
    auto document = open("Region.rep");
    // No value has been set yet, so this refresh uses North from the report file.
    document->refreshDocument();
    EXPECT_EQ(exportText(*document, "Region.txt"), "product\tunits\r\nGadget\t3\r\nWidget\t10\r\n");

    auto variables = document->variables();
    // add with a name that exists gives the existing variable, so this changes the prompt and
    // creates no second one.
    variables->add("Enter region:")->setValue("South");
    EXPECT_EQ(variables->variableByName("Enter region:")->variableValue(), "South");
    // A new value has no effect on the stored rows until the document is refreshed again.
    document->refreshDocument();
    EXPECT_EQ(exportText(*document, "Region.txt"), "product\tunits\r\nWidget\t7\r\n");
}

TEST_F(LocalDocumentTest, ValuesAreBoundAsTextNeverSpliced) {
    salesDatabase();
    // The variable declares no param, so its name serves as the parameter, and the one value fills
    // both the $ and the @ form.
    report("Note.rep", "SELECT region FROM sales WHERE note = $note OR region = @note",
           "[[variables]]\nname = 'note'\nvalue = ''\nprompt = true\n");
    auto document = open("Note.rep");
    auto note = document->variables()->variableByName("note");
    for (const char* value : {"x'y", "' OR '1'='1", "North'; DROP TABLE sales; --"}) {
        note->setValue(value);
        document->refreshDocument();
        // Only x'y equals a stored note, that of the South row. The other two match nothing and
        // leave the header; had the last one been run as SQL, the table would be gone.
        const std::string expected =
            value == std::string("x'y") ? "region\r\nSouth\r\n" : "region\r\n";
        EXPECT_EQ(exportText(*document, "Note.txt"), expected) << value;
    }
    // Text affinity of the compared column makes a numeric text compare as a number.
    report("Units.rep", "SELECT product FROM sales WHERE units = :units",
           "[[variables]]\nname = 'units'\nvalue = '7'\nprompt = true\n");
    // The value is the text 7, but the units column is an INTEGER, so SQLite converts it for the
    // comparison and finds the row with 7 units.
    auto units = open("Units.rep");
    units->refreshDocument();
    EXPECT_EQ(exportText(*units, "Units.txt"), "product\r\nWidget\r\n");
}

TEST_F(LocalDocumentTest, VariablesKeepFileOrderAndAddCreatesAMissingOne) {
    salesDatabase();
    report("Two.rep", "SELECT 1 AS one",
           std::string(kRegionPrompt) + "[[variables]]\nname = 'b'\nvalue = 'v'\nprompt = false\n");
    auto document = open("Two.rep");
    auto variables = document->variables();
    std::vector<std::string> names;
    // A question mark marks the prompts, so one list checks both the order and the flags.
    for (const auto& variable : variables->items())
        names.push_back(variable->variableName() + (variable->promptFlag() ? "?" : ""));
    EXPECT_THAT(names, ElementsAre("Enter region:?", "b"));
    // A variable the file does not declare is created, and it is no prompt.
    auto added = variables->add("extra");
    EXPECT_FALSE(added->promptFlag());
    EXPECT_EQ(variables->items().size(), 3u);
    // Adding b again returns the declared variable with its value, where a new one would not have
    // the v.
    EXPECT_EQ(variables->add("b")->variableValue(), "v");
    EXPECT_THAT(describe([&] { variables->variableByName("nope"); }), HasSubstr("\"nope\""));
}

TEST_F(LocalDocumentTest, RefreshFailuresNameTheReportAndTheCause) {
    salesDatabase();
    struct Case {
        const char* query;
        const char* variables;
        const char* cause;
    };
    // One query for each cause. The DELETE in the fourth case must not run, and the last one is
    // refused because a report needs columns to show.
    const Case cases[] = {
        {"SELECT * FROM sales WHERE region = :region", "",
         "no variable gives a value for the query's parameter \":region\""},
        {"SELECT * FROM sales WHERE region = ?", "",
         "the query uses a positional parameter (\"?\"); name it (:name) and give it a variable"},
        {"SELECT regio FROM sales", "", "no such column: regio"},
        {"SELECT 1; DELETE FROM sales", "", "the query holds more than one SQL statement"},
        {"-- nothing", "", "the query is empty"},
        {"DELETE FROM sales", "", "the query returns no columns"},
    };
    for (const Case& c : cases) {
        // The same file name is used for each case; open creates a new application each time, so
        // the cases do not affect each other.
        const std::string path = report("Bad.rep", c.query, c.variables);
        auto document = open("Bad.rep");
        // The message is compared whole: the report's full path first, then the cause.
        EXPECT_EQ(describe([&] { document->refreshDocument(); }),
                  "Cannot refresh report \"" + path + "\": " + c.cause)
            << c.query;
    }
    // A trailing comment after the statement is fine.
    report("Comment.rep", "SELECT 1 AS one; -- done");
    EXPECT_NO_THROW(open("Comment.rep")->refreshDocument());
}

TEST_F(LocalDocumentTest, AMissingDatabaseIsNamedAndNeverCreated) {
    const std::string path = write("Lost.rep", "database = 'lost.db'\nquery = 'SELECT 1'\n");
    auto document = open("Lost.rep");
    EXPECT_EQ(describe([&] { document->refreshDocument(); }),
              "Cannot refresh report \"" + path + "\": the database \"" + at("lost.db") +
                  "\" does not exist");
    // A plain SQLite open creates a missing file, so the refresh has to avoid that; an empty
    // database left behind would hide the real error next time.
    EXPECT_FALSE(std::filesystem::exists(at("lost.db")));

    // The file exists, so this failure comes from SQLite reading the content, not from the check
    // for a missing file.
    write("notadb.db", "plain text, not a database, but long enough to have a header...");
    write("Text.rep", "database = 'notadb.db'\nquery = 'SELECT * FROM sales'\n");
    EXPECT_THAT(describe([&] { open("Text.rep")->refreshDocument(); }),
                HasSubstr("file is not a database"));
}

TEST_F(LocalDocumentTest, ADatabaseIsOpenedReadOnly) {
    salesDatabase();
    // RETURNING gives the INSERT a result column, so it gets past the check for queries without
    // columns and has to be stopped by the read-only database.
    report("Write.rep", "INSERT INTO sales(region) VALUES ('West') RETURNING region");
    auto document = open("Write.rep");
    EXPECT_THAT(describe([&] { document->refreshDocument(); }), HasSubstr("readonly"));
}

// The four exports, called as the job calls them.
struct ExportFormat {
    const char* extension;
    // The path is passed as a variable the caller owns, because the parameter is a non-const
    // reference.
    void (*exportTo)(reportapp::ReportDocument& document, std::string& path);
};
const ExportFormat kFormats[] = {
    {".xls", [](reportapp::ReportDocument& d, std::string& p) { d.exportAsExcel(p); }},
    {".pdf", [](reportapp::ReportDocument& d, std::string& p) { d.exportPdf(p); }},
    {".rtf", [](reportapp::ReportDocument& d, std::string& p) { d.exportAsRtf(p); }},
    {".txt", [](reportapp::ReportDocument& d, std::string& p) { d.exportAsText(p); }},
};

// A way a document comes to its export without the rows of a good refresh: the report's
// query, what is done to the opened document, and the reason the export then gives.
struct NoGoodRefresh {
    const char* way;
    const char* query;
    // Brings the opened document into the state to be tested; for the case without a refresh it
    // does nothing.
    void (*prepare)(reportapp::ReportDocument& document);
    // Just the beginning of the reason is compared, since the rest can depend on the system, such
    // as the folder's name.
    const char* reason;
    reportapp::ResultStoreLimits limits;
};
void refreshFails(reportapp::ReportDocument& document) {
    EXPECT_THROW(document.refreshDocument(), ReportError);
}
// No temporary folder has this much free, so the store fails as on a full disk; it first
// looks after a few MiB of rows, which this query passes.
const reportapp::ResultStoreLimits kFullTemporaryDisk{.minTempFree = std::uint64_t{1} << 62};
// The queries are put between single quotes in the report file, so they must not hold any
// themselves; that is why the printf format stands in double quotes, which SQLite accepts as text
// here. The first query prepares well and fails once json reads 'one'. The second makes 60000 rows
// of about 100 characters, roughly 6 MB.
const NoGoodRefresh kNoGoodRefresh[] = {
    {"a runtime SQL error",
     "SELECT id, json(name) FROM t",
     refreshFails,
     "its last refresh failed: malformed JSON",
     {}},
    {"a full temporary disk",
     "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 60000) "
     "SELECT x, printf(\"%0100d\", x) AS padding FROM c",
     refreshFails, "its last refresh failed: the temporary folder", kFullTemporaryDisk},
    {"no refresh",
     "SELECT id, name FROM t",
     [](reportapp::ReportDocument&) {},
     "it has not been refreshed",
     {}},
};

TEST_F(LocalDocumentTest, WithoutAGoodRefreshNoExportReplacesTheOlderOutput) {
    database("t.db", "CREATE TABLE t(id, name); INSERT INTO t VALUES (1, 'one'), (2, 'two');");
    for (const NoGoodRefresh& c : kNoGoodRefresh) {
        for (const ExportFormat& format : kFormats) {
            SCOPED_TRACE(std::string(c.way) + ", " + format.extension);
            // The explicit length of 14 keeps the zero byte at the end of the text, and the
            // extension makes the content differ by format, so a changed or exchanged file would
            // be noticed.
            const std::string older = std::string("older\r\noutput\0", 14) + format.extension;
            const std::string name = std::string("out/Report") + format.extension;
            // Each combination starts with the older output and nothing else, so the listing at
            // the end shows a leftover of this export alone.
            std::filesystem::remove_all(at("out"));
            write(name, older);
            const std::string path =
                write("Report.rep", std::string("database = 't.db'\nquery = '") + c.query + "'\n");
            // Built directly because the limits differ by case; application() would use the
            // defaults.
            auto document = reportapp::local::LocalApplicationFactory(at(""), c.limits)
                                .create()
                                ->applicationDocuments()
                                ->openDocument(path);
            c.prepare(*document);
            std::string target = at(name);
            EXPECT_THAT(describe([&] { format.exportTo(*document, target); }),
                        ::testing::StartsWith("Cannot export report \"" + path + "\" to \"" +
                                              target + "\": " + c.reason));
            // The export fails before it touches the target, so the older output is still there
            // byte for byte.
            EXPECT_EQ(read(name), older);
            EXPECT_THAT(filesIn("out"), ElementsAre(std::string("Report") + format.extension));
        }
    }
}

TEST_F(LocalDocumentTest, AFailedRefreshKeepsNoRowsOfTheOneBefore) {
    salesDatabase();
    report("Region.rep", "SELECT product FROM sales WHERE region = :region", kRegionPrompt);
    auto document = open("Region.rep");
    document->refreshDocument();
    // The first refresh succeeded and its rows are stored. Moving the database away makes the
    // second one fail.
    std::filesystem::rename(at("sales.db"), at("moved.db"));
    EXPECT_THROW(document->refreshDocument(), ReportError);
    // The export repeats the reason of the failed refresh. If the document still had the earlier
    // rows, it would write old data as if it were current.
    EXPECT_THAT(describe([&] { exportText(*document, "Region.txt"); }),
                HasSubstr("does not exist"));
    EXPECT_FALSE(std::filesystem::exists(at("Region.txt")));
}

TEST_F(LocalDocumentTest, AFailedExportKeepsTheOldFileAndLeavesNoTemporaryFile) {
    salesDatabase();
    report("Region.rep", "SELECT product FROM sales WHERE region = :region", kRegionPrompt);
    write("out/Region.txt", "old");
    auto document = open("Region.rep");
    document->refreshDocument();

    // The PDF exporter is not ours to break, so a folder in the way makes the rename fail.
    std::filesystem::create_directories(at("out/Blocked.txt"));
    std::string blocked = at("out/Blocked.txt");
    EXPECT_EQ(describe([&] { document->exportAsText(blocked); }),
              "Cannot write \"" + blocked + "\": it is a folder");

    // Without write permission on the folder no temporary file can be created in it, so the export
    // fails at its start and not at the rename.
    std::filesystem::permissions(at("out"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    std::string target = at("out/Region.txt");
    if (::access(at("out").c_str(), W_OK) != 0) { // root may write anyway
        EXPECT_EQ(describe([&] { document->exportAsText(target); }),
                  "Cannot write \"" + target + "\": Permission denied");
    }
    // The permission is given back before the checks go on, because the same folder must take a
    // good export below.
    std::filesystem::permissions(at("out"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(read("out/Region.txt"), "old");
    EXPECT_THAT(filesIn("out"), ElementsAre("Blocked.txt", "Region.txt"));

    // The same document exports well after two refused attempts: a failed export costs it neither
    // its rows nor its state.
    document->exportAsText(target);
    EXPECT_EQ(read("out/Region.txt"), "product\r\nWidget\r\nGadget\r\n");
    EXPECT_THAT(filesIn("out"), ElementsAre("Blocked.txt", "Region.txt"));

    // An export does not create missing folders; it reports them.
    std::string missing = at("nowhere/Region.txt");
    EXPECT_EQ(describe([&] { document->exportAsText(missing); }),
              "Cannot write \"" + missing + "\": No such file or directory");
}

TEST_F(LocalDocumentTest, AClosedDocumentRefusesEveryOperation) {
    salesDatabase();
    report("Region.rep", "SELECT product FROM sales");
    auto document = open("Region.rep");
    document->refreshDocument();
    document->closeDocument();
    EXPECT_THROW(document->refreshDocument(), ReportError);
    // Even the name is refused after the close, not just the work on the database.
    EXPECT_THROW(document->documentName(), ReportError);
    std::string path = at("Region.txt");
    EXPECT_THROW(document->exportAsText(path), ReportError);
}

// How the database of a report changes between two refreshes of one application, which
// keeps its connection in between: the later refresh reads the file as it is now.
struct DatabaseChange {
    const char* way;
    const char* sql; // run on the database by another connection; none: the file changes
    bool replaced;   // the file is replaced by another one (else overwritten in place)
    bool keepTime;   // the file's time stays as it was, as coarse file times can show it
    bool writeAhead; // the database is in write-ahead mode, so writes leave the file alone
    // The text export expected from the second refresh.
    const char* after;
};
const char* const kUpdate = "UPDATE t SET v = 'new'";
const char* const kAddColumn = "ALTER TABLE t ADD COLUMN w DEFAULT 'w'";
// Several changes are hard to notice from outside: with the time set back, or with the write going
// to the write-ahead log, the file's time gives no hint, and the last case keeps the size as well.
// The added column also changes the shape of SELECT *, so a statement prepared earlier cannot
// simply be run again.
const DatabaseChange kDatabaseChanges[] = {
    {"a row written by another connection", kUpdate, false, false, false, "v\r\nnew\r\n"},
    {"a row written, the file's time unchanged", kUpdate, false, true, false, "v\r\nnew\r\n"},
    {"a row written in write-ahead mode", kUpdate, false, false, true, "v\r\nnew\r\n"},
    {"a column added", kAddColumn, false, false, false, "v\tw\r\nold\tw\r\n"},
    {"a column added, the file's time unchanged", kAddColumn, false, true, false,
     "v\tw\r\nold\tw\r\n"},
    {"a column added in write-ahead mode", kAddColumn, false, false, true, "v\tw\r\nold\tw\r\n"},
    {"the file replaced by another", nullptr, true, false, false, "v\r\nnew\r\n"},
    {"the file overwritten with one of the same size and header", nullptr, false, false, false,
     "v\r\nnew\r\n"},
};

TEST_F(LocalDocumentTest, ALaterRefreshSeesTheDatabaseAsItIsNow) {
    namespace fs = std::filesystem;
    const char* const kTable = "CREATE TABLE t(v TEXT); INSERT INTO t VALUES ";
    write("T.rep", "database = 't.db'\nquery = 'SELECT * FROM t'\n");
    for (const DatabaseChange& c : kDatabaseChanges) {
        SCOPED_TRACE(c.way);
        fs::remove(at("t.db"));
        fs::remove(at("other.db"));
        // The mode is set before the table is created and is stored in the database file, so later
        // connections use it too.
        database("t.db", std::string(c.writeAhead ? "PRAGMA journal_mode = WAL;" : "") + kTable +
                             "('old')");
        // Built by the same statements with a value of the same length, so it has the same size
        // and header as t.db, and just the row differs.
        database("other.db", std::string(kTable) + "('new')");
        // Written a while ago, as a report's database usually is.
        const auto written = fs::last_write_time(at("t.db")) - std::chrono::hours(1);
        fs::last_write_time(at("t.db"), written);
        // One application serves both refreshes; with a new one there would be no kept connection
        // to go stale.
        auto app = application();
        auto first = app->applicationDocuments()->openDocument(at("T.rep"));
        first->refreshDocument();
        EXPECT_EQ(exportText(*first, "T.txt"), "v\r\nold\r\n");

        // The rename puts a different file under the name, while the copy writes into the file
        // that is already there. A connection that holds the file open sees the second but not the
        // first.
        if (c.sql)
            database("t.db", c.sql);
        else if (c.replaced)
            fs::rename(at("other.db"), at("t.db"));
        else
            fs::copy_file(at("other.db"), at("t.db"), fs::copy_options::overwrite_existing);
        if (c.keepTime)
            fs::last_write_time(at("t.db"), written);

        // A second document of the same report, so what could be out of date is what the
        // application keeps, not the document.
        auto later = app->applicationDocuments()->openDocument(at("T.rep"));
        later->refreshDocument();
        EXPECT_EQ(exportText(*later, "T.txt"), c.after);
    }
}

// A query that changes how its connection locks the file leaves nothing behind for the
// refreshes after it: another process can still write the database.
TEST_F(LocalDocumentTest, AQueryThatChangesItsConnectionsLockingLeavesTheDatabaseWritable) {
    salesDatabase();
    report("Lock.rep", "PRAGMA locking_mode = EXCLUSIVE");
    auto app = application();
    auto document = app->applicationDocuments()->openDocument(at("Lock.rep"));
    document->refreshDocument();
    EXPECT_EQ(exportText(*document, "Lock.txt"), "locking_mode\r\nexclusive\r\n");
    // The application still lives here. If its connection held an exclusive lock, this update
    // would fail with an error that database() throws.
    EXPECT_NO_THROW(database("sales.db", "UPDATE sales SET units = units + 1"));
}

// A job may refresh on more than one thread at once, as when it gave up waiting on an
// export: each refresh has a connection of its own.
TEST_F(LocalDocumentTest, RefreshesOfOneApplicationMayRunOnSeveralThreadsAtOnce) {
    salesDatabase();
    report("Region.rep", "SELECT product FROM sales WHERE region = :region ORDER BY product",
           kRegionPrompt);
    auto app = application();
    // Counts mismatches and errors across the threads; it is atomic because all four add to it.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Odd threads ask for North and even ones for South, each with its own document and output
    // file. Values or rows that crossed between refreshes would give the wrong products.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            const std::string name = "out" + std::to_string(t) + ".txt";
            const char* expected =
                t % 2 ? "product\r\nGadget\r\nWidget\r\n" : "product\r\nWidget\r\n";
            for (int i = 0; i < 50; ++i) {
                try {
                    auto document = app->applicationDocuments()->openDocument(at("Region.rep"));
                    document->variables()
                        ->variableByName("Enter region:")
                        ->setValue(t % 2 ? "North" : "South");
                    document->refreshDocument();
                    if (exportText(*document, name) != expected)
                        ++wrong;
                } catch (const ReportError&) {
                    // An exception that leaves a thread's function ends the process, so errors are
                    // counted here.
                    ++wrong;
                }
            }
        });
    // The threads use the locals by reference, so they have to end before the count is read and
    // the locals go away.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

// The interrupt holds: a refresh started after it is stopped too.
TEST_F(LocalDocumentTest, ARunningRefreshCanBeInterruptedFromAnotherThread) {
    salesDatabase();
    // A query that runs for a very long time unless stopped.
    report("Forever.rep", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                          "SELECT count(*) AS c FROM n");
    report("Region.rep", "SELECT product FROM sales");
    auto app = application();
    // The long query runs on the connection that an earlier refresh left open.
    app->applicationDocuments()->openDocument(at("Region.rep"))->refreshDocument();
    // Opened before the watchdog starts, because an interrupt reaches the documents that are open
    // at the time.
    auto document = app->applicationDocuments()->openDocument(at("Forever.rep"));
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        while (!done) {
            // Repeated every 20 ms, so an interrupt also arrives while the query is running, not
            // just before it starts.
            app->interrupt();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const std::string description = describe([&] { document->refreshDocument(); });
    // Set before the join, or the watchdog would loop forever.
    done = true;
    watchdog.join();
    EXPECT_THAT(description, HasSubstr("the refresh was interrupted"));
}

// An interrupt ends the work of the documents open at the time for good, as ending the
// application's process would; a document opened afterwards works.
TEST_F(LocalDocumentTest, AfterAnInterruptTheDocumentsOpenThenNeitherExportNorRefresh) {
    salesDatabase();
    report("Region.rep", "SELECT product FROM sales WHERE region = 'South'");
    write("out/Region.txt", "old");
    auto app = application();
    auto document = app->applicationDocuments()->openDocument(at("Region.rep"));
    document->refreshDocument();
    app->interrupt();
    std::string target = at("out/Region.txt");
    // The rows of the good refresh are still from before the interrupt, yet the export is refused;
    // the older file stays.
    EXPECT_THAT(describe([&] { document->exportAsText(target); }),
                HasSubstr("\": the export was interrupted"));
    EXPECT_THAT(describe([&] { document->refreshDocument(); }),
                HasSubstr("\": the refresh was interrupted"));
    EXPECT_EQ(read("out/Region.txt"), "old");
    EXPECT_THAT(filesIn("out"), ElementsAre("Region.txt"));

    // The same application goes on working: this document was opened after the interrupt and is
    // not touched by it.
    auto later = app->applicationDocuments()->openDocument(at("Region.rep"));
    later->refreshDocument();
    later->exportAsText(target);
    EXPECT_EQ(read("out/Region.txt"), "product\r\nWidget\r\n");
}

TEST_F(LocalDocumentTest, AnExportInterruptedWhileItRunsLeavesTheOlderFileAndNoTemporaryFile) {
    salesDatabase();
    // Long enough to export that the interrupt comes while it runs.
    report("Long.rep", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 300000) SELECT i, 'row ' || i AS name FROM n");
    write("out/Long.pdf", "old");
    // The export is under way once it tells the rows it has written.
    std::atomic<bool> writing{false};
    auto app = reportapp::local::LocalApplicationFactory(
                   m_folder.string(), {}, {}, [] { return std::string(kRunDateTime); },
                   [&writing](std::uint64_t) { writing = true; })
                   .create();
    auto document = app->applicationDocuments()->openDocument(at("Long.rep"));
    document->refreshDocument();
    // Cleared after the refresh, so from here on the flag can be set by the export alone.
    writing = false;
    std::string description;
    std::thread exporting(
        [&] { description = describe([&] { document->exportPdf(at("out/Long.pdf")); }); });
    // The wait is bounded at 30000 steps of at least a millisecond each, so an export that reports
    // no progress fails the test instead of hanging it.
    for (int wait = 0; !writing && wait < 30000; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app->interrupt();
    // The description is written by the other thread and may be read only after this join.
    exporting.join();
    EXPECT_EQ(description, "Cannot export report \"" + at("Long.rep") + "\" to \"" +
                               at("out/Long.pdf") + "\": the export was interrupted");
    EXPECT_EQ(read("out/Long.pdf"), "old");
    EXPECT_THAT(filesIn("out"), ElementsAre("Long.pdf"));
}

// Whenever the interrupt comes, an export either puts its whole file in place and succeeds,
// or fails and leaves the older file: never both, never neither.
TEST_F(LocalDocumentTest, AnExportEndsEitherCommittedOrInterrupted) {
    salesDatabase();
    report("Region.rep", "SELECT product FROM sales WHERE region = 'North'");
    std::string target = at("out/Region.txt");
    // Each round interrupts a microsecond later than the one before, from 0 to 199 after the
    // start. An interrupted document is finished for good, so each round needs a new application
    // and document.
    for (int round = 0; round < 200; ++round) {
        write("out/Region.txt", "old");
        auto app = application();
        auto document = app->applicationDocuments()->openDocument(at("Region.rep"));
        document->refreshDocument();
        // Both threads leave from this flag. The loops spin instead of sleeping because a sleep is
        // far coarser than the microsecond steps.
        std::atomic<bool> started{false};
        std::thread interrupting([&] {
            // Spread over the export's whole course, from its checks to its rename.
            while (!started) {
            }
            const auto at = std::chrono::steady_clock::now() + round * std::chrono::microseconds(1);
            while (std::chrono::steady_clock::now() < at) {
            }
            app->interrupt();
        });
        started = true;
        const std::string description = describe([&] { document->exportAsText(target); });
        interrupting.join();
        // Which outcome a round gets depends on timing and both are right; what counts is that the
        // file agrees with what the export reported.
        if (description == "no error")
            EXPECT_EQ(read("out/Region.txt"), "product\r\nWidget\r\nGadget\r\n") << round;
        else
            EXPECT_EQ(read("out/Region.txt"), "old") << round << ": " << description;
        EXPECT_THAT(filesIn("out"), ElementsAre("Region.txt")) << round;
    }
}

// The temporary file's name is short, so every final name the folder takes can be written.
TEST_F(LocalDocumentTest, TheLongestNamesAFolderTakesExport) {
    salesDatabase();
    report("Region.rep", "SELECT product FROM sales WHERE region = 'South'");
    auto document = open("Region.rep");
    document->refreshDocument();
    // 255 bytes is the usual limit for a file name on Linux. A temporary name made by adding to
    // the final one would exceed it for the longer sizes.
    for (const std::size_t size : {238u, 251u, 255u}) {
        // The four characters of the extension count towards the size.
        const std::string name = std::string(size - 4, 'n') + ".txt";
        EXPECT_EQ(exportText(*document, name), "product\r\nWidget\r\n") << size;
    }
}

// Declared formats change what documents show, never the text export's raw values; a
// declared column the result lacks is a warning and nothing more.
TEST_F(LocalDocumentTest, DeclaredFormatsLeaveTheTextExportRawAndWarnOfAMissingColumn) {
    salesDatabase();
    const std::string query =
        "SELECT product, amount, amount / 3 AS third, '2024-01-05' AS day FROM sales";
    report("Plain.rep", query);
    report("Formatted.rep", query, R"(
[[columns]]
name = "amount"
format = "#,##0.00"
[[columns]]
name = "day"
type = "date"
format = "dd.mm.yyyy"
[[columns]]
name = "Revnue"
format = "0"
)");
    // Collects the application's warnings, which go to the third argument of the factory.
    std::vector<std::string> warnings;
    auto app = reportapp::local::LocalApplicationFactory(
                   m_folder.string(), {},
                   [&warnings](const std::string& message) { warnings.push_back(message); })
                   .create();
    auto plain = app->applicationDocuments()->openDocument(at("Plain.rep"));
    auto formatted = app->applicationDocuments()->openDocument(at("Formatted.rep"));
    plain->refreshDocument();
    formatted->refreshDocument();
    // Two reports were refreshed and one warning came: Plain.rep declares no formats, and the two
    // columns that Formatted.rep declares correctly cause none.
    EXPECT_THAT(warnings, ElementsAre("the report file \"" + at("Formatted.rep") +
                                      "\" declares a format for the column \"Revnue\", which its "
                                      "result does not have"));

    const std::string text = exportText(*formatted, "Formatted.txt");
    EXPECT_EQ(text, exportText(*plain, "Plain.txt"));
    // A third of 1250.5 is written with all the digits the number needs, although the report
    // declares formats for its neighbours.
    EXPECT_THAT(text, HasSubstr("Widget\t1250.5\t416.8333333333333\t2024-01-05\r\n"));
    std::string rtf = at("Formatted.rtf");
    formatted->exportAsRtf(rtf);
    // The same row as a document shows it: the amount grouped with two decimals, the third without
    // a format cut to 15 significant digits, and the date in its declared order. \qr aligns the
    // numbers right, \ql the date left.
    EXPECT_THAT(read("Formatted.rtf"), HasSubstr("\\qr 1,250.50\\cell 416.833333333333\\cell"
                                                 "\\ql 05.01.2024\\cell"));
    // The exports add no warning of their own; the one from the refresh is still the only one.
    EXPECT_EQ(warnings.size(), 1u);
}

} // namespace
} // namespace vantrel::testing
