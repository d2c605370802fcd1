/*
 * Fills the place of the SMTP client on Windows: check() and send() both throw the same MailError,
 * whatever they are given.
 */
#include "mail/SmtpSender.h"

namespace vantrel::mail {

namespace {
constexpr const char* kUnavailable =
    "mail is not available in this build: the Windows build has no SMTP client yet";
}

void SmtpSender::check(const batch::MailSettings&) {
    throw MailError(kUnavailable);
}

void SmtpSender::send(const batch::MailSettings&, const std::string&, const SummaryMail&) {
    throw MailError(kUnavailable);
}

} // namespace vantrel::mail
