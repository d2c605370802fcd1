#include "reportapp/local/ResultTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

namespace vantrel::reportapp::local {
namespace {

using ::testing::HasSubstr;

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kGiB = 1024 * kMiB;

// Far more rows than any bound below lets through, so a bound that fails to hold fails the
// test instead of hanging it.
constexpr std::int64_t kMany = 2'000'000;

// `rows` rows of about 100 bytes each.
std::string rowsQuery(std::int64_t rows) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(rows) + ") SELECT i AS id, printf('%090d', i) AS padding FROM n";
}

// What copying a query's rows into a table gave: the failure's message ("" when none) and
// the rows copied.
struct Copy {
    std::string failure;
    std::uint64_t rows = 0;
};

Copy copyRows(const std::string& sql, ResultStoreLimits limits,
              ResultTable::FreeSpaceReader freeSpace) {
    SqliteConnection db(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    SqliteStatement query(db, sql);
    ResultTable table({"id", "padding"}, limits, std::move(freeSpace));
    Copy copy;
    try {
        table.append(query, {});
    } catch (const std::runtime_error& error) {
        copy.failure = error.what();
    }
    copy.rows = table.rowCount();
    return copy;
}

struct BoundCase {
    const char* name;
    std::int64_t rows;
    ResultStoreLimits limits;
    std::optional<std::uint64_t> free; // nothing: the free space cannot be read
    const char* failure;               // "" when every row is kept
};

const BoundCase kBoundCases[] = {
    {"within both bounds", 100'000, {16 * kGiB, 1 * kGiB}, 100 * kGiB, ""},
    {"too many bytes",
     kMany,
     {1 * kMiB, 1 * kGiB},
     100 * kGiB,
     "its rows take more than 1 MiB, the most a refresh may keep; raise the bound with "
     "--max-result-size or the job-file key \"max-result-size\""},
    {"an odd bound reads back as given",
     kMany,
     {1536 * 1024, 1 * kGiB},
     100 * kGiB,
     "more than 1536 KiB"},
    {"a nearly full disk",
     kMany,
     {16 * kGiB, 1 * kGiB},
     812 * kMiB + 5,
     "has only 812 MiB free, and a refresh must leave 1 GiB free there"},
    {"a small result never waits on the disk", 1000, {16 * kGiB, 1 * kGiB}, 0, ""},
    {"a result kept in memory counts against the bound",
     20,
     {1024, 1 * kGiB},
     100 * kGiB,
     "its rows take more than 1 KiB, the most a refresh may keep"},
    {"unreadable free space leaves it to SQLite", 100'000, {16 * kGiB, 1 * kGiB}, std::nullopt, ""},
};

TEST(ResultTable, ARefreshFailsAtTheBoundItMeetsSayingWhichAndHowToChangeIt) {
    for (const BoundCase& c : kBoundCases) {
        const Copy copy =
            copyRows(rowsQuery(c.rows), c.limits, [&c](const std::string&) { return c.free; });
        if (*c.failure == '\0') {
            EXPECT_EQ(copy.failure, "") << c.name;
            EXPECT_EQ(copy.rows, static_cast<std::uint64_t>(c.rows)) << c.name;
        } else {
            EXPECT_THAT(copy.failure, HasSubstr(c.failure)) << c.name;
        }
    }
}

TEST(ResultTable, TheFreeSpaceBoundNamesTheFolderAndTheWayOut) {
    std::string asked;
    const Copy copy =
        copyRows(rowsQuery(kMany), {16 * kGiB, 2 * kGiB}, [&](const std::string& folder) {
            asked = folder;
            return std::optional<std::uint64_t>(kGiB);
        });
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(copy.failure, "the temporary folder \"" + asked +
                                "\" has only 1 GiB free, and a refresh must leave 2 GiB free "
                                "there; free some space, move the temporary folder (SQLITE_TMPDIR "
                                "or TMPDIR), or lower the bound with --min-temp-free or the "
                                "job-file key \"min-temp-free\"");
}

// The disk fills while the rows are stored: the refresh stops at the next look, and the
// looks come every few MB, not every row.
TEST(ResultTable, FreeSpaceIsLookedAtEveryFewMegabytesWhileRowsAreStored) {
    int looks = 0;
    const Copy filling = copyRows(rowsQuery(kMany), {16 * kGiB, 1 * kGiB}, [&](const std::string&) {
        return std::optional<std::uint64_t>(++looks < 3 ? 50 * kGiB : 10 * kMiB);
    });
    EXPECT_THAT(filling.failure, HasSubstr("has only 10 MiB free"));
    EXPECT_EQ(looks, 3);
    EXPECT_GT(filling.rows, 50'000u); // at least 4 MiB of rows between two looks

    looks = 0;
    const Copy kept = copyRows(rowsQuery(200'000), {16 * kGiB, 1 * kGiB}, [&](const std::string&) {
        ++looks;
        return std::optional<std::uint64_t>(50 * kGiB);
    });
    EXPECT_EQ(kept.failure, "");
    EXPECT_EQ(kept.rows, 200'000u);
    EXPECT_GE(looks, 1);
    EXPECT_LE(looks, 10);
}

// `rows` rows of every kind of value SQLite gives, two in three with a long text.
std::string typedRowsQuery(std::int64_t rows) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(rows) +
           ") SELECT i - 5000 AS id, i * 0.25 AS real, CASE i % 3 WHEN 0 THEN NULL ELSE "
           "printf('%0200d', i) END AS text, x'0aff' AS blob FROM n LIMIT " +
           std::to_string(rows);
}

// What one row should read back as, in the form the test compares.
std::string expectedRow(std::int64_t i) {
    char real[32];
    std::snprintf(real, sizeof real, "%g", static_cast<double>(i) * 0.25);
    char text[210];
    std::snprintf(text, sizeof text, "%0200lld", static_cast<long long>(i));
    return "I" + std::to_string(i - 5000) + " R" + real + " " +
           (i % 3 == 0 ? std::string("N") : std::string("T") + text) + " T0AFF";
}

std::string rowText(const std::vector<Cell>& cells) {
    std::string text;
    for (const Cell& cell : cells) {
        if (!text.empty())
            text += ' ';
        switch (cell.type) {
        case Cell::Type::Null:
            text += "N" + cell.text;
            break;
        case Cell::Type::Integer:
            text += "I" + std::to_string(cell.integer);
            break;
        case Cell::Type::Real: {
            char real[32];
            std::snprintf(real, sizeof real, "%g", cell.real);
            text += std::string("R") + real;
            break;
        }
        case Cell::Type::Text:
            text += "T" + cell.text;
            break;
        }
    }
    return text;
}

// Small results stay in memory and larger ones move to the store while the rows come in;
// either way each row reads back in order with its types, as often as asked.
TEST(ResultTable, EveryRowReadsBackInOrderWithItsTypeWhateverTheResultsSize) {
    // About 150 bytes a row: the first sizes stay in memory, the others outgrow it.
    for (const std::int64_t rows : {0, 1, 10, 1000, 3000, 60'000}) {
        SCOPED_TRACE(rows);
        SqliteConnection db(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        SqliteStatement query(db, typedRowsQuery(rows));
        ResultTable table({"id", "real", "text", "blob"});
        table.append(query, {});
        ASSERT_EQ(table.rowCount(), static_cast<std::uint64_t>(rows));
        for (int pass = 0; pass < 2; ++pass) {
            std::int64_t i = 0;
            std::size_t wrong = 0;
            table.forEachRow([&](const std::vector<Cell>& cells) {
                ++i;
                if (rowText(cells) != expectedRow(i) && wrong++ == 0)
                    ADD_FAILURE() << "row " << i << ": " << rowText(cells);
            });
            EXPECT_EQ(i, rows);
            EXPECT_EQ(wrong, 0u);
        }
    }
}

} // namespace
} // namespace vantrel::reportapp::local
