/*
 * Gives each test a folder of its own and the helpers to fill it, read it back and open reports in
 * it. The constructor creates the folder under the running test's name, the helpers work on names
 * relative to it, and the destructor removes it with all its content. Failures while building test
 * data are thrown as runtime errors, so a test does not go on with half its input.
 */
#include "EngineFixture.h"

#include "reportapp/local/LocalApplicationFactory.h"
#include "support/UniqueFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantrel::testing {

EngineFixture::EngineFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        "vantrel-engine-" + std::string(info->test_suite_name()) + "-" + info->name();
    // A test name may hold characters such as a slash, which would split the path. The cast is
    // needed because isalnum is undefined for negative char values.
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }, '_');
    m_folder = support::makeUniqueFolder(name);
}

EngineFixture::~EngineFixture() {
    std::error_code ignored;
    // Without write permission on the folder its entries could not be removed. Errors are dropped
    // in both steps because a destructor must not throw.
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_folder, ignored);
}

// An empty name gives the folder itself with a trailing slash. A full path as the name would
// replace the folder, as the path operator does.
std::string EngineFixture::at(const std::string& name) const {
    return (m_folder / name).string();
}

std::string EngineFixture::write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = m_folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

// A file that is missing reads as empty text, so a test that must tell the two apart has to check
// the folder as well.
std::string EngineFixture::read(const std::string& name) const {
    std::ifstream in(m_folder / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An existing file is opened and changed, not replaced. Tests use this to write to a database that
// an application has already read.
std::string EngineFixture::database(const std::string& name, const std::string& sql) const {
    const std::string path = at(name);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message belongs to SQLite and is copied before it is freed; the connection is closed
    // before the error is thrown, so neither leaks.
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot build " + path + ": " + text);
    return path;
}

std::vector<std::string> EngineFixture::filesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator promises no order, and tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The notes are chosen for the exports: a NULL, a real tab, a doubled quote that SQL stores as
// x'y, and characters outside ASCII.
std::string EngineFixture::salesDatabase() const {
    return database("sales.db", R"(
        CREATE TABLE sales(region TEXT, product TEXT, amount REAL, units INTEGER, note TEXT);
        INSERT INTO sales VALUES
            ('North', 'Widget', 1250.5, 10, NULL),
            ('North', 'Gadget', 0.1, 3, 'tab	here'),
            ('South', 'Widget', 99.0, 7, 'x''y'),
            ('East', 'Gizmo', -3.25, 0, 'Zürich € 😀');
    )");
}

// Each call creates a new application. A test about what is kept between refreshes has to hold on
// to one.
std::shared_ptr<reportapp::ReportApplication> EngineFixture::application() const {
    return reportapp::local::LocalApplicationFactory(m_folder.string(), {}, {},
                                                     [] { return std::string(kRunDateTime); })
        .create();
}

// The application pointer is dropped on return, so the document must work without the caller
// holding it.
std::shared_ptr<reportapp::ReportDocument> EngineFixture::open(const std::string& name) const {
    return application()->applicationDocuments()->openDocument(at(name));
}

} // namespace vantrel::testing
