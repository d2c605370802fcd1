#include "env/StaleOutputs.h"

#include "reportapp/TemporaryOutputName.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace vantrel::env {
namespace {

namespace fs = std::filesystem;

struct Candidate {
    fs::path path;
    std::uint64_t process;
};

// Paths are UTF-8 in the core; going through char8_t keeps them so on every platform.
std::vector<Candidate> temporaryFiles(const std::string& folder) {
    std::vector<Candidate> found;
    std::error_code error;
    fs::directory_iterator it(fs::path(std::u8string(folder.begin(), folder.end())), error);
    if (error)
        return found;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        const std::u8string name = entry.path().filename().u8string();
        const auto process =
            reportapp::temporaryOutputProcess(std::string(name.begin(), name.end()));
        std::error_code typeError;
        // A link or a folder of that name is not what an export wrote.
        if (process && entry.symlink_status(typeError).type() == fs::file_type::regular)
            found.push_back({entry.path(), *process});
    }
    return found;
}

} // namespace

std::vector<std::string> removeStaleOutputs(const std::string& folder, ProcessTable& processes) {
    std::vector<std::string> removed;
    const std::vector<Candidate> candidates = temporaryFiles(folder);
    if (candidates.empty())
        return removed;
    std::set<std::uint64_t> running;
    try {
        for (const ProcessInfo& process : processes.list())
            running.insert(process.id);
    } catch (const std::exception&) {
        return removed; // without the list, any of them may still be written
    }
    for (const Candidate& candidate : candidates) {
        std::error_code error;
        if (running.count(candidate.process) == 0 && fs::remove(candidate.path, error)) {
            const std::u8string name = candidate.path.filename().u8string();
            removed.emplace_back(name.begin(), name.end());
        }
    }
    return removed;
}

} // namespace vantrel::env
