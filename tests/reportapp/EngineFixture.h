#pragma once

#include "reportapp/ReportApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vantrel::testing {

// The date and time that exports of the fixture's applications show as their run's.
inline constexpr const char* kRunDateTime = "2024-05-06 07:08";

// A fresh folder per test holding small report files and SQLite databases; removed after.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    // The full path of a name inside the folder.
    std::string at(const std::string& name) const;
    // Writes a file (folders created as needed) and answers its full path.
    std::string write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;
    // Creates a SQLite database by running the SQL script.
    std::string database(const std::string& name, const std::string& sql) const;
    // The names of the files directly in a folder of the fixture, sorted.
    std::vector<std::string> filesIn(const std::string& folder) const;

    // A database "sales.db" with a table sales(region, product, amount, note) of four rows.
    std::string salesDatabase() const;
    // An application over the fixture's folder as its profile folder, its clock at kRunDateTime.
    std::shared_ptr<reportapp::ReportApplication> application() const;
    // Opens a report file of the fixture through a fresh application.
    std::shared_ptr<reportapp::ReportDocument> open(const std::string& name) const;

    std::filesystem::path m_folder;
};

} // namespace vantrel::testing
