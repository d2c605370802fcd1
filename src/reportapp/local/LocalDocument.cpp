#include "reportapp/local/LocalDocument.h"

#include "reportapp/ReportError.h"
#include "reportapp/local/AtomicFile.h"
#include "reportapp/local/PdfExporter.h"
#include "reportapp/local/ReportQuery.h"
#include "reportapp/local/RtfExporter.h"
#include "reportapp/local/TxtExporter.h"
#include "reportapp/local/XlsExporter.h"

#include <stdexcept>

namespace vantrel::reportapp::local {
namespace {

// Replaces every mention of the temporary file in an exporter's message by the target.
std::string mentionTarget(std::string message, const AtomicFile& file) {
    const std::string& temporary = file.temporaryPath();
    for (std::size_t at = message.find(temporary); at != std::string::npos;
         at = message.find(temporary, at + file.target().size()))
        message.replace(at, temporary.size(), file.target());
    return message;
}

} // namespace

LocalDocument::LocalDocument(ReportFile report, std::shared_ptr<RunningQueries> running)
    : m_report(std::move(report)),
      m_variables(std::make_shared<LocalVariables>("report \"" + m_report->name() + "\"")),
      m_running(std::move(running)) {
    for (const auto& variable : m_report->variables())
        m_variables->append(std::make_shared<LocalVariable>(variable.name, variable.value,
                                                            variable.prompt, variable.param));
}

const ReportFile& LocalDocument::report() const {
    if (!m_report)
        throw ReportError(kErrorNoDocument, "The report document is closed");
    return *m_report;
}

std::string LocalDocument::documentName() {
    return report().name();
}

void LocalDocument::closeDocument() {
    report();
    m_result.reset();
    m_report.reset();
    m_variables = std::make_shared<LocalVariables>("closed report");
}

std::map<std::string, std::string> LocalDocument::parameterValues() const {
    std::map<std::string, std::string> values;
    // The report file's own variables come first, so one added later never displaces them.
    for (const auto& variable : m_variables->all())
        values.emplace(variable->param(), variable->value());
    return values;
}

void LocalDocument::refreshDocument() {
    const ReportFile& file = report();
    m_result.reset();
    try {
        ReportQuery query(file);
        query.bind(parameterValues());
        auto result = std::make_unique<ResultTable>(query.columns());
        RunningQueries::Registration running(*m_running, query.connection().handle());
        try {
            if (running.stopped())
                throw std::runtime_error("stopped before it started");
            result->append(query.statement(), [&] { return running.stopped(); });
        } catch (const std::runtime_error&) {
            if (running.stopped())
                throw std::runtime_error("the refresh was interrupted");
            throw;
        }
        m_result = std::move(result);
    } catch (const std::runtime_error& cause) {
        throw ReportError(kErrorGeneral,
                          "Cannot refresh report \"" + file.path() + "\": " + cause.what());
    }
}

void LocalDocument::exportWith(DocumentExporter& exporter, const std::string& target) {
    const ReportFile& file = report();
    std::unique_ptr<ResultTable> empty;
    if (!m_result) {
        // Before any refresh the export shows the query's columns and no rows.
        try {
            empty = std::make_unique<ResultTable>(ReportQuery(file).columns());
        } catch (const std::runtime_error& cause) {
            throw ReportError(kErrorGeneral, "Cannot export report \"" + file.path() + "\" to \"" +
                                                 target + "\": " + cause.what());
        }
    }
    ExportContent content{
        file.name(), file.title().value_or(file.name()), {}, m_result ? *m_result : *empty};
    for (const auto& variable : m_variables->all())
        if (variable->prompt())
            content.prompts.emplace_back(variable->name(), variable->value());

    std::optional<AtomicFile> output;
    try {
        output.emplace(target);
    } catch (const std::runtime_error& cause) {
        throw ReportError(kErrorGeneral, cause.what());
    }
    try {
        exporter.write(content, output->temporaryPath());
        output->commit();
    } catch (const std::exception& cause) {
        throw ReportError(kErrorGeneral, mentionTarget(cause.what(), *output));
    }
}

void LocalDocument::exportPdf(const std::string& path) {
    PdfExporter exporter;
    exportWith(exporter, path);
}

void LocalDocument::exportAsExcel(std::string& path) {
    XlsExporter exporter;
    exportWith(exporter, path);
}

void LocalDocument::exportAsRtf(std::string& path) {
    RtfExporter exporter;
    exportWith(exporter, path);
}

void LocalDocument::exportAsText(std::string& path) {
    TxtExporter exporter;
    exportWith(exporter, path);
}

std::shared_ptr<VariableCollection> LocalDocument::variables() {
    report();
    return m_variables;
}

} // namespace vantrel::reportapp::local
