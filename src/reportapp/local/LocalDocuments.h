/*
 * Holds what each document of one application needs and passes it on when a report file is opened.
 * The collection keeps no list of the documents it opens; the caller owns them.
 */
#pragma once

#include "reportapp/DocumentCollection.h"
#include "reportapp/ResultStoreLimits.h"
#include "reportapp/RowsWrittenSink.h"
#include "reportapp/WarningSink.h"
#include "reportapp/local/ExportClock.h"
#include "reportapp/local/RunningQueries.h"
#include "reportapp/local/SqliteConnectionPool.h"

#include <memory>

namespace vantrel::reportapp::local {

// Opens report files as documents of one application.
class LocalDocuments : public DocumentCollection {
public:
    // An empty `rowsWritten` or `warnings` is allowed, as the documents test both before calling
    // them. The clock is called without a test and must be set.
    LocalDocuments(std::shared_ptr<RunningQueries> running,
                   std::shared_ptr<SqliteConnectionPool> connections, ResultStoreLimits limits,
                   WarningSink warnings, ExportClock clock, RowsWrittenSink rowsWritten = {})
        : m_running(std::move(running)), m_connections(std::move(connections)), m_limits(limits),
          m_warnings(std::move(warnings)), m_clock(std::move(clock)),
          m_rowsWritten(std::move(rowsWritten)) {}

    // Reads and checks the report file; throws ReportError naming what is wrong.
    std::shared_ptr<ReportDocument> openDocument(const std::string& path) override;

private:
    // Shared with the opened documents, so that one interrupt reaches their work.
    std::shared_ptr<RunningQueries> m_running;
    std::shared_ptr<SqliteConnectionPool> m_connections;
    // Copied into each document at opening.
    ResultStoreLimits m_limits;
    WarningSink m_warnings;
    ExportClock m_clock;
    RowsWrittenSink m_rowsWritten;
};

} // namespace vantrel::reportapp::local
