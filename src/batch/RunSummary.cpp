/*
 * Gathers report outcomes as a job runs and turns them into a summary line or a JSON file. Calls
 * from the job append under the mutex and go on to the next observer if there is one. Both outputs
 * work on a copy from outcomes(), so formatting and file writing happen without the lock.
 */
#include "batch/RunSummary.h"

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
        // Leaves the switch for the final return, which also gives a value outside the enum a
        // text.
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
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would be escaped as control characters. With it, UTF-8 text passes through
            // unchanged.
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

void RunSummary::jobStarted(std::size_t selectedCount) {
    if (m_next)
        m_next->jobStarted(selectedCount);
}

void RunSummary::reportFinished(const std::string& path, bool exported) {
    if (m_next)
        m_next->reportFinished(path, exported);
}

void RunSummary::reportDone(const ReportOutcome& outcome) {
    {
        std::lock_guard lock(m_mutex);
        m_outcomes.push_back(outcome);
    }
    if (m_next)
        m_next->reportDone(outcome);
}

bool RunSummary::stopRequested() {
    // With no next observer the answer is false, so this class does not stop a job by itself.
    return m_next && m_next->stopRequested();
}

std::vector<ReportOutcome> RunSummary::outcomes() const {
    std::lock_guard lock(m_mutex);
    return m_outcomes;
}

std::string RunSummary::summaryLine(std::chrono::milliseconds elapsed) const {
    std::size_t exported = 0, failed = 0, notRun = 0;
    // One copy serves both the counts and the total, so they agree even if a report finishes
    // meanwhile.
    const auto all = outcomes();
    for (const ReportOutcome& outcome : all) {
        // Each comparison adds 1 or 0.
        exported += outcome.status == ReportStatus::Exported;
        failed += outcome.status == ReportStatus::Failed;
        notRun += outcome.status == ReportStatus::NotRun;
    }
    std::ostringstream line;
    line << "Exported " << exported << " of " << all.size()
         << (all.size() == 1 ? " report, " : " reports, ") << failed << " failed";
    if (notRun > 0)
        line << ", " << notRun << " not run";
    line << ", in " << durationText(elapsed);
    return line.str();
}

void RunSummary::writeJson(const std::string& path, std::chrono::milliseconds elapsed) const {
    std::ostringstream json;
    json << "{\n  \"summary\": " << quoted(summaryLine(elapsed))
         << ",\n  \"duration_ms\": " << elapsed.count() << ",\n  \"reports\": [";
    // summaryLine has already taken its own copy, so the summary and this list are sure to match
    // only once the job has stopped reporting.
    const auto all = outcomes();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ReportOutcome& o = all[i];
        json << (i ? "," : "") << "\n    {\"path\": " << quoted(o.path)
             << ", \"output\": " << quoted(o.output)
             << ", \"status\": " << quoted(statusText(o.status)) << ", \"attempts\": " << o.attempts
             << ", \"duration_ms\": " << o.duration.count() << ", \"error\": " << quoted(o.error)
             << "}";
    }
    // An empty list closes on its own line as "reports": [], while a filled one puts the bracket
    // on a new line.
    json << (all.empty() ? "]\n}\n" : "\n  ]\n}\n");

    // Binary mode keeps line ends as a single \n on Windows too, and trunc replaces an earlier
    // summary.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json.str();
    // Pushes buffered bytes out before the test below, so a failed write is noticed as well as a
    // failed open.
    out.flush();
    if (!out)
        throw std::runtime_error("Cannot write the run summary to \"" + path + "\"");
}

std::string durationText(std::chrono::milliseconds elapsed) {
    // Part seconds are dropped: 725,900 ms gives 725 s, shown as "12 min 5 s".
    const long long total = elapsed.count() / 1000;
    const long long hours = total / 3600, minutes = total % 3600 / 60, seconds = total % 60;
    std::ostringstream text;
    if (hours > 0)
        text << hours << " h ";
    // Once hours are shown, minutes are too, even when zero: 3,605 s reads "1 h 0 min 5 s".
    if (hours > 0 || minutes > 0)
        text << minutes << " min ";
    text << seconds << " s";
    return text.str();
}

} // namespace vantrel::batch
