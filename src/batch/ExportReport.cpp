#include "batch/ExportReport.h"

#include "batch/FinalName.h"
#include "env/PathJoin.h"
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

// One row of the output formats: the format text, the extension and the export call.
struct OutputFormat {
    const char* text;
    const char* extension;
    void (*exportTo)(ReportDocument& document, std::string& path);
};

const OutputFormat kFormats[] = {
    {"Excel", ".xls", [](ReportDocument& d, std::string& p) { d.exportAsExcel(p); }},
    {"PDF", ".pdf", [](ReportDocument& d, std::string& p) { d.exportPdf(std::string(p)); }},
    {"RTF", ".rtf", [](ReportDocument& d, std::string& p) { d.exportAsRtf(p); }},
    {"TXT", ".txt", [](ReportDocument& d, std::string& p) { d.exportAsText(p); }},
};

// Runs the steps of one export, keeping only the description of the last failure.
class FailureRecord {
public:
    explicit FailureRecord(const std::atomic<bool>* cancelled) : m_cancelled(cancelled) {}

    void step(const std::function<void()>& action) {
        if (m_cancelled && m_cancelled->load()) {
            m_last = "The export was abandoned";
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

ReportDocument& held(const std::shared_ptr<ReportDocument>& document) {
    if (!document)
        throw ReportError(reportapp::kErrorNoDocument,
                          "No report document is open, so this step cannot run");
    return *document;
}

bool holdsSeparator(const std::string& name) {
    return name.find_first_of("\\/") != std::string::npos;
}

} // namespace

bool ExportReport(JobContext& context, const std::string& strDoc, ExportDetails* details) {
    log::ActivityLog& log = context.log;
    RunSettings& settings = context.settings;
    FailureRecord failures(context.cancelled);
    std::shared_ptr<ReportDocument> document;
    std::string outputPath;

    failures.step([&] { log.AddToLog("Open report file"); });
    failures.step([&] {
        if (!context.BOApp)
            throw ReportError(reportapp::kErrorGeneral, "No report application is running");
        document = context.BOApp->applicationDocuments()->openDocument(strDoc);
    });

    if (settings.applyPrompts()) {
        failures.step([&] { log.AddToLog("Setting prompts"); });
        failures.step([&] { prompts::SetPrompts(held(document), context.prompts, log); });
    }

    failures.step([&] { log.AddToLog("Refreshing report"); });
    failures.step([&] { held(document).refreshDocument(); });
    failures.step([&] { log.AddToLog("Calling export routine"); });

    const std::string formatText = settings.outputFormat();
    for (const OutputFormat& format : kFormats) {
        if (formatText != format.text)
            continue;
        failures.step([&] {
            std::string path = settings.targetFolder();
            path.push_back(env::pathSeparator());
            const std::string base =
                FinalName(settings, context.clock, held(document).documentName());
            if (holdsSeparator(base))
                throw ReportError(reportapp::kErrorGeneral,
                                  "The output file name \"" + base +
                                      "\" holds a path separator; it must lie in the target "
                                      "folder");
            outputPath = path + base + format.extension;
        });
        failures.step([&] { log.AddToLog("Saving to " + outputPath); });
        failures.step([&] {
            format.exportTo(held(document), outputPath);
            if (context.checkOutputs)
                checkOutput(outputPath);
        });
        break;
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
