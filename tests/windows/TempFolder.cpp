/*
 * Creates and removes a scratch folder and reads and writes files in it as raw bytes or split into
 * lines; file names come in as UTF-8 and are widened before they join the path.
 */
#include "TempFolder.h"

#include "reportapp/com/WideText.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace vantrel::windows_test {

TempFolder::TempFolder() {
    static int counter = 0;
    // The process id keeps concurrent test programs apart and the counter keeps folders within one
    // apart: the second folder of process 1234 is vantrel-1234-2.
    m_path = std::filesystem::temp_directory_path() /
             ("vantrel-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload does not throw when something cannot be removed, such as a file
    // still held open, so the destructor stays quiet.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::file(const std::string& name) const {
    return reportapp::com::toUtf8((m_path / reportapp::com::toWide(name)).wstring());
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(m_path / reportapp::com::toWide(name), std::ios::binary);
    out << bytes;
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(m_path / reportapp::com::toWide(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> TempFolder::lines(const std::string& name) const {
    return fileLines(m_path / reportapp::com::toWide(name));
}

std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) {
        // getline drops only the newline, and binary mode leaves the carriage return of a CRLF
        // ending in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        result.push_back(line);
    }
    return result;
}

std::filesystem::path programFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).parent_path();
}

} // namespace vantrel::windows_test
