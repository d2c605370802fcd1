#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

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

// A check against a fixed list whose entries the option's type name already shows.
CLI::Validator oneOf(std::vector<std::string> texts) {
    CLI::Validator check = CLI::IsMember(std::move(texts));
    check.description("");
    return check;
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

std::string CommandLine::usage() const {
    return m_app->help();
}

} // namespace vantrel::cli
