#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::batch {

// Where the mail with a run's summary goes and how it is sent; no recipient: no mail. The
// value never holds the SMTP password, only the file it is read from.
struct MailSettings {
    std::vector<std::string> to;
    std::string from;   // empty: vantrel@ and the host name
    std::string server; // smtp://host:port or smtps://host:port; empty: smtp://localhost:25
    std::string user;   // logs on to the server with the password of passwordFile
    std::string passwordFile;
    std::string caFile;  // the authorities that vouch for the server; empty: the system's
    bool attach = false; // attach the exported files
    std::uint64_t attachLimit = std::uint64_t{10} << 20; // at most this many bytes of them

    bool operator==(const MailSettings&) const = default;
};

} // namespace vantrel::batch
