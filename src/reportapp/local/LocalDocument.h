#pragma once

#include "reportapp/ReportDocument.h"
#include "reportapp/ResultStoreLimits.h"
#include "reportapp/RowsWrittenSink.h"
#include "reportapp/WarningSink.h"
#include "reportapp/local/ExportClock.h"
#include "reportapp/local/LocalVariables.h"
#include "reportapp/local/ReportFile.h"
#include "reportapp/local/ResultRows.h"
#include "reportapp/local/ResultTable.h"
#include "reportapp/local/RunningQueries.h"
#include "reportapp/local/SqliteConnectionPool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::reportapp::local {

// An open report file: its variables, and the rows of its last refresh.
class LocalDocument : public ReportDocument {
public:
    // A column the report file declares and a refresh's result lacks is told to `warnings`;
    // each export shows `clock`'s date and time as its run's.
    LocalDocument(ReportFile report, std::shared_ptr<RunningQueries> running,
                  std::shared_ptr<SqliteConnectionPool> connections, ResultStoreLimits limits,
                  WarningSink warnings, ExportClock clock, RowsWrittenSink rowsWritten = {});

    std::string documentName() override;
    // Releases the rows and the variables; the document can do nothing afterwards.
    void closeDocument() override;
    // Runs the query with the variables' current values bound to its parameters and keeps
    // the rows; a failed refresh, or one whose rows meet a bound, keeps no rows, only its
    // reason.
    void refreshDocument() override;
    // Each export writes nothing and throws when the document has no rows of a successful
    // last refresh, or when the application is interrupted before the file is in place.
    // After an interrupt, a document open at the time refreshes and exports no more.
    void exportPdf(const std::string& path) override;
    void exportAsExcel(std::string& path) override;
    void exportAsRtf(std::string& path) override;
    void exportAsText(std::string& path) override;
    std::shared_ptr<VariableCollection> variables() override;

private:
    const ReportFile& report() const;
    std::map<std::string, std::string> parameterValues() const;
    // The declared format of each result column, General where none is declared.
    std::vector<ColumnFormat> columnFormats(const std::vector<std::string>& columns) const;
    void warnOfMissingColumns(const std::vector<std::string>& columns) const;
    // Writes the export through a temporary file beside the target, renamed into place
    // unless the application is interrupted first.
    void exportWith(DocumentExporter& exporter, const std::string& target);

    std::optional<ReportFile> m_report; // empty once closed
    std::shared_ptr<LocalVariables> m_variables;
    std::shared_ptr<RunningQueries> m_running;
    std::shared_ptr<SqliteConnectionPool> m_connections;
    ResultStoreLimits m_limits;
    WarningSink m_warnings;
    ExportClock m_clock;
    RowsWrittenSink m_rowsWritten;
    std::uint64_t m_openedAt; // the application's interrupts before the document opened
    std::unique_ptr<ResultTable> m_result;       // none unless the last refresh succeeded
    std::optional<std::string> m_refreshFailure; // why the last refresh failed
};

} // namespace vantrel::reportapp::local
