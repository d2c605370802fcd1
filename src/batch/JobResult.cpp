#include "batch/JobResult.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantrel::batch {
namespace {

const char* statusText(ReportStatus status) {
    switch (status) {
    case ReportStatus::Exported:
        return "exported";
    case ReportStatus::Failed:
        return "failed";
    case ReportStatus::NotRun:
        break;
    }
    return "not run";
}

// JSON string escaping; written by hand because it is all the JSON this program writes.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace

std::size_t JobResult::count(ReportStatus status) const {
    return static_cast<std::size_t>(
        std::count_if(reports.begin(), reports.end(),
                      [status](const ReportOutcome& outcome) { return outcome.status == status; }));
}

std::string JobResult::summaryLine() const {
    const std::size_t notRun = count(ReportStatus::NotRun);
    std::ostringstream line;
    line << "Exported " << count(ReportStatus::Exported) << " of " << reports.size()
         << (reports.size() == 1 ? " report, " : " reports, ") << count(ReportStatus::Failed)
         << " failed";
    if (notRun > 0)
        line << ", " << notRun << " not run";
    line << ", in " << durationText(elapsed);
    return line.str();
}

int JobResult::exitStatus() const {
    switch (outcome) {
    case JobOutcome::AllExported:
        return kExitOk;
    case JobOutcome::SomeFailed:
    case JobOutcome::Stopped:
        return kExitSomeFailed;
    case JobOutcome::CouldNotRun:
        break;
    }
    return kExitCouldNotRun;
}

void writeSummaryJson(const std::string& path, const JobResult& result) {
    std::ostringstream json;
    json << "{\n  \"summary\": " << quoted(result.summaryLine())
         << ",\n  \"duration_ms\": " << result.elapsed.count() << ",\n  \"reports\": [";
    const std::vector<ReportOutcome>& all = result.reports;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ReportOutcome& o = all[i];
        json << (i ? "," : "") << "\n    {\"path\": " << quoted(o.path)
             << ", \"output\": " << quoted(o.output)
             << ", \"status\": " << quoted(statusText(o.status)) << ", \"attempts\": " << o.attempts
             << ", \"duration_ms\": " << o.duration.count() << ", \"error\": " << quoted(o.error);
        if (!o.burstValue.empty())
            json << ", \"burst\": " << quoted(o.burstValue);
        json << "}";
    }
    json << (all.empty() ? "]\n}\n" : "\n  ]\n}\n");

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json.str();
    out.flush();
    if (!out)
        throw std::runtime_error("Cannot write the run summary to \"" + path + "\"");
}

std::string durationText(std::chrono::milliseconds elapsed) {
    const long long total = elapsed.count() / 1000;
    const long long hours = total / 3600, minutes = total % 3600 / 60, seconds = total % 60;
    std::ostringstream text;
    if (hours > 0)
        text << hours << " h ";
    if (hours > 0 || minutes > 0)
        text << minutes << " min ";
    text << seconds << " s";
    return text.str();
}

} // namespace vantrel::batch
