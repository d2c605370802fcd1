/*
 * Runs the built batch program as a child process and judges it from outside, by its exit status,
 * its output, its JSON summary, the exported files and what the mail server recorded. The fixture
 * makes a small database and two working reports, and a test can add a broken one. The server
 * helper shares a folder with its script: the script leaves its port, the mail, the envelope and
 * the log-ons there as files, and the helper reads them back. A server must be up before the job
 * starts, because the job's URL needs its port.
 */
#include "ChildProcess.h"
#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <regex>
#include <sys/socket.h>

// The mailed summary of vantrel-batch, sent to a real SMTP server that each test starts on
// 127.0.0.1 (aiosmtpd) and stops again; TLS with a certificate authority made by the test.
namespace vantrel::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// Given to both the server and the password file. It is distinctive, so finding it in a program's
// output can only mean a leak.
const std::string kSmtpPassword = "smtp-Pa55-never-shown";

// A file that is missing or cannot be opened reads as empty text, which the tests use to show that
// no mail or log-on was recorded. Binary mode keeps CR LF as written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which asks the system to choose a free one; getsockname
    // then tells which it was. The socket never listens, so it takes no connections.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

// The test's SMTP server, stopped when it goes.
class SmtpServer {
public:
    // Returns only after the script has printed its "ready" line, so callers can use the URL at
    // once. It checks with EXPECT because ASSERT returns from its function and does not compile in
    // a constructor.
    SmtpServer(const std::string& folder, const std::vector<std::string>& options)
        : m_folder(folder) {
        std::vector<std::string> args{VANTREL_SMTP_SERVER, folder};
        args.insert(args.end(), options.begin(), options.end());
        // The process is created here and not in the initializer list because its arguments must
        // be put together first.
        m_process.emplace("/usr/bin/python3", args, std::vector<std::string>{"PATH=/usr/bin:/bin"});
        EXPECT_TRUE(m_process->awaitLine("ready", 30s)) << "the SMTP server did not start";
        // Must come after the wait: before "ready" the port file may not be there, and the URL
        // would end without a port.
        m_port = readFile(folder + "/port");
    }
    // Asks the script to stop and gives it 10 seconds; after that, wait kills it, so a hanging
    // server cannot block the test run.
    ~SmtpServer() {
        m_process->sendSignal(SIGTERM);
        m_process->wait(10s);
    }
    std::string url(const std::string& scheme) const { return scheme + "://127.0.0.1:" + m_port; }
    // The first mail it took, empty when none came.
    std::string mail() const { return readFile(m_folder + "/1.eml"); }
    // Who the mail was from and for as the server was told in the SMTP dialogue, one address a
    // line with the sender first. This is separate from the From and To headers in the mail.
    std::string envelope() const { return readFile(m_folder + "/1.envelope"); }
    // One line for each log-on, with the method, the user and whether TLS was on; empty when
    // nobody logged on.
    std::string logons() const { return readFile(m_folder + "/auth"); }

private:
    std::string m_folder;
    std::optional<ChildProcess> m_process;
    std::string m_port;
};

// Each test gets its own folder with a database, two reports that work and an empty target, so
// tests share no files.
class MailEndToEnd : public ::testing::Test {
protected:
    MailEndToEnd() {
        source = temp.folder("reports");
        target = temp.folder("out");
        // The two rows are small on purpose: the attachment test depends on the exact size of the
        // files exported from them.
        const ChildResult made = runChild("sqlite3",
                                          {source + "/shop.sqlite",
                                           "CREATE TABLE items(name TEXT, price REAL); INSERT INTO "
                                           "items VALUES ('Lamp', 9.5), ('Chair', 20);"},
                                          {"PATH=/usr/bin:/bin"});
        EXPECT_EQ(made.status, 0) << made.err;
        temp.write("reports/a good.rep",
                   "database = \"shop.sqlite\"\nquery = \"SELECT name, price FROM items\"\n");
        temp.write("reports/b also good.rep",
                   "database = \"shop.sqlite\"\nquery = \"SELECT name FROM items\"\n");
        // The file ends with a line break but the server is given the password without one, so
        // logging on works only if the program leaves the line break out.
        passwordFile = temp.write("smtp.pw", kSmtpPassword + "\n");
    }

    // A job on the good reports (and on a broken one when asked), with these mail options.
    ChildResult job(std::vector<std::string> mail, bool broken = false) {
        // The query names a table that does not exist, so this report fails while the others still
        // export. The file stays in the source folder, so later jobs in the same test would fail
        // on it too.
        if (broken)
            temp.write("reports/c broken.rep",
                       "database = \"shop.sqlite\"\nquery = \"SELECT nothing FROM nowhere\"\n");
        // No --report is given, so the job takes all reports in the source folder: two, or three
        // with the broken one.
        std::vector<std::string> args{"--profile", temp.str(), "--source", source,
                                      "--target",  target,     "--logon",  "FreehandSQL",
                                      "--format",  "TXT"};
        args.insert(args.end(), mail.begin(), mail.end());
        // The child sees only these variables. A fixed locale and time zone keep its output alike
        // on every machine, and HOME points into the test's folder, away from the real user's
        // files.
        return runChild(VANTREL_BATCH, args,
                        {"LC_ALL=C", "TZ=UTC", "HOME=" + temp.str(), "PATH=/usr/bin:/bin",
                         "LSAN_OPTIONS=suppressions=" VANTREL_LSAN_SUPPRESSIONS});
    }

    // A certificate authority and a certificate it signed for 127.0.0.1; gives the
    // authority's file.
    std::string makeCertificates() {
        const std::string dir = temp.folder("tls");
        // ASSERT inside the lambda leaves only the lambda, so the later openssl steps still run
        // after a failure, and each reports its own error.
        const auto openssl = [&](const std::vector<std::string>& args) {
            const ChildResult made = runChild("openssl", args, {"PATH=/usr/bin:/bin"});
            ASSERT_EQ(made.status, 0) << made.err;
        };
        // Makes the self-signed authority. -nodes leaves the key without a passphrase, since
        // nobody is there to type one.
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                 "/CN=Vantrel Test CA", "-keyout", dir + "/ca.key", "-out", dir + "/ca.pem"});
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                 dir + "/server.key", "-out", dir + "/server.csr"});
        // The tests connect to an IP address, and a certificate is checked for that against its
        // subjectAltName entry of type IP; the name in the subject would not be enough.
        temp.write("tls/san.cnf", "subjectAltName = IP:127.0.0.1\n");
        // Signs the server's request with the authority's key, so a client that trusts ca.pem
        // accepts server.pem.
        openssl({"x509", "-req", "-in", dir + "/server.csr", "-CA", dir + "/ca.pem", "-CAkey",
                 dir + "/ca.key", "-CAcreateserial", "-days", "2", "-extfile", dir + "/san.cnf",
                 "-out", dir + "/server.pem"});
        return dir + "/ca.pem";
    }
    std::string tlsFolder() const { return temp.str() + "/tls"; }

    TempFolder temp;
    std::string source;
    std::string target;
    std::string passwordFile;
};

// Without a password the summary goes as plain SMTP to a relay: the summary line, each
// failed report with its reason, and the exported files that fit in the limit.
TEST_F(MailEndToEnd, TheSummaryGoesToARelayWithTheFailuresAndTheFilesThatFit) {
    SmtpServer server(temp.folder("smtp"), {});
    const ChildResult result =
        job({"--smtp", server.url("smtp"), "--mail-to", "ops@example.com", "--mail-to",
             "night@example.org", "--mail-attach", "--mail-attach-limit", "40"},
            true);

    // The status is 1 for the failed report, although the mail itself was delivered.
    EXPECT_EQ(result.status, 1) << result.err;
    // The array is zeroed and its last byte is kept out of the call, so the name is terminated
    // even if it is cut off. The host name is needed because the default sender is built from it.
    char hostName[256] = {};
    gethostname(hostName, sizeof hostName - 1);
    EXPECT_EQ(server.envelope(),
              "vantrel@" + std::string(hostName) + "\nops@example.com\nnight@example.org\n");
    // Quoted-printable breaks long lines with "=" and CR LF.
    const std::string mail = std::regex_replace(server.mail(), std::regex("=\r\n"), "");
    EXPECT_THAT(mail, HasSubstr("To: <ops@example.com>, <night@example.org>\r\n"));
    // The run time differs from run to run, so the number of seconds is matched by a pattern.
    EXPECT_THAT(mail, testing::ContainsRegex(
                          "Subject: Vantrel: Exported 2 of 3 reports, 1 failed, in [0-9]+ s\r\n"));
    EXPECT_THAT(mail, testing::ContainsRegex("\r\n\r\nExported 2 of 3 reports, 1 failed, in [0-9]+ "
                                             "s\r\n\r\nFailed reports:\r\n- "));
    EXPECT_THAT(mail, HasSubstr("/c broken.rep: Cannot export report"));
    // "a good.txt" takes 36 bytes, so "b also good.txt" no longer fits beside it.
    EXPECT_THAT(mail, HasSubstr("filename=\"a good.txt\""));
    // The limit holds for the files together. The first export has lines of 12, 10 and 10 bytes,
    // 32 in all. The second has the names alone, 6 + 6 + 7 = 19 bytes, so both would take 51 of
    // the 40 allowed.
    EXPECT_THAT(mail, Not(HasSubstr("filename=\"b also good.txt\"")));
    EXPECT_THAT(mail, HasSubstr("bmFtZQlwcmljZQ0KTGFtcAk5LjUNCkNoYWlyCTIwDQo")); // a good.txt
    EXPECT_THAT(mail, HasSubstr("Not attached (beyond the limit of 40 bytes, or unreadable):"));
    // Without --smtp-user the program must not try to log on.
    EXPECT_EQ(server.logons(), "");
}

// A password goes only over TLS with a verified certificate: smtps, or STARTTLS that an
// smtp URL then requires.
TEST_F(MailEndToEnd, APasswordGoesOverVerifiedTls) {
    const std::string authority = makeCertificates();
    // Both ways to TLS must end the same: smtps is encrypted from the first byte, while smtp
    // starts in the clear and switches with STARTTLS.
    for (const char* scheme : {"smtps", "smtp"}) {
        SCOPED_TRACE(scheme);
        std::vector<std::string> options{"--tls",
                                         tlsFolder() + "/server.pem",
                                         tlsFolder() + "/server.key",
                                         "--auth",
                                         "night",
                                         kSmtpPassword};
        if (std::string(scheme) == "smtps")
            options.push_back("--smtps");
        // Each scheme has its own folder, so the second pass cannot read the first one's mail. The
        // server is local to the loop and is stopped at the end of each pass.
        SmtpServer server(temp.folder(std::string("smtp-") + scheme), options);
        const ChildResult result =
            job({"--smtp", server.url(scheme), "--mail-to", "ops@example.com", "--mail-from",
                 "reports@example.com", "--smtp-user", "night", "--smtp-password-file",
                 passwordFile, "--smtp-ca-file", authority});

        EXPECT_EQ(result.status, 0) << result.err;
        // The log-on method is left open, since client and server agree on it; what counts is that
        // TLS was on at that moment.
        EXPECT_THAT(server.logons(), testing::MatchesRegex("[A-Z]+ night tls=True\n"));
        EXPECT_THAT(server.mail(), HasSubstr("From: <reports@example.com>\r\n"));
        EXPECT_THAT(server.mail(), HasSubstr("Exported 2 of 2 reports, 0 failed"));
        EXPECT_THAT(result.out + result.err, Not(HasSubstr(kSmtpPassword)));
    }
}

// A mail that cannot go is a line on standard error, a warning in the JSON summary and exit
// status 4 there and for the process; the exports are done all the same, and a password
// never goes out in the clear or to an unverified server.
TEST_F(MailEndToEnd, AMailNotSentIsStatus4AndLeavesTheExports) {
    // The returned authority file is not used: no case passes --smtp-ca-file, so the program has
    // no reason to trust the server's certificate.
    makeCertificates();
    struct FailedCase {
        const char* name;
        std::vector<std::string> server; // the test server's options; none: nothing listens
        const char* scheme;
        bool password;
        const char* why;
    };
    // The first two cases must fail before the password is sent, the third when the server turns
    // the recipients down, and the last when connecting. The final text of each row is a hint at
    // that cause which standard error must contain.
    const FailedCase cases[] = {
        {"a password over plain SMTP", {}, "smtp", true, "STARTTLS"},
        {"an unverified certificate",
         {"--tls", "server.pem", "server.key", "--smtps"},
         "smtps",
         true,
         "certificate"},
        {"refused recipients", {"--refuse"}, "smtp", false, "RCPT"},
        {"an unreachable server", {"none"}, "smtp", false, "127.0.0.1"},
    };
    for (const FailedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the target first, so the export checked below comes from this case and not from
        // the one before.
        fs::remove_all(target);
        fs::create_directory(target);
        std::vector<std::string> options = c.server;
        // The table holds bare file names because the folder is known only when the test runs;
        // "server.pem" becomes its full path here.
        for (std::string& option : options)
            if (option.find(".pem") != std::string::npos ||
                option.find(".key") != std::string::npos)
                option = tlsFolder() + "/" + option;
        std::optional<SmtpServer> server;
        // Starts out with a port nobody listens on, and is replaced once a server is started. The
        // "none" case keeps it.
        std::string url = std::string(c.scheme) + "://127.0.0.1:" + std::to_string(closedPort());
        if (options != std::vector<std::string>{"none"}) {
            server.emplace(temp.folder(std::string("smtp-") + c.name), options);
            url = server->url(c.scheme);
        }
        const std::string json = temp.str() + "/summary.json";
        std::vector<std::string> mail{"--smtp",         url, "--mail-to", "ops@example.com",
                                      "--summary-json", json};
        if (c.password)
            mail.insert(mail.end(), {"--smtp-user", "night", "--smtp-password-file", passwordFile});

        const ChildResult result = job(mail);
        EXPECT_EQ(result.status, 4) << result.err;
        EXPECT_THAT(result.err, HasSubstr("vantrel-batch: the run's summary could not be "
                                          "delivered: " +
                                          url));
        EXPECT_THAT(result.err, HasSubstr(c.why));
        const std::string summary = readFile(json);
        EXPECT_THAT(summary, HasSubstr("\"exit_status\": 4,"));
        EXPECT_THAT(summary, HasSubstr("\"exported\": 2,"));
        // The exports went well, so the error stays empty and the failed mail is listed as a
        // warning only.
        EXPECT_THAT(summary, HasSubstr("\"error\": \"\",\n  \"warnings\": [\"The run's summary "
                                       "could not be delivered: " +
                                       url));
        EXPECT_EQ(readFile(target + "/a good.txt"), "name\tprice\r\nLamp\t9.5\r\nChair\t20\r\n");
        // The server must have stored no mail and seen no log-on; where none was started there is
        // nothing to read.
        if (server) {
            EXPECT_EQ(server->mail(), "");
            EXPECT_EQ(server->logons(), "");
        }
        EXPECT_THAT(result.out + result.err, Not(HasSubstr(kSmtpPassword)));
    }
    // A failed report's status comes before the mail's.
    const std::string url = "smtp://127.0.0.1:" + std::to_string(closedPort());
    const std::string json = temp.str() + "/failed.json";
    // Runs last because the broken report stays in the source folder and would turn the status 4
    // of the cases above into 1.
    const ChildResult failed =
        job({"--smtp", url, "--mail-to", "ops@example.com", "--summary-json", json}, true);
    EXPECT_EQ(failed.status, 1) << failed.err;
    EXPECT_THAT(failed.err, HasSubstr("the run's summary could not be delivered: " + url));
    EXPECT_THAT(readFile(json), HasSubstr("\"exit_status\": 1,"));
    EXPECT_THAT(readFile(json), HasSubstr("\"warnings\": [\"The run's summary could not be "
                                          "delivered: " +
                                          url));
}

// Mail settings that cannot send are bad usage before the job runs.
TEST_F(MailEndToEnd, MailSettingsThatCannotSendAreBadUsage) {
    struct UsageCase {
        std::vector<std::string> args;
        std::string says;
    };
    // The address with a line break matters because the text after it could otherwise become a
    // mail header of its own. The last row shows that an unreadable password file is noticed
    // before any export, not when the mail is due.
    const UsageCase cases[] = {
        {{"--mail-to", "ops@example.com", "--smtp", "http://127.0.0.1:25"},
         "--smtp: \"http://127.0.0.1:25\" is no SMTP server"},
        {{"--smtp", "smtp://127.0.0.1:25"}, "the mail options need at least one --mail-to"},
        {{"--mail-to", "ops@example.com\r\nBcc: all@example.com"}, "--mail-to: \"ops@"},
        {{"--mail-to", "nobody"}, "\"nobody\" is no mail address"},
        {{"--mail-to", "ops@example.com", "--smtp-user", "night"},
         "--smtp-user needs --smtp-password-file"},
        {{"--mail-to", "ops@example.com", "--smtp-user", "night", "--smtp-password-file",
          "/nonexistent/pw"},
         "/nonexistent/pw"},
    };
    // The target needs no clearing between cases, since none of them may write to it.
    for (const UsageCase& c : cases) {
        const ChildResult result = job(c.args);
        EXPECT_EQ(result.status, 64) << c.says << ": " << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.says));
        // Empty standard output and a missing export together show that the job never began.
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(target + "/a good.txt"));
    }
}

} // namespace
} // namespace vantrel::cli
