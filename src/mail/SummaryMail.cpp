/*
 * Turns the result of a run into the subject, text and attachment paths of its mail. A job that
 * could not run gets a fixed text and no attachments. Otherwise one pass over the reports lists
 * the failures and, if attaching is on, a second picks the exported files by size. The files are
 * only measured here; the mail carries their paths.
 */
#include "mail/SummaryMail.h"

#include "env/Utf8Path.h"

#include <filesystem>
#include <system_error>

namespace vantrel::mail {

SummaryMail composeSummaryMail(const batch::JobResult& result,
                               const batch::MailSettings& settings) {
    SummaryMail mail;
    if (result.outcome == batch::JobOutcome::CouldNotRun) {
        mail.subject = "Vantrel: the job could not run";
        mail.text = "The job could not run: the logon failed or no report application could be "
                    "started. Its log says why.\n";
        return mail;
    }
    const std::string summary = result.summaryLine();
    mail.subject = "Vantrel: " + summary;
    mail.text = summary + "\n";

    bool failedHeading = false;
    for (const batch::ReportOutcome& report : result.reports) {
        if (report.status != batch::ReportStatus::Failed)
            continue;
        if (!failedHeading)
            mail.text += "\nFailed reports:\n";
        failedHeading = true;
        mail.text += "- " + report.path + ": " + report.error + "\n";
    }

    if (!settings.attach)
        return mail;
    std::uint64_t attached = 0;
    std::vector<std::string> leftOut;
    for (const batch::ReportOutcome& report : result.reports) {
        if (report.status != batch::ReportStatus::Exported || report.output.empty())
            continue;
        std::error_code error;
        const std::uint64_t size = std::filesystem::file_size(env::utf8Path(report.output), error);
        // A file that does not fit is passed over, but later ones are still tried. With a limit of
        // 100, sizes 60, 50 and 30 attach the first and third, 90 in all.
        if (!error && attached + size <= settings.attachLimit) {
            attached += size;
            mail.attachments.push_back(report.output);
        } else {
            leftOut.push_back(report.output);
        }
    }
    if (!leftOut.empty()) {
        mail.text += "\nNot attached (beyond the limit of " + std::to_string(settings.attachLimit) +
                     " bytes, or unreadable):\n";
        for (const std::string& path : leftOut)
            mail.text += "- " + path + "\n";
    }
    return mail;
}

} // namespace vantrel::mail
