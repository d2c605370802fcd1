#pragma once

#include "batch/JobResult.h"
#include "batch/MailSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::mail {

// The mail that tells of one run: its subject, its text (the summary line, then each failed
// report with its reason) and the exported files it carries.
struct SummaryMail {
    std::string subject;
    std::string text;
    std::vector<std::string> attachments; // full paths of exported files
};

// Composes the mail of a run; with attach set, exported files go along in the folder's
// order while they fit in the limit together, and the text names those left out.
SummaryMail composeSummaryMail(const batch::JobResult& result, const batch::MailSettings& settings);

} // namespace vantrel::mail
