/*
 * Checks how a report file is turned into a ReportFile, and what is said when it cannot be. The
 * tests write a small file through the fixture, hand its path to ReportFile::load, and then
 * compare either the loaded values or the ReportError that was thrown. Well-formed files cover
 * order, defaults and derived values. Malformed ones run through a table that pairs each text with
 * its exact message, so a change to the loader's wording or position counting has to be matched
 * there.
 */
#include "EngineFixture.h"

#include "reportapp/ReportError.h"
#include "reportapp/local/ReportFile.h"

#include <gmock/gmock.h>

namespace vantrel::testing {
namespace {

using reportapp::ReportError;
using reportapp::local::ReportFile;

class ReportFileTest : public EngineFixture {};

TEST_F(ReportFileTest, ReadsEveryKeyAndVariableInFileOrder) {
    const std::string path = write("reports/Sales.rep", R"(
name = "Sales by region"
title = "Sales"
database = "../data/sales.db"
query = "SELECT * FROM sales WHERE region = :region"

[[variables]]
name = "Enter region:"
value = "North"
prompt = true
param = "region"

[[variables]]
name = "currency"
value = "EUR"
prompt = false
)");
    const ReportFile report = ReportFile::load(path);
    EXPECT_EQ(report.name(), "Sales by region");
    EXPECT_EQ(report.title(), "Sales");
    // A relative database path is joined to the folder of the report file, not to the working
    // directory, and the ".." stays in the result instead of being resolved.
    EXPECT_EQ(report.database(), at("reports") + "/../data/sales.db");
    EXPECT_EQ(report.query(), "SELECT * FROM sales WHERE region = :region");
    // An ASSERT, not an EXPECT, because the indexing below would run past the end if fewer
    // variables were loaded.
    ASSERT_EQ(report.variables().size(), 2u);
    EXPECT_EQ(report.variables()[0].name, "Enter region:");
    EXPECT_EQ(report.variables()[0].value, "North");
    EXPECT_TRUE(report.variables()[0].prompt);
    EXPECT_EQ(report.variables()[0].param, "region");
    EXPECT_EQ(report.variables()[1].name, "currency");
    EXPECT_FALSE(report.variables()[1].prompt);
    // The second variable has no param key, so its name serves as the parameter. The first needs
    // an explicit one, since "Enter region:" cannot be an SQL parameter name.
    EXPECT_EQ(report.variables()[1].param, "currency");
}

TEST_F(ReportFileTest, NameDefaultsToTheFileStemAndTitleIsOptional) {
    const ReportFile report =
        ReportFile::load(write("Monthly Sales.rep", "database = 'a.db'\nquery = 'SELECT 1'\n"));
    // Only the extension is dropped; the space in the file name survives.
    EXPECT_EQ(report.name(), "Monthly Sales");
    EXPECT_FALSE(report.title());
    EXPECT_TRUE(report.variables().empty());
}

TEST_F(ReportFileTest, ReadsColumnFormatsAndGivesADateColumnTheIsoFormat) {
    const ReportFile report = ReportFile::load(write("Formats.rep", R"(
database = "a.db"
query = "SELECT 1"
[[columns]]
name = "Revenue"
format = "#,##0.00"
[[columns]]
name = "Day"
type = "date"
[[columns]]
name = "Shipped"
format = "dd.mm.yyyy"
)"));
    ASSERT_EQ(report.columns().size(), 3u);
    EXPECT_EQ(report.columns()[0].name, "Revenue");
    EXPECT_EQ(report.columns()[0].format.code(), "#,##0.00");
    EXPECT_EQ(report.columns()[0].format.kind(), reportapp::local::ColumnFormat::Kind::Number);
    // "Day" gives only a type, and the type "date" supplies this format code.
    EXPECT_EQ(report.columns()[1].format.code(), "yyyy-mm-dd");
    EXPECT_EQ(report.columns()[1].format.kind(), reportapp::local::ColumnFormat::Kind::Date);
    // "Shipped" gives only a format, so its kind is derived from the code "dd.mm.yyyy" without any
    // type key.
    EXPECT_EQ(report.columns()[2].format.kind(), reportapp::local::ColumnFormat::Kind::Date);
}

struct LoaderCase {
    const char* text;
    const char* expected; // what follows the file's path in the description
};

// Lines and columns count from 1. A wrong value is reported where the value starts: in "query = 3"
// the 3 is at column 9. An unknown key is reported at the key itself, and a key missing from a
// [[variables]] or [[columns]] entry at that entry's header. A missing top-level key has no
// position. For duplicates the second occurrence is named. Adding or removing a line in a text
// shifts the expected numbers.
const LoaderCase kLoaderCases[] = {
    {"database = 'a.db'\nquery = 'SELECT 1'\nname \"x\"\n",
     "line 3, column 6: expected '=', saw '\"'"},
    {"query = 'SELECT 1'\n", "the key \"database\" is missing"},
    {"database = 'a.db'\n", "the key \"query\" is missing"},
    {"database = 'a.db'\nquery = 3\n",
     "line 2, column 9: \"query\" must be a string, not an integer"},
    {"database = 'a.db'\nquery = 'SELECT 1'\ntitel = 'x'\n",
     "line 3, column 1: unknown key \"titel\""},
    {"database = 'a.db'\nquery = 'SELECT 1'\nvariables = 'x'\n",
     "line 3, column 13: \"variables\" must be an array of tables ([[variables]]), not a string"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[variables]]\nname = 'a'\nvalue = ''\n"
     "prompt = true\ndefault = 'b'\n",
     "line 7, column 1: unknown variable field \"default\""},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[variables]]\nname = 'a'\nvalue = ''\n"
     "prompt = 'yes'\n",
     "line 6, column 10: \"prompt\" in [[variables]] must be a boolean (true or false), not a "
     "string"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[variables]]\nname = 'a'\nprompt = true\n",
     "line 3, column 1: the key \"value\" in [[variables]] is missing"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[variables]]\nname = 'a'\nvalue = ''\n"
     "prompt = true\n[[variables]]\nname = 'a'\nvalue = ''\nprompt = false\n",
     "line 8, column 8: the variable \"a\" is defined twice"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[variables]]\nname = 'Enter region:'\n"
     "value = ''\nprompt = true\n",
     "line 3, column 1: the variable \"Enter region:\" needs a \"param\": \"Enter region:\" is "
     "no SQL parameter name"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[variables]]\nname = 'a'\nvalue = ''\n"
     "prompt = true\nparam = 'r'\n[[variables]]\nname = 'b'\nvalue = ''\nprompt = true\n"
     "param = 'r'\n",
     "line 8, column 1: the variables \"a\" and \"b\" both bind the parameter \"r\""},
    {"database = ''\nquery = 'SELECT 1'\n", "line 1, column 12: \"database\" must not be empty"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[variables]]\nname = \"Region\\u001b[2J\"\n"
     "value = ''\nprompt = true\nparam = 'r'\n",
     "line 4, column 8: the variable name \"Region\\x1B[2J\" holds a control character"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n\"ti\\u0000tle\" = 'x'\n",
     "line 3, column 1: unknown key \"ti\\x00tle\""},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[columns]]\nname = 'Revenue'\nformat = '0.00 €'\n",
     "line 5, column 10: the format \"0.00 €\" of the column \"Revenue\" is none of 0, 0.0…, "
     "#,##0, #,##0.0…, 0%, 0.0…% (numbers) or yyyy-mm-dd, dd.mm.yyyy, mm/dd/yyyy, dd/mm/yyyy "
     "(dates)"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[columns]]\nname = 'Day'\ntype = 'date'\n"
     "format = '#,##0'\n",
     "line 6, column 10: the date column \"Day\" needs a date format, not \"#,##0\""},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[columns]]\nname = 'Day'\ntype = 'datetime'\n",
     "line 5, column 8: the type \"datetime\" of the column \"Day\" is not \"date\", the one type "
     "known"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[columns]]\nname = 'Day'\n",
     "line 3, column 1: the column \"Day\" declares neither a \"format\" nor a \"type\""},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[columns]]\nname = 'A'\nformat = '0'\n"
     "[[columns]]\nname = 'A'\nformat = '0.0'\n",
     "line 7, column 8: the column \"A\" is declared twice"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[columns]]\nname = 'A'\nformat = '0'\nwidth = 3\n",
     "line 6, column 1: unknown column field \"width\""},
    {"database = 'a.db'\nquery = 'SELECT 1'\ncolumns = ['A']\n",
     "line 3, column 12: each entry of \"columns\" must be a table, not a string"},
    {"database = 'a.db'\nquery = 'SELECT 1'\n[[columns]]\nformat = '0'\n",
     "line 3, column 1: the key \"name\" in [[columns]] is missing"},
};

TEST_F(ReportFileTest, NamesTheFileThePlaceAndTheFaultOfEachBadFile) {
    for (const LoaderCase& c : kLoaderCases) {
        // Every case overwrites the same file, so nothing carries over from one to the next.
        const std::string path = write("Bad.rep", c.text);
        try {
            ReportFile::load(path);
            // This failure is non-fatal, so the remaining cases still run, and the text printed
            // identifies the one that loaded.
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const ReportError& error) {
            // The whole description is compared, so extra or missing words fail as well.
            EXPECT_EQ(error.description(),
                      "Cannot open report file \"" + path + "\": " + c.expected)
                << c.text;
            EXPECT_NE(error.number(), 0);
        }
    }
}

TEST_F(ReportFileTest, AMissingFileOrAFolderIsAReportError) {
    const std::string missing = at("Missing.rep");
    try {
        ReportFile::load(missing);
        // Reached only when load returns normally; it ends the test at once.
        FAIL();
    } catch (const ReportError& error) {
        // The tail is the system's own wording for a file that does not exist, and no line or
        // column precedes it.
        EXPECT_EQ(error.description(),
                  "Cannot open report file \"" + missing + "\": No such file or directory");
    }
    // Writing a file beneath it makes "Folder.rep" a directory, despite its extension.
    write("Folder.rep/inside", "");
    // Only the exception type is checked for a folder, which leaves the wording open.
    EXPECT_THROW(ReportFile::load(at("Folder.rep")), ReportError);
}

} // namespace
} // namespace vantrel::testing
