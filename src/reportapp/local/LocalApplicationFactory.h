#pragma once

#include "reportapp/ReportApplication.h"
#include "reportapp/ResultStoreLimits.h"
#include "reportapp/RowsWrittenSink.h"
#include "reportapp/WarningSink.h"
#include "reportapp/local/ExportClock.h"

#include <string>

namespace vantrel::reportapp::local {

// Creates embedded report applications over one profile folder, with one set of bounds on
// the rows of a refresh, one sink for their warnings and one clock for the run date their
// exports show.
class LocalApplicationFactory : public ReportApplicationFactory {
public:
    // An empty profile folder stands for the user's home folder ($HOME).
    explicit LocalApplicationFactory(std::string profileFolder, ResultStoreLimits limits = {},
                                     WarningSink warnings = {},
                                     ExportClock clock = localDateTimeNow,
                                     RowsWrittenSink rowsWritten = {});

    // Throws ReportError when no profile folder is given and $HOME is not set.
    std::shared_ptr<ReportApplication> create() override;

private:
    std::string m_profileFolder;
    ResultStoreLimits m_limits;
    WarningSink m_warnings;
    ExportClock m_clock;
    RowsWrittenSink m_rowsWritten;
};

} // namespace vantrel::reportapp::local
