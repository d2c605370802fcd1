#pragma once

#include "reportapp/DocumentCollection.h"
#include "reportapp/ResultStoreLimits.h"
#include "reportapp/local/ExportClock.h"
#include "reportapp/local/RunningQueries.h"

#include <memory>

namespace vantrel::reportapp::local {

// Opens report files as documents of one application.
class LocalDocuments : public DocumentCollection {
public:
    LocalDocuments(std::shared_ptr<RunningQueries> running, ResultStoreLimits limits,
                   ExportClock clock)
        : m_running(std::move(running)), m_limits(limits), m_clock(std::move(clock)) {}

    // Reads and checks the report file; throws ReportError naming what is wrong.
    std::shared_ptr<ReportDocument> openDocument(const std::string& path) override;

private:
    std::shared_ptr<RunningQueries> m_running;
    ResultStoreLimits m_limits;
    ExportClock m_clock;
};

} // namespace vantrel::reportapp::local
