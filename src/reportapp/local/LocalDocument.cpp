/*
 * Binds the variables of a report file to its query, keeps the rows of a successful run and writes
 * them out through one of several exporters. A refresh must succeed before an export, which reads
 * the stored rows and runs no query. Both register with the shared running queries under the
 * interrupt count taken at opening, which is how an interrupt stops them. Closing empties the
 * report, and later calls that need it throw.
 */
#include "reportapp/local/LocalDocument.h"

#include "reportapp/ReportError.h"
#include "reportapp/local/AtomicFile.h"
#include "reportapp/local/PdfExporter.h"
#include "reportapp/local/ReportQuery.h"
#include "reportapp/local/RtfExporter.h"
#include "reportapp/local/TxtExporter.h"
#include "reportapp/local/XlsExporter.h"

#include "log/ShownText.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::reportapp::local {
namespace {

// Replaces every mention of the temporary file in an exporter's message by the target.
std::string mentionTarget(std::string message, const AtomicFile& file) {
    const std::string& temporary = file.temporaryPath();
    // The search resumes behind the inserted target, so a target that itself contains the
    // temporary path is not replaced again and the loop ends.
    for (std::size_t at = message.find(temporary); at != std::string::npos;
         at = message.find(temporary, at + file.target().size()))
        message.replace(at, temporary.size(), file.target());
    return message;
}

// The rows of a result as an export reads them: it stops at the next row once the export is
// interrupted. One flag read per row keeps the exporters' fast paths fast.
class StoppableRows : public ResultRows {
public:
    // Tells `written` the rows visited every kRowsPerNote rows and once a pass has ended.
    static constexpr std::uint64_t kRowsPerNote = 4096;

    // Only references are kept, so the rows, the registration and the sink must outlive this
    // object.
    StoppableRows(const ResultRows& rows, const RunningQueries::Registration& running,
                  const RowsWrittenSink& written)
        : m_rows(rows), m_running(running), m_written(written) {}

    const std::vector<std::string>& columns() const override { return m_rows.columns(); }
    std::uint64_t rowCount() const override { return m_rows.rowCount(); }
    // With a sink, 10000 rows are told as 4096, 8192 and 10000, and an empty result as 0. A result
    // of exactly 8192 rows tells 8192 twice, once in the loop and once at the end. The count
    // starts again with each pass.
    void forEachRow(const std::function<void(const std::vector<Cell>&)>& visit) const override {
        std::uint64_t visited = 0;
        m_rows.forEachRow([&](const std::vector<Cell>& cells) {
            // The visitor returns nothing, so throwing is its way to end the pass. The check comes
            // before the visit, so no further row reaches the exporter once the stop is seen.
            if (m_running.stopped())
                throw std::runtime_error("the export was interrupted");
            visit(cells);
            if (m_written && ++visited % kRowsPerNote == 0)
                m_written(visited);
        });
        if (m_written)
            m_written(visited);
    }

private:
    const ResultRows& m_rows;
    const RunningQueries::Registration& m_running;
    const RowsWrittenSink& m_written;
};

} // namespace

// The parameters are moved into members first, so the later initializers read `m_report` and
// `m_running`, not the emptied parameters. This relies on the declaration order in the class.
LocalDocument::LocalDocument(ReportFile report, std::shared_ptr<RunningQueries> running,
                             std::shared_ptr<SqliteConnectionPool> connections,
                             ResultStoreLimits limits, WarningSink warnings, ExportClock clock,
                             RowsWrittenSink rowsWritten)
    : m_report(std::move(report)),
      m_variables(std::make_shared<LocalVariables>("report \"" + m_report->name() + "\"")),
      m_running(std::move(running)), m_connections(std::move(connections)), m_limits(limits),
      m_warnings(std::move(warnings)), m_clock(std::move(clock)),
      m_rowsWritten(std::move(rowsWritten)), m_openedAt(m_running->interrupts()) {
    for (const auto& variable : m_report->variables())
        m_variables->append(std::make_shared<LocalVariable>(variable.name, variable.value,
                                                            variable.prompt, variable.param));
}

// Gate for the calls that need an open document: it throws once closing has emptied the optional.
const ReportFile& LocalDocument::report() const {
    if (!m_report)
        throw ReportError(kErrorNoDocument, "The report document is closed");
    return *m_report;
}

std::string LocalDocument::documentName() {
    return report().name();
}

void LocalDocument::closeDocument() {
    // Called only for its check, so closing a second time throws.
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

std::vector<ColumnFormat>
LocalDocument::columnFormats(const std::vector<std::string>& columns) const {
    // One entry per result column, at the same index, starting as General. Names must match
    // exactly; result columns of the same name all get the format, and the last of several
    // declarations for one name wins.
    std::vector<ColumnFormat> formats(columns.size());
    for (const ReportFileColumn& declared : report().columns())
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == declared.name)
                formats[i] = declared.format;
    return formats;
}

void LocalDocument::warnOfMissingColumns(const std::vector<std::string>& columns) const {
    if (!m_warnings)
        return;
    for (const ReportFileColumn& declared : report().columns())
        if (std::find(columns.begin(), columns.end(), declared.name) == columns.end())
            m_warnings("the report file " + log::quotedText(report().path()) +
                       " declares a format for the column " + log::quotedText(declared.name) +
                       ", which its result does not have");
}

void LocalDocument::refreshDocument() {
    const ReportFile& file = report();
    // The old rows go before the query runs, so a failed refresh cannot leave them to be exported
    // as current.
    m_result.reset();
    // Stands until the refresh has succeeded, whatever way it ends before.
    m_refreshFailure = "it did not complete";
    try {
        ReportQuery query(file, *m_connections);
        query.bind(parameterValues());
        auto result = std::make_unique<ResultTable>(query.columns(), m_limits);
        // Declared after the query, the registration is destroyed before it, so the connection's
        // handle is not still registered when the query goes.
        RunningQueries::Registration running(*m_running, m_openedAt, query.connection().handle());
        try {
            // An interrupt may have come since the document was opened, even before this refresh
            // began; then no row is read.
            if (running.stopped())
                throw std::runtime_error("the refresh was interrupted");
            result->append(query.statement(), [&] { return running.stopped(); });
        } catch (const std::runtime_error&) {
            // A stop can show up as whatever error the aborted statement raises, so it is reported
            // in one fixed wording. Other errors pass through unchanged.
            if (running.stopped())
                throw std::runtime_error("the refresh was interrupted");
            throw;
        }
        // The table becomes the document's result only when it is complete; after an error the
        // partly filled one is dropped with the local pointer.
        m_result = std::move(result);
        m_refreshFailure.reset();
    } catch (const std::runtime_error& cause) {
        // Kept for later exports, which quote it as the reason they refuse.
        m_refreshFailure = cause.what();
        throw ReportError(kErrorGeneral,
                          "Cannot refresh report \"" + file.path() + "\": " + cause.what());
    }
    // Runs outside the try block, so an exception from the warning sink does not turn a successful
    // refresh into a failed one.
    warnOfMissingColumns(m_result->columns());
}

void LocalDocument::exportWith(DocumentExporter& exporter, const std::string& target) {
    const ReportFile& file = report();
    // Builds the error without throwing it; the callers throw.
    const auto refused = [&](const std::string& cause) {
        return ReportError(kErrorGeneral, "Cannot export report \"" + file.path() + "\" to \"" +
                                              target + "\": " + cause);
    };
    // Rows of no refresh, or of none that succeeded, would replace a good older output.
    if (!m_result)
        throw refused(m_refreshFailure ? "its last refresh failed: " + *m_refreshFailure
                                       : "it has not been refreshed");

    // An export runs no statement, so it registers no database handle and notices a stop by asking
    // for it at each row.
    RunningQueries::Registration running(*m_running, m_openedAt, nullptr);
    if (running.stopped())
        throw refused("the export was interrupted");
    const StoppableRows rows(*m_result, running, m_rowsWritten);
    // The title falls back to the report's name. The clock is read once, so the whole export shows
    // a single moment.
    ExportContent content{file.name(), file.title().value_or(file.name()), {},
                          rows,        columnFormats(rows.columns()),      m_clock()};
    for (const auto& variable : m_variables->all())
        if (variable->prompt())
            content.prompts.emplace_back(variable->name(), variable->value());

    // Declared outside the try blocks because the error handling further down still needs its
    // paths.
    std::optional<AtomicFile> output;
    try {
        output.emplace(target);
    } catch (const std::runtime_error& cause) {
        throw ReportError(kErrorGeneral, cause.what());
    }
    bool committed = false;
    try {
        exporter.writeOpened(content, output->takeFile(), output->temporaryPath());
        // The rename happens inside the call that checks for a stop, and the result tells whether
        // it took place.
        committed = running.commitUnlessStopped([&] { output->commit(); });
    } catch (const std::exception& cause) {
        // After a stop the exporter's own error is dropped; `committed` is still false, so the
        // interruption is reported below instead.
        if (!running.stopped())
            throw ReportError(kErrorGeneral, mentionTarget(cause.what(), *output));
    }
    if (!committed)
        throw refused("the export was interrupted");
}

// The exports differ only in the exporter they pass on. Those that take the path by non-const
// reference leave it unchanged.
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
    // Called only for its check, so a closed document throws instead of handing out its
    // placeholder collection.
    report();
    return m_variables;
}

} // namespace vantrel::reportapp::local
