#pragma once

#include "reportapp/ReportDocument.h"
#include "reportapp/ResultStoreLimits.h"
#include "reportapp/local/LocalVariables.h"
#include "reportapp/local/ReportFile.h"
#include "reportapp/local/ResultRows.h"
#include "reportapp/local/ResultTable.h"
#include "reportapp/local/RunningQueries.h"

#include <map>
#include <memory>
#include <optional>

namespace vantrel::reportapp::local {

// An open report file: its variables, and the rows of its last refresh.
class LocalDocument : public ReportDocument {
public:
    LocalDocument(ReportFile report, std::shared_ptr<RunningQueries> running,
                  ResultStoreLimits limits);

    std::string documentName() override;
    // Releases the rows and the variables; the document can do nothing afterwards.
    void closeDocument() override;
    // Runs the query with the variables' current values bound to its parameters and keeps
    // the rows; a failed refresh keeps no rows, and so does one whose rows meet a bound.
    void refreshDocument() override;
    void exportPdf(const std::string& path) override;
    void exportAsExcel(std::string& path) override;
    void exportAsRtf(std::string& path) override;
    void exportAsText(std::string& path) override;
    std::shared_ptr<VariableCollection> variables() override;

private:
    const ReportFile& report() const;
    std::map<std::string, std::string> parameterValues() const;
    // Writes the export through a temporary file beside the target.
    void exportWith(DocumentExporter& exporter, const std::string& target);

    std::optional<ReportFile> m_report; // empty once closed
    std::shared_ptr<LocalVariables> m_variables;
    std::shared_ptr<RunningQueries> m_running;
    ResultStoreLimits m_limits;
    std::unique_ptr<ResultTable> m_result; // none before the first refresh
};

} // namespace vantrel::reportapp::local
