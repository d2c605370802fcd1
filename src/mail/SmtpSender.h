#pragma once

#include "batch/MailSettings.h"
#include "mail/SummaryMail.h"

#include <stdexcept>
#include <string>

namespace vantrel::mail {

// A mail that cannot be sent, or settings that cannot send one; the text says why and never
// holds the password.
class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends mail through an SMTP server. A password goes only over TLS whose certificate was
// verified: smtps, or smtp with STARTTLS required; without one plain SMTP to a relay is fine.
// Builds without mail say so in check().
class SmtpSender {
public:
    // Refuses settings that cannot send: a server that is no smtp:// or smtps:// URL, an
    // address that is empty or holds what would break the mail's header, a user without a
    // password file or the other way round, or a build without mail.
    static void check(const batch::MailSettings& settings);

    // Sends the mail to every recipient; throws MailError.
    static void send(const batch::MailSettings& settings, const std::string& password,
                     const SummaryMail& mail);
};

} // namespace vantrel::mail
