/*
 * Turns a finished job's result into a summary line, an exit status and a JSON file. The counts
 * are taken from the report outcomes on each call rather than stored, so the line and the file
 * agree. The JSON is put together by hand, with text values passing through quoted, and its exit
 * status comes from the caller.
 */
#include "batch/JobResult.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantrel::batch {
namespace {

const char* statusText(ReportStatus status) {
    // Without a default case, compilers can warn when a new status is not handled here.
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

// "2007-09-06T14:05:09", the job clock's local time.
std::string isoText(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

} // namespace

std::size_t JobResult::count(ReportStatus status) const {
    return static_cast<std::size_t>(
        std::count_if(reports.begin(), reports.end(),
                      [status](const ReportOutcome& outcome) { return outcome.status == status; }));
}

std::string JobResult::summaryLine() const {
    // With nothing run there are no counts to show, so the reason is the whole line.
    if (outcome == JobOutcome::NothingToRun)
        return error;
    const std::size_t notRun = count(ReportStatus::NotRun);
    std::ostringstream line;
    // Reads like "Exported 8 of 10 reports, 1 failed, 1 not run, in 2 min 5 s". The part on
    // reports not run is left out when there are none.
    line << "Exported " << count(ReportStatus::Exported) << " of " << reports.size()
         << (reports.size() == 1 ? " report, " : " reports, ") << count(ReportStatus::Failed)
         << " failed";
    if (notRun > 0)
        line << ", " << notRun << " not run";
    line << ", in " << durationText(elapsed);
    return line.str();
}

// The job's own trouble outranks an undelivered summary: the delivery is looked at only when all
// reports were exported or there was nothing to run.
int JobResult::exitStatus(bool summaryDelivered) const {
    switch (outcome) {
    case JobOutcome::CouldNotRun:
        return kExitCouldNotRun;
    case JobOutcome::SomeFailed:
    case JobOutcome::Stopped:
        return kExitSomeFailed;
    case JobOutcome::AllExported:
    case JobOutcome::NothingToRun:
        break;
    }
    if (!summaryDelivered)
        return kExitSummaryNotDelivered;
    return outcome == JobOutcome::NothingToRun ? kExitNothingToRun : kExitOk;
}

void writeSummaryJson(const std::string& path, const JobResult& result, int exitStatus) {
    // The text is completed in memory before the file is opened, so an error while building it
    // leaves an earlier summary untouched.
    std::ostringstream json;
    json << "{\n  \"summary\": " << quoted(result.summaryLine())
         << ",\n  \"started\": " << quoted(isoText(result.started))
         << ",\n  \"finished\": " << quoted(isoText(result.finished))
         << ",\n  \"duration_ms\": " << result.elapsed.count()
         << ",\n  \"selected\": " << result.reports.size()
         << ",\n  \"exported\": " << result.count(ReportStatus::Exported)
         << ",\n  \"failed\": " << result.count(ReportStatus::Failed)
         << ",\n  \"not_run\": " << result.count(ReportStatus::NotRun)
         << ",\n  \"exit_status\": " << exitStatus << ",\n  \"error\": " << quoted(result.error)
         << ",\n  \"warnings\": [";
    for (std::size_t i = 0; i < result.warnings.size(); ++i)
        json << (i ? ", " : "") << quoted(result.warnings[i]);
    json << "],\n  \"reports\": [";
    const std::vector<ReportOutcome>& all = result.reports;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ReportOutcome& o = all[i];
        json << (i ? "," : "") << "\n    {\"path\": " << quoted(o.path)
             << ", \"output\": " << quoted(o.output)
             << ", \"status\": " << quoted(statusText(o.status)) << ", \"attempts\": " << o.attempts
             << ", \"duration_ms\": " << o.duration.count() << ", \"error\": " << quoted(o.error);
        // The key appears only for a burst run, so readers must expect it to be absent.
        if (!o.burstValue.empty())
            json << ", \"burst\": " << quoted(o.burstValue);
        json << "}";
    }
    json << (all.empty() ? "]\n}\n" : "\n  ]\n}\n");

    // Binary mode keeps the line ends as \n on Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json.str();
    // Forces the buffered text out before the check, since a write error met later in the
    // destructor would go unnoticed.
    out.flush();
    if (!out)
        throw std::runtime_error("Cannot write the run summary to \"" + path + "\"");
}

std::string durationText(std::chrono::milliseconds elapsed) {
    // Whole seconds, cut and not rounded: 59,999 ms shows as "59 s".
    const long long total = elapsed.count() / 1000;
    const long long hours = total / 3600, minutes = total % 3600 / 60, seconds = total % 60;
    std::ostringstream text;
    if (hours > 0)
        text << hours << " h ";
    // Minutes are shown even as zero once there are hours: 3,605,000 ms gives "1 h 0 min 5 s",
    // while 65,000 ms gives "1 min 5 s".
    if (hours > 0 || minutes > 0)
        text << minutes << " min ";
    text << seconds << " s";
    return text.str();
}

} // namespace vantrel::batch
