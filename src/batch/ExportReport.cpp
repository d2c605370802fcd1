#include "batch/ExportReport.h"

#include "batch/FinalName.h"
#include "batch/NameTemplate.h"
#include "env/PathJoin.h"
#include "log/ShownText.h"
#include "prompts/SetPrompts.h"
#include "reportapp/ReportError.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace vantrel::batch {
namespace {

using reportapp::ReportDocument;
using reportapp::ReportError;

// How each output format is exported: its extension and the call that writes it.
struct FormatExport {
    const char* extension;
    void (*exportTo)(ReportDocument& document, std::string& path);
};

// The export of a format; a value outside the enum (which no front end can hold) is no
// format, and its export fails rather than pass for one that wrote nothing.
FormatExport exportOf(OutputFormat format) {
    switch (format) {
    case OutputFormat::Excel:
        return {".xls", [](ReportDocument& d, std::string& p) { d.exportAsExcel(p); }};
    case OutputFormat::PDF:
        return {".pdf", [](ReportDocument& d, std::string& p) { d.exportPdf(std::string(p)); }};
    case OutputFormat::RTF:
        return {".rtf", [](ReportDocument& d, std::string& p) { d.exportAsRtf(p); }};
    case OutputFormat::TXT:
        return {".txt", [](ReportDocument& d, std::string& p) { d.exportAsText(p); }};
    }
    throw ReportError(reportapp::kErrorGeneral,
                      "No output format is chosen, so nothing was exported");
}

// Runs the steps of one export, keeping only the description of the last failure.
class FailureRecord {
public:
    FailureRecord(const std::atomic<bool>* cancelled, const std::atomic<bool>* stopping)
        : m_cancelled(cancelled), m_stopping(stopping) {}

    void step(const std::function<void()>& action) {
        if (m_cancelled && m_cancelled->load()) {
            m_last = "The export was abandoned";
            return;
        }
        if (m_stopping && m_stopping->load()) {
            m_last = "The export was stopped";
            return;
        }
        try {
            action();
        } catch (const ReportError& error) {
            m_last = error.description();
        } catch (const std::exception& error) {
            m_last = error.what();
        }
    }
    const std::optional<std::string>& last() const { return m_last; }

private:
    const std::atomic<bool>* m_cancelled;
    const std::atomic<bool>* m_stopping;
    std::optional<std::string> m_last;
};

// An export that raised no error but left no file, or an empty one, has failed.
void checkOutput(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(
        std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    if (error || size == 0)
        throw ReportError(reportapp::kErrorGeneral,
                          "The export reported success but wrote " +
                              std::string(error ? "no file" : "an empty file") + " at \"" + path +
                              "\"");
}

// The document a step works on; without one the step fails, giving the opening's reason
// when it failed.
ReportDocument& heldDocument(const std::shared_ptr<ReportDocument>& document,
                             const std::string& openFailure) {
    if (!document)
        throw ReportError(reportapp::kErrorNoDocument,
                          openFailure.empty()
                              ? "No report document is open, so this step cannot run"
                              : "No report document is open (" + openFailure +
                                    "), so this step cannot run");
    return *document;
}

// The names of the document's prompts.
std::vector<std::string> promptNames(ReportDocument& document) {
    std::vector<std::string> names;
    for (const auto& variable : document.variables()->items())
        if (variable->promptFlag())
            names.push_back(variable->variableName());
    return names;
}

// A name that would not stay one file in the target folder, or whose path a file system
// would cut (a NUL) or refuse, is never handed to the export.
void requirePlainName(const std::string& name) {
    const char* problem = nullptr;
    if (name.find_first_of("\\/") != std::string::npos)
        problem = "holds a path separator; it must lie in the target folder";
    else if (log::holdsControl(name))
        problem = "holds a control character, which no output file name may hold";
    if (problem)
        throw ReportError(reportapp::kErrorGeneral,
                          "The output file name " + log::quotedText(name) + " " + problem);
}

// Keeps a later report of the job from replacing an output that an earlier one wrote.
class OutputClaim {
public:
    OutputClaim(WrittenOutputs* outputs, const std::string& path, const std::string& report)
        : m_outputs(outputs), m_path(path), m_report(report) {
        if (!m_outputs)
            return;
        if (const auto writer = m_outputs->claim(path, report))
            throw ReportError(reportapp::kErrorGeneral,
                              "Not saved: \"" + path + "\" was already written in this job by \"" +
                                  *writer + "\"");
    }
    ~OutputClaim() {
        if (m_outputs && !m_kept)
            m_outputs->release(m_path, m_report);
    }
    OutputClaim(const OutputClaim&) = delete;
    OutputClaim& operator=(const OutputClaim&) = delete;

    void keep() { m_kept = true; }

private:
    WrittenOutputs* m_outputs;
    std::string m_path;
    std::string m_report;
    bool m_kept = false;
};

// The prompt values of one run: the table's when the job applies them, and a burst run's value
// in place of the table's one of that name.
void setRunPrompts(JobContext& context, ReportDocument& document) {
    if (!context.burst) {
        prompts::SetPrompts(document, context.prompts, context.log);
        return;
    }
    prompts::Prompts table;
    if (context.spec.applyPrompts)
        for (std::size_t i = 0; i < context.prompts.usedCount(); ++i) {
            const prompts::PromptEntry entry = context.prompts.entry(i);
            table.preset(entry.Name, entry.Value);
        }
    if (!table.preset(context.burst->name, context.burst->value))
        throw ReportError(reportapp::kErrorGeneral,
                          "The burst prompt does not fit into the full prompt table");
    prompts::SetPrompts(document, table, context.log);
}

std::string fileStem(const std::string& path) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    const std::u8string stem = file.stem().u8string();
    return std::string(stem.begin(), stem.end());
}

// What two runs saving at once must have in common to risk one output: the name before
// any affix when the document's name and a burst value make it; with a template, which may
// give any two runs one name, every run shares it, so saves keep the folder's order.
std::string turnKey(const JobContext& context, const std::string& documentName) {
    if (!context.spec.nameTemplate.empty())
        return {};
    return context.burst ? documentName + "_" + context.burst->value : documentName;
}

// The output's name before any affix: the document's name, with a burst run's value after
// it, or what the job's template makes of them.
std::string baseName(JobContext& context, ReportDocument& document, const std::string& name,
                     const std::string& strDoc) {
    if (context.spec.nameTemplate.empty())
        return context.burst ? name + "_" + context.burst->value : name;
    TemplateFields fields{name, fileStem(strDoc), [&document](const std::string& prompt) {
                              std::optional<std::string> value;
                              for (const auto& variable : document.variables()->items())
                                  if (variable->promptFlag() && variable->variableName() == prompt)
                                      value = variable->variableValue();
                              return value;
                          }};
    try {
        return templateName(context.spec.nameTemplate, fields,
                            context.dates.value_or(DateTokens(context.clock.now())));
    } catch (const TokenError& error) {
        throw ReportError(reportapp::kErrorGeneral, "The name template " +
                                                        log::quotedText(context.spec.nameTemplate) +
                                                        " cannot name the output: " + error.what());
    }
}

} // namespace

bool ExportReport(JobContext& context, const std::string& strDoc, ExportDetails* details) {
    log::ActivityLog& log = context.log;
    FailureRecord failures(context.cancelled, context.stopping.get());
    std::shared_ptr<ReportDocument> document;
    std::string openFailure;
    const auto held = [&document, &openFailure]() -> ReportDocument& {
        return heldDocument(document, openFailure);
    };
    std::string outputPath;
    std::optional<ReportError> refusedName;

    failures.step([&] { log.AddToLog("Open report file"); });
    failures.step([&] {
        if (!context.BOApp)
            throw ReportError(reportapp::kErrorGeneral, "No report application is running");
        try {
            document = context.BOApp->applicationDocuments()->openDocument(strDoc);
        } catch (const ReportError& error) {
            openFailure = error.description();
            throw;
        } catch (const std::exception& error) {
            openFailure = error.what();
            throw;
        }
        // Only for the order of saving: a name that cannot be read fails where it is used.
        if (context.turns && document)
            try {
                context.turns->announce(context.turn, turnKey(context, document->documentName()));
            } catch (const std::exception&) {
            }
    });

    if (context.spec.applyPrompts || context.burst) {
        // Only for the warning about unused values, so its failure fails nothing.
        if (context.spec.applyPrompts && context.asked && document) {
            try {
                context.asked->noteReport(promptNames(*document));
            } catch (const std::exception&) {
            }
        }
        failures.step([&] { log.AddToLog("Setting prompts"); });
        failures.step([&] { setRunPrompts(context, held()); });
    }

    failures.step([&] { log.AddToLog("Refreshing report"); });
    failures.step([&] { held().refreshDocument(); });
    failures.step([&] { log.AddToLog("Calling export routine"); });

    std::optional<FormatExport> format;
    failures.step([&] { format = exportOf(context.spec.format); });
    if (format) {
        failures.step([&] {
            std::string path = context.spec.target;
            path.push_back(env::pathSeparator());
            const std::string name = held().documentName();
            try {
                const std::string base =
                    FinalName(context.spec.affix, context.spec.affixPlace, context.clock,
                              baseName(context, held(), name, strDoc));
                requirePlainName(base);
                outputPath = path + base + format->extension;
            } catch (const ReportError& error) {
                refusedName = error;
                throw;
            }
        });
        failures.step([&] { log.AddToLog("Saving to " + outputPath); });
        failures.step([&] {
            if (refusedName) {
                // The export still gets its (empty) path; its refusal would hide the reason.
                try {
                    format->exportTo(held(), outputPath);
                } catch (const ReportError&) {
                    throw *refusedName;
                }
                return;
            }
            if (context.turns)
                context.turns->await(context.turn, turnKey(context, held().documentName()));
            // A burst run is a report of its own, so a later run never replaces an earlier's file.
            OutputClaim claim(outputPath.empty() ? nullptr : context.outputs.get(), outputPath,
                              context.burst ? strDoc + " [" + context.burst->value + "]" : strDoc);
            format->exportTo(held(), outputPath);
            if (context.spec.checkOutputs)
                checkOutput(outputPath);
            claim.keep();
        });
    }

    if (details) {
        details->outputPath = outputPath;
        details->lastError = failures.last().value_or("");
    }
    if (failures.last()) {
        try {
            log.AddToLog(*failures.last());
        } catch (const std::exception&) {
        }
        return false;
    }
    return true;
}

} // namespace vantrel::batch
