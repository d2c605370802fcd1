/*
 * Sends one mail per call through libcurl, whose functions are reached via CurlLibrary::get().
 * check() judges the settings without touching the network; send() repeats it, then puts the
 * server, envelope, header lines and MIME body on an easy handle and runs the transfer in one
 * blocking easyPerform call. Both take the server and sender from serverOf() and fromOf(), so the
 * defaults for empty settings are checked like given ones. A refused option becomes a MailError in
 * set(). The recipient list, header list and MIME tree are declared after the easy handle, so they
 * are freed before it, also when an exception ends send() early.
 */
#include "mail/SmtpSender.h"

#include "mail/CurlLibrary.h"

#include <unistd.h>

#include <climits>
#include <ctime>
#include <memory>

namespace vantrel::mail {
namespace {

constexpr const char* kDefaultServer = "smtp://localhost:25";
constexpr long kConnectSeconds = 30;
// A server that takes no byte for this long is given up on, so a job never hangs on it.
constexpr long kStalledSeconds = 60;

// The overloads let one deleter serve all three handle types. unique_ptr does not call it for
// null, so a handle that was never created needs no test here.
struct CurlDeleter {
    void operator()(CURL* curl) const { CurlLibrary::get().easyCleanup(curl); }
    void operator()(curl_mime* mime) const { CurlLibrary::get().mimeFree(mime); }
    void operator()(curl_slist* list) const { CurlLibrary::get().slistFreeAll(list); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;
using MimePtr = std::unique_ptr<curl_mime, CurlDeleter>;
using ListPtr = std::unique_ptr<curl_slist, CurlDeleter>;

std::string serverOf(const batch::MailSettings& settings) {
    return settings.server.empty() ? kDefaultServer : settings.server;
}

bool secure(const std::string& server) {
    return server.rfind("smtps://", 0) == 0;
}

// An address goes into the envelope and the header as it is: nothing that ends a line or
// closes the angle brackets may pass.
void checkAddress(const char* what, const std::string& address) {
    if (address.empty() || address.find('@') == std::string::npos)
        throw MailError(std::string(what) + ": \"" + address + "\" is no mail address");
    // The bytes are compared as unsigned char: where char is signed, the bytes of a UTF-8 letter
    // would be negative and fall under the 0x20 bound.
    for (const unsigned char c : address)
        if (c < 0x20 || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ' ')
            throw MailError(std::string(what) + ": \"" + address +
                            "\" holds a character no mail address may hold here");
}

std::string hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The length passed is one less than the array, so the last byte stays zero and the name is
    // terminated even if it was cut short.
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

std::string fromOf(const batch::MailSettings& settings) {
    return settings.from.empty() ? "vantrel@" + hostName() : settings.from;
}

// The header's date, as RFC 5322 writes it.
std::string dateHeader() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "Date: %a, %d %b %Y %H:%M:%S %z", &local);
    return text;
}

void set(CURLcode code, const char* what) {
    if (code != CURLE_OK)
        throw MailError(std::string("cannot set up the mail (") + what +
                        "): " + CurlLibrary::get().easyStrerror(code));
}

} // namespace

void SmtpSender::check(const batch::MailSettings& settings) {
    const std::string server = serverOf(settings);
    const bool plain = server.rfind("smtp://", 0) == 0;
    if (!(plain || secure(server)) ||
        server.size() <= std::string(plain ? "smtp://" : "smtps://").size())
        throw MailError("--smtp: \"" + server +
                        "\" is no SMTP server: give smtp://host:port or smtps://host:port");
    for (const unsigned char c : server)
        if (c <= 0x20 || c == 0x7f)
            throw MailError("--smtp: \"" + server + "\" holds a blank or a control character");
    if (settings.to.empty())
        throw MailError("the mail settings need at least one --mail-to");
    for (const std::string& to : settings.to)
        checkAddress("--mail-to", to);
    // Checks the sender that will be used, not the raw setting: an empty one becomes "vantrel@"
    // plus the host name, which comes from the machine.
    checkAddress("--mail-from", fromOf(settings));
    if (!settings.user.empty() && settings.passwordFile.empty())
        throw MailError("--smtp-user needs --smtp-password-file");
    if (settings.user.empty() && !settings.passwordFile.empty())
        throw MailError("--smtp-password-file needs --smtp-user");
}

void SmtpSender::send(const batch::MailSettings& settings, const std::string& password,
                      const SummaryMail& mail) {
    // Everything below pastes addresses into brackets and header lines unescaped, so it relies on
    // this check even if the caller has made it before.
    check(settings);
    const CurlLibrary& lib = CurlLibrary::get();
    CurlPtr curl(lib.easyInit());
    if (!curl)
        throw MailError("cannot start the mail library");
    CURL* c = curl.get();
    const std::string server = serverOf(settings);
    const std::string from = fromOf(settings);

    set(lib.easySetopt(c, CURLOPT_URL, server.c_str()), "server");
    set(lib.easySetopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps"), "protocols");
    set(lib.easySetopt(c, CURLOPT_NOSIGNAL, 1L), "signals");
    set(lib.easySetopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds), "connect timeout");
    set(lib.easySetopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L), "low speed limit");
    set(lib.easySetopt(c, CURLOPT_LOW_SPEED_TIME, kStalledSeconds), "low speed time");
    set(lib.easySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L), "certificate check");
    set(lib.easySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L), "host name check");
    if (!settings.caFile.empty())
        set(lib.easySetopt(c, CURLOPT_CAINFO, settings.caFile.c_str()), "authorities");
    if (!settings.user.empty()) {
        // Over smtp:// the password waits for STARTTLS, which the server must offer.
        if (!secure(server))
            set(lib.easySetopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL)), "TLS");
        set(lib.easySetopt(c, CURLOPT_USERNAME, settings.user.c_str()), "user");
        set(lib.easySetopt(c, CURLOPT_PASSWORD, password.c_str()), "password");
    }

    const std::string envelopeFrom = "<" + from + ">";
    set(lib.easySetopt(c, CURLOPT_MAIL_FROM, envelopeFrom.c_str()), "sender");
    // libcurl keeps the pointer to this list, as it does for the header list and the MIME tree, so
    // all three must live until easyPerform returns.
    ListPtr recipients;
    std::string toHeader = "To: ";
    for (const std::string& to : settings.to) {
        // The append returns the list's head, normally the same pointer once the list has an
        // entry. Without release(), reset() would then free the very list it is storing.
        recipients.reset(lib.slistAppend(recipients.release(), ("<" + to + ">").c_str()));
        // "To: " has 4 characters, so a longer text already holds an address and needs a comma:
        // two recipients give "To: <a@x>, <b@y>".
        toHeader += (toHeader.size() > 4 ? ", <" : "<") + to + ">";
    }
    set(lib.easySetopt(c, CURLOPT_MAIL_RCPT, recipients.get()), "recipients");

    ListPtr headers;
    for (const std::string& header :
         {dateHeader(), "From: <" + from + ">", toHeader, "Subject: " + mail.subject})
        headers.reset(lib.slistAppend(headers.release(), header.c_str()));
    set(lib.easySetopt(c, CURLOPT_HTTPHEADER, headers.get()), "header");

    MimePtr mime(lib.mimeInit(c));
    curl_mimepart* text = lib.mimeAddpart(mime.get());
    // Mail text breaks its lines with CR LF, which quoted-printable keeps as line breaks.
    std::string lines;
    for (const char ch : mail.text)
        lines += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    lib.mimeData(text, lines.c_str(), lines.size());
    lib.mimeType(text, "text/plain; charset=utf-8");
    lib.mimeEncoder(text, "quoted-printable");
    for (const std::string& path : mail.attachments) {
        curl_mimepart* file = lib.mimeAddpart(mime.get());
        // This names the file but does not load it; libcurl reads the content during the transfer,
        // so the file must still be there at easyPerform.
        if (lib.mimeFiledata(file, path.c_str()) != CURLE_OK)
            throw MailError("cannot attach \"" + path + "\"");
        lib.mimeEncoder(file, "base64");
        lib.mimeType(file, "application/octet-stream");
    }
    set(lib.easySetopt(c, CURLOPT_MIMEPOST, mime.get()), "content");

    // Zeroed because libcurl may fail without writing a text; the first byte then stays 0 and the
    // general text for the code is used.
    char why[CURL_ERROR_SIZE] = {};
    set(lib.easySetopt(c, CURLOPT_ERRORBUFFER, why), "error text");
    const CURLcode sent = lib.easyPerform(c);
    if (sent != CURLE_OK)
        throw MailError(server + ": " + (why[0] ? why : lib.easyStrerror(sent)));
}

} // namespace vantrel::mail
