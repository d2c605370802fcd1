#include "env/KillProcess.h"

#include <algorithm>
#include <cctype>

namespace vantrel::env {
namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

void KillProcess(ProcessTable& table, std::string name) {
    const std::string sought = lowerCase(std::move(name));
    if (sought.empty())
        return; // an empty text would match every process
    try {
        const std::string me = table.currentUser();
        for (const ProcessInfo& process : table.list()) {
            const std::string candidate = lowerCase(trimmed(process.name));
            if (process.owner != me || candidate.find(sought) == std::string::npos)
                continue;
            try {
                table.end(process);
            } catch (const std::exception&) {
                // One process that cannot be ended must not keep the others running.
            }
        }
    } catch (const std::exception&) {
        // No process list: nothing to end, and nothing to report.
    }
}

} // namespace vantrel::env
