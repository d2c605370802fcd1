/*
 * Turns arguments into a job specification with CLI11. The helpers option(), choice() and flag()
 * each register an option and queue a step in m_apply that writes its value into a JobSpec.
 * parse() lets CLI11 fill m_given and the other members, takes the job file, if one is named, as
 * the base, and then runs the steps of the options that were given, so the command line wins. The
 * validators refuse bad text while CLI11 is still parsing, and the steps rely on that when they
 * take the texts apart again.
 */
#include "cli/CommandLine.h"

#include "batch/Bursting.h"
#include "batch/JobWords.h"
#include "batch/Seconds.h"
#include "batch/Shards.h"
#include "jobfile/JobFile.h"
#include "jobfile/ReportTimeout.h"
#include "reportapp/ByteSize.h"

#include <CLI/CLI.hpp>

#include <cstdint>

namespace vantrel::cli {
namespace {

using batch::JobSpec;

// In CLI11 an empty answer from a validator accepts the text and any other answer is the error
// message. Only the name must be non-empty here, so "Year=" passes and sets an empty value.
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

// Turns a word of the choice's table, in any letter case, into the value CLI11 stores;
// any other text is refused with the table's words.
template <typename Choice> CLI::Validator wordOfTable() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto value = batch::choiceOf<Choice>(text);
            if (!value)
                return "\"" + text + "\" is not one of " + batch::wordList<Choice>(", ");
            // CLI11 reads an enum as its underlying integer, so the word is replaced by that
            // number. The table lookup has to come first, as a number typed by the user is looked
            // up as a word like any other text.
            text = std::to_string(static_cast<int>(*value));
            return {};
        },
        "");
}

// A size (see parseByteSize), handed on as its number of bytes.
CLI::Validator byteSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto bytes = reportapp::parseByteSize(text);
            if (!bytes)
                return "\"" + text +
                       "\" is not a size: give a whole number above 0 with an optional K, M, G "
                       "or T (KiB to TiB), such as 512M";
            // The text is rewritten to plain digits, for example "512M" to "536870912" (512 times
            // 1048576), which CLI11 then converts as an ordinary number.
            text = std::to_string(*bytes);
            return {};
        },
        "");
}

// A finite number of seconds in the watchdog's range; NaN and the infinities pass
// CLI::Range, and a value under a millisecond would turn the watchdog off.
CLI::Validator reportTimeout() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double seconds = 0;
            // The conversion is CLI11's own, and its result is tested first, so admits() sees only
            // a number that was really read.
            if (!CLI::detail::lexical_cast(text, seconds) ||
                !jobfile::ReportTimeout::admits(seconds))
                return jobfile::ReportTimeout::rangeText();
            return {};
        },
        "");
}

CLI::Validator burstText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Parsed only for its error; the result is dropped. The --burst step parses the text
            // again after CLI11 has finished, where parse() catches no JobSpecError, so bad text
            // has to be stopped here.
            try {
                batch::parseBurst(text);
            } catch (const batch::JobSpecError& error) {
                return error.what();
            }
            return {};
        },
        "");
}

CLI::Validator shardText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // "2/4" passes, while "0/4" and "5/4" are refused. Without this check a bad text would
            // leave j.shard unset in the --shard step, and an unset shard means the reports are
            // not sliced at all.
            if (!batch::parseShard(text))
                return "\"" + text + "\" is not K/N with N from 1 to " +
                       std::to_string(batch::kMaxShards) + " and K from 1 to N";
            return {};
        },
        "");
}

// A number of retries; CLI::Range would also name a word that is no number "not in range".
CLI::Validator retryCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int count = 0;
            // "0" and "100" pass; "-1", "101" and "two" are refused with the same message.
            if (!CLI::detail::lexical_cast(text, count) || count < 0 || count > 100)
                return "must be a whole number from 0 to 100, not \"" + text + "\"";
            return {};
        },
        "");
}

} // namespace

// CLI11 keeps a reference to given and writes to it during the parse, so it must be a member that
// lives as long as m_app. The name is stored beside the step because parse() uses it to ask
// whether the option was given.
template <typename Value>
void CommandLine::option(const char* name, Value& given, const char* typeName, const char* meaning,
                         Apply apply) {
    m_app->add_option(name, given, meaning)->type_name(typeName);
    m_apply.emplace_back(name, std::move(apply));
}

template <typename Choice>
void CommandLine::choice(const char* name, Choice& given, const char* meaning, Apply apply) {
    // transform() is needed rather than check(), because only transform() passes on the text that
    // wordOfTable() rewrites.
    m_app->add_option(name, given, meaning)
        ->type_name(batch::wordList<Choice>("|"))
        ->transform(wordOfTable<Choice>());
    m_apply.emplace_back(name, std::move(apply));
}

// The step does not look at the bool: it runs only if the flag was given, and a flag left out
// keeps the job file's setting.
void CommandLine::flag(const char* name, bool& given, const char* meaning, Apply apply) {
    m_app->add_flag(name, given, meaning);
    m_apply.emplace_back(name, std::move(apply));
}

// Registers the options and their steps. The steps later run in the order of registration. --job,
// --read-prompts and --list-cms have no step, because they choose the base settings and the mode
// instead of changing a field of the JobSpec; parse() reads their members directly.
CommandLine::CommandLine()
    : m_app(std::make_unique<CLI::App>(
          "Exports report documents (*.rep) in bulk: logs on, opens each selected report, "
          "answers its prompts, refreshes it and exports it into the target folder, writing "
          "every step to standard output.",
          "vantrel-batch")) {
    CLI::App& app = *m_app;
    // g is another name for the member m_given, so the steps that capture it stay valid after the
    // constructor returns. They are tied to this object, as are those that capture this, and must
    // not outlive it.
    JobSpec& g = m_given;
    app.set_version_flag("--version", std::string("vantrel-batch ") + VANTREL_VERSION);
    app.footer("Exit status: 0 every selected report exported, 1 some failed, 2 the job could "
               "not run (logon refused, no report application), 3 nothing to run, 4 the JSON "
               "summary could not be written, 64 bad usage, 128 + N stopped by signal N; when "
               "several apply, the first of 64, 2, 1, 4, 3.\n"
               "The password is read from standard input or a file, never from the command "
               "line. Formats, logon types, affixes and engines are read without regard to "
               "letter case.");

    option("--source", g.source, "DIR", "Folder of the reports (default: the current folder)",
           [&g](JobSpec& j) { j.source = g.source; });
    // The names replace the job file's list as a whole, whereas --prompt merges its values into
    // the job file's by name.
    option("--report", m_reports, "NAME",
           "A report of the source folder to run, one name each time (repeat --report for "
           "more; default: every one); names match in any letter case, and reports run in "
           "the folder's order",
           [this](JobSpec& j) { j.reports = m_reports; });
    // One name each time, so a name after it that is no option is refused, not taken.
    app.get_option("--report")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    option("--target", g.target, "DIR",
           "Folder the exported files go to (default: the current folder)",
           [&g](JobSpec& j) { j.target = g.target; });
    choice("--format", g.format, "Output format (default: Excel)",
           [&g](JobSpec& j) { j.format = g.format; });
    choice("--logon", g.logon, "Logon type (default: Universe)",
           [&g](JobSpec& j) { j.logon = g.logon; });
    option("--user", g.user, "NAME", "User name for the logon",
           [&g](JobSpec& j) { j.user = g.user; });
    // This step and the next set the source as well as the file, so a password option given here
    // displaces the one in the job file. Clearing passwordFile drops a path that came from there.
    flag("--password-stdin", m_passwordStdin,
         "Read the password from the first line of standard input", [](JobSpec& j) {
             j.passwordSource = batch::PasswordSource::Stdin;
             j.passwordFile.clear();
         });
    option("--password-file", m_passwordFile, "FILE",
           "Read the password from the first line of FILE", [this](JobSpec& j) {
               j.passwordSource = batch::PasswordSource::File;
               j.passwordFile = m_passwordFile;
           });
    // Without this, both could be given and the --password-file step, which is queued later, would
    // quietly win.
    app.get_option("--password-stdin")->excludes("--password-file");
    option("--cms", g.cms, "NAME", "CMS system to log on to (Universe)",
           [&g](JobSpec& j) { j.cms = g.cms; });
    choice("--affix", g.affix,
           "Add yesterday's date (Date) or the current moment (DateTime) to each output file "
           "name",
           [&g](JobSpec& j) { j.affix = g.affix; });
    flag("--affix-after", m_affixAfter, "Put the affix after the name, not before it",
         [](JobSpec& j) { j.affixPlace = batch::AffixPlace::After; });
    option("--prompt", m_prompts, "NAME=VALUE",
           "Answer the prompt NAME with VALUE (repeatable); ticks --apply-prompts",
           [this](JobSpec& j) {
               // After the job file's values, so a --prompt of the same name wins.
               for (const std::string& text : m_prompts) {
                   // promptPair() has made sure that there is an "=" after at least one character,
                   // so the position is valid. The split is at the first one: "City=A=B" sets City
                   // to "A=B".
                   const auto equals = text.find('=');
                   batch::setPreset(j.presets, text.substr(0, equals), text.substr(equals + 1));
               }
               j.applyPrompts = true;
           });
    app.get_option("--prompt")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(promptPair());
    flag("--apply-prompts", m_applyPrompts, "Answer each report's prompts from the stored values",
         [](JobSpec& j) { j.applyPrompts = true; });
    auto* readPrompts =
        app.add_flag("--read-prompts", m_readPrompts,
                     "Read the prompt names of the selected reports instead of running the job");
    auto* listCms =
        app.add_flag("--list-cms", m_listCms, "Print the CMS names configured for the user");
    // At most one of the two can be set, so parse() may test them in either order.
    readPrompts->excludes(listCms);
    option("--reader-user", g.reader.user, "NAME", "User name for --read-prompts (default: --user)",
           [&g](JobSpec& j) { j.reader.user = g.reader.user; });
    option("--reader-system", g.reader.system, "NAME",
           "CMS system for --read-prompts (default: --cms)",
           [&g](JobSpec& j) { j.reader.system = g.reader.system; });
    option("--reader-password-file", g.reader.passwordFile, "FILE",
           "Password file for --read-prompts (default: the job's password)",
           [&g](JobSpec& j) { j.reader.passwordFile = g.reader.passwordFile; });
    // m_engine is a plain value and cannot say "not given". j.engine can, and because only this
    // step sets it from the command line, it stays unset for the platform default unless the job
    // file names an engine.
    choice("--engine", m_engine,
           "Report application: local (embedded) or com (the desktop application); default: "
           "com on Windows, local elsewhere",
           [this](JobSpec& j) { j.engine = m_engine; });
    option("--profile", g.profile, "DIR",
           "Profile folder of the embedded engine (default: the home folder)",
           [&g](JobSpec& j) { j.profile = g.profile; });
    option("--max-result-size", g.resultStore.maxResultSize, "SIZE",
           "Fail a refresh of the embedded engine whose rows take more than SIZE bytes (K, M, "
           "G, T: KiB to TiB; default: 16G)",
           [&g](JobSpec& j) { j.resultStore.maxResultSize = g.resultStore.maxResultSize; });
    // A transform again, so that the option receives the byte count and not the text with its unit
    // letter.
    app.get_option("--max-result-size")->transform(byteSize());
    option("--min-temp-free", g.resultStore.minTempFree, "SIZE",
           "Fail a refresh of the embedded engine that leaves less than SIZE bytes free in its "
           "temporary folder (K, M, G, T: KiB to TiB; default: 1G)",
           [&g](JobSpec& j) { j.resultStore.minTempFree = g.resultStore.minTempFree; });
    app.get_option("--min-temp-free")->transform(byteSize());
    app.add_option("--job", m_job,
                   "Read the settings from a job file (TOML, keyed by these options' names); "
                   "options given here win")
        ->type_name("FILE");
    option("--report-timeout", m_reportTimeout, "SECONDS",
           "Fail a report not done in this time, restart the report application and go on",
           [this](JobSpec& j) { j.reportTimeout = batch::millisecondsOf(m_reportTimeout); });
    app.get_option("--report-timeout")->check(reportTimeout());
    option("--retries", g.retries, "N",
           "Run a failed report again up to N times, after restarting the report application",
           [&g](JobSpec& j) { j.retries = g.retries; });
    app.get_option("--retries")->check(retryCount());
    option("--summary-json", g.summaryFile, "FILE",
           "Write the job's times, counts, exit status, error and warnings and each report's "
           "outcome (path, output, status, attempts, duration, error) to FILE as JSON",
           [&g](JobSpec& j) { j.summaryFile = g.summaryFile; });
    addNightlyOptions();
}

// Follows the constructor's pattern. --burst and --shard keep the raw text in a member, since
// CLI11 cannot store the parsed form itself, and their steps parse it into the job.
void CommandLine::addNightlyOptions() {
    JobSpec& g = m_given;
    option("--name-template", g.nameTemplate, "TEXT",
           "Build each output's name from {name}, {file}, {prompt:NAME} and the date tokens",
           [&g](JobSpec& j) { j.nameTemplate = g.nameTemplate; });
    option("--burst", m_burst, "NAME=V1,V2,...|NAME=@FILE",
           "Run each report that asks the prompt NAME once per value (a file: one a line)",
           [this](JobSpec& j) { j.burst = batch::parseBurst(m_burst); });
    m_app->get_option("--burst")->check(burstText());
    option("--shard", m_shard, "K/N", "Run only the K-th of N stable slices of the reports",
           [this](JobSpec& j) { j.shard = batch::parseShard(m_shard); });
    m_app->get_option("--shard")->check(shardText());
}

// Defined here, where the CLI11 header is included, because destroying the unique_ptr in m_app
// needs the complete CLI::App type.
CommandLine::~CommandLine() = default;

ParseOutcome CommandLine::parse(const std::vector<std::string>& args) {
    // CLI11 takes the first entry as the program name, so one is put in front of the arguments.
    // The pointers refer to the strings in args, which must stay unchanged until the parse is
    // done.
    std::vector<const char*> argv{"vantrel-batch"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());

    ParseOutcome outcome;
    // Help, version and leftover arguments all arrive as exceptions derived from ParseError, so
    // their handlers must stand before the general one, or a request for help would end as bad
    // usage.
    try {
        m_app->parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        return {ParseOutcome::Kind::Help, CliMode::Job, {}, m_app->help()};
    } catch (const CLI::CallForVersion& version) {
        return {ParseOutcome::Kind::Version, CliMode::Job, {}, std::string(version.what()) + "\n"};
    } catch (const CLI::ExtrasError& error) {
        return {ParseOutcome::Kind::BadUsage,
                CliMode::Job,
                {},
                std::string(error.what()) +
                    " (--report and --prompt take one value each; repeat the option for more)"};
    } catch (const CLI::ParseError& error) {
        return {ParseOutcome::Kind::BadUsage, CliMode::Job, {}, error.what()};
    }

    // Read only after the arguments have parsed, so --help and usage errors never depend on the
    // job file. What it holds replaces the default settings in outcome.
    if (!m_job.empty()) {
        try {
            outcome.job = jobfile::JobFile::read(m_job);
        } catch (const jobfile::JobFileError& error) {
            return {ParseOutcome::Kind::BadUsage, CliMode::Job, {}, error.what()};
        }
    }
    // The count keeps the defaults in m_given from overwriting the job file. If the file sets 3
    // retries, they stay when --retries is left out, while an explicit --retries 0 wins.
    for (const auto& [name, apply] : m_apply)
        if (m_app->count(name) > 0)
            apply(outcome.job);
    // With neither flag, the mode keeps the value that outcome started with.
    if (m_readPrompts)
        outcome.mode = CliMode::ReadPrompts;
    else if (m_listCms)
        outcome.mode = CliMode::ListCms;
    return outcome;
}

} // namespace vantrel::cli
