#include "cli/CommandLine.h"

#include "jobfile/JobFile.h"
#include "jobfile/ReportTimeout.h"
#include "reportapp/ByteSize.h"

#include <CLI/CLI.hpp>

#include <cstdint>

namespace vantrel::cli {
namespace {

// Splits NAME=VALUE at the first "="; the value may hold further "=" and may be empty.
PromptPreset splitPrompt(const std::string& text) {
    const auto equals = text.find('=');
    return {text.substr(0, equals), text.substr(equals + 1)};
}

CLI::Validator promptPair() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto equals = text.find('=');
            if (equals == std::string::npos)
                return "\"" + text + "\" is not NAME=VALUE: it has no \"=\"";
            if (equals == 0)
                return "\"" + text + "\" has an empty prompt name";
            return {};
        },
        "");
}

// Adds an option taking a size (see parseByteSize), handed on as its number of bytes.
void addSizeOption(CLI::App& app, const std::string& name, std::uint64_t& target,
                   const std::string& description) {
    const CLI::Validator size(
        [](std::string& text) -> std::string {
            const auto bytes = reportapp::parseByteSize(text);
            if (!bytes)
                return "\"" + text +
                       "\" is not a size: give a whole number above 0 with an optional K, M, G "
                       "or T (KiB to TiB), such as 512M";
            text = std::to_string(*bytes);
            return {};
        },
        "");
    app.add_option(name, target, description)->type_name("SIZE")->transform(size);
}

// A check against a fixed list whose entries the option's type name already shows.
CLI::Validator oneOf(std::vector<std::string> texts) {
    CLI::Validator check = CLI::IsMember(std::move(texts));
    check.description("");
    return check;
}

// A finite number of seconds in the watchdog's range; NaN and the infinities pass
// CLI::Range, and a value under a millisecond would turn the watchdog off.
CLI::Validator reportTimeout() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double seconds = 0;
            if (!CLI::detail::lexical_cast(text, seconds) ||
                !jobfile::ReportTimeout::admits(seconds))
                return jobfile::ReportTimeout::rangeText();
            return {};
        },
        "");
}

} // namespace

CommandLine::CommandLine()
    : m_app(std::make_unique<CLI::App>(
          "Exports report documents (*.rep) in bulk: logs on, opens each selected report, "
          "answers its prompts, refreshes it and exports it into the target folder, writing "
          "every step to standard output.",
          "vantrel-batch")) {
    CLI::App& app = *m_app;
    CliOptions& o = m_options;
    app.set_version_flag("--version", std::string("vantrel-batch ") + VANTREL_VERSION);
    app.footer("Exit status: 0 every selected report exported, 1 some failed, 2 the job could "
               "not run (logon failed, no report application), 64 bad usage.\n"
               "The password is read from standard input or a file, never from the command "
               "line.");

    app.add_option("--source", o.source, "Folder of the reports (default: the current folder)")
        ->type_name("DIR");
    app.add_option("--report", o.reports,
                   "A report of the source folder to run (repeatable; default: every one); "
                   "reports run in the folder's order")
        ->type_name("NAME")
        ->allow_extra_args(false);
    app.add_option("--target", o.target,
                   "Folder the exported files go to (default: the current folder)")
        ->type_name("DIR");
    app.add_option("--format", o.format, "Output format (default: Excel)")
        ->type_name("Excel|PDF|RTF|TXT")
        ->check(oneOf({"Excel", "PDF", "RTF", "TXT"}));
    app.add_option("--logon", o.logon, "Logon type (default: Universe)")
        ->type_name("Universe|FreehandSQL")
        ->check(oneOf({"Universe", "FreehandSQL"}));
    app.add_option("--user", o.user, "User name for the logon")->type_name("NAME");
    auto* passwordStdin = app.add_flag("--password-stdin", o.passwordStdin,
                                       "Read the password from the first line of standard input");
    auto* passwordFile = app.add_option("--password-file", o.passwordFile,
                                        "Read the password from the first line of FILE")
                             ->type_name("FILE");
    passwordStdin->excludes(passwordFile);
    app.add_option("--cms", o.cms, "CMS system to log on to (Universe)")->type_name("NAME");
    app.add_option("--affix", o.affixKind,
                   "Add yesterday's date (Date) or the current moment (DateTime) to each "
                   "output file name")
        ->type_name("Date|DateTime")
        ->check(oneOf({"Date", "DateTime"}));
    app.add_flag("--affix-after", o.affixAfter, "Put the affix after the name, not before it");
    app.add_option("--prompt", m_prompts,
                   "Answer the prompt NAME with VALUE (repeatable); ticks --apply-prompts")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false)
        ->check(promptPair());
    app.add_flag("--apply-prompts", o.applyPrompts,
                 "Answer each report's prompts from the stored values");
    auto* readPrompts =
        app.add_flag("--read-prompts", m_readPrompts,
                     "Read the prompt names of the selected reports instead of running the job");
    auto* listCms =
        app.add_flag("--list-cms", m_listCms, "Print the CMS names configured for the user");
    readPrompts->excludes(listCms);
    app.add_option("--reader-user", m_readerUser, "User name for --read-prompts (default: --user)")
        ->type_name("NAME");
    app.add_option("--reader-system", m_readerSystem,
                   "CMS system for --read-prompts (default: --cms)")
        ->type_name("NAME");
    app.add_option("--reader-password-file", m_readerPasswordFile,
                   "Password file for --read-prompts (default: the job's password)")
        ->type_name("FILE");
    app.add_option("--engine", o.engine,
                   "Report application: local (embedded) or com (the desktop application); "
                   "default: com on Windows, local elsewhere")
        ->type_name("local|com")
        ->check(oneOf({"local", "com"}));
    app.add_option("--profile", o.profile,
                   "Profile folder of the embedded engine (default: the home folder)")
        ->type_name("DIR");
    addSizeOption(app, "--max-result-size", o.resultStore.maxResultSize,
                  "Fail a refresh of the embedded engine whose rows take more than SIZE bytes "
                  "(K, M, G, T: KiB to TiB; default: 16G)");
    addSizeOption(app, "--min-temp-free", o.resultStore.minTempFree,
                  "Fail a refresh of the embedded engine that leaves less than SIZE bytes free "
                  "in its temporary folder (K, M, G, T: KiB to TiB; default: 1G)");
    app.add_option("--job", o.job,
                   "Read the settings from a job file (TOML, keyed by these options' names); "
                   "options given here win")
        ->type_name("FILE");
    app.add_option("--report-timeout", o.reportTimeout,
                   "Fail a report not done in this time, restart the report application and "
                   "go on")
        ->type_name("SECONDS")
        ->check(reportTimeout());
    app.add_option("--retries", o.retries,
                   "Run a failed report again up to N times, after restarting the report "
                   "application")
        ->type_name("N")
        ->check(CLI::Range(0, 100).description(""));
    app.add_option("--summary-json", o.summaryJson,
                   "Write each report's outcome (path, output, status, attempts, duration, "
                   "error) to FILE")
        ->type_name("FILE");
}

CommandLine::~CommandLine() = default;

ParseOutcome CommandLine::parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"vantrel-batch"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());

    try {
        m_app->parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        return {ParseOutcome::Kind::Help, {}, m_app->help()};
    } catch (const CLI::CallForVersion& version) {
        return {ParseOutcome::Kind::Version, {}, std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        return {ParseOutcome::Kind::BadUsage, {}, error.what()};
    }

    CliOptions options = m_options;
    if (!options.job.empty()) {
        try {
            completeFromJobFile(options);
        } catch (const jobfile::JobFileError& error) {
            return {ParseOutcome::Kind::BadUsage, {}, error.what()};
        }
    }
    for (const std::string& text : m_prompts)
        options.prompts.push_back(splitPrompt(text));
    if (!options.prompts.empty())
        options.applyPrompts = true;
    if (m_app->count("--reader-user") > 0)
        options.readerUser = m_readerUser;
    if (m_app->count("--reader-system") > 0)
        options.readerSystem = m_readerSystem;
    if (m_app->count("--reader-password-file") > 0)
        options.readerPasswordFile = m_readerPasswordFile;
    if (m_readPrompts)
        options.mode = CliMode::ReadPrompts;
    else if (m_listCms)
        options.mode = CliMode::ListCms;
    return {ParseOutcome::Kind::Run, std::move(options), {}};
}

void CommandLine::completeFromJobFile(CliOptions& options) const {
    const jobfile::JobSettings file = jobfile::JobFile::read(options.job);
    const auto given = [&](const char* option) { return m_app->count(option) > 0; };
    const auto take = [&](const char* option, auto& target, const auto& value) {
        if (value && !given(option))
            target = *value;
    };
    take("--source", options.source, file.source);
    take("--report", options.reports, file.report);
    take("--target", options.target, file.target);
    take("--format", options.format, file.format);
    take("--logon", options.logon, file.logon);
    take("--user", options.user, file.user);
    take("--cms", options.cms, file.cms);
    take("--affix", options.affixKind, file.affix);
    take("--affix-after", options.affixAfter, file.affixAfter);
    take("--apply-prompts", options.applyPrompts, file.applyPrompts);
    if (!given("--password-stdin") && !given("--password-file")) {
        take("--password-file", options.passwordFile, file.passwordFile);
        take("--password-stdin", options.passwordStdin, file.passwordStdin);
        if (options.passwordStdin && !options.passwordFile.empty())
            throw jobfile::JobFileError("Cannot use job file \"" + options.job +
                                        "\": it gives both password-stdin and password-file");
    }
    if (file.readerUser && !given("--reader-user"))
        options.readerUser = file.readerUser;
    if (file.readerSystem && !given("--reader-system"))
        options.readerSystem = file.readerSystem;
    if (file.readerPasswordFile && !given("--reader-password-file"))
        options.readerPasswordFile = file.readerPasswordFile;
    take("--engine", options.engine, file.engine);
    take("--profile", options.profile, file.profile);
    take("--max-result-size", options.resultStore.maxResultSize, file.maxResultSize);
    take("--min-temp-free", options.resultStore.minTempFree, file.minTempFree);
    take("--report-timeout", options.reportTimeout, file.reportTimeout);
    take("--retries", options.retries, file.retries);
    take("--summary-json", options.summaryJson, file.summaryJson);
    // The file's prompts come first, so a --prompt of the same name wins.
    for (const auto& [name, value] : file.prompt)
        options.prompts.push_back({name, value});
}

std::string CommandLine::usage() const {
    return m_app->help();
}

} // namespace vantrel::cli
