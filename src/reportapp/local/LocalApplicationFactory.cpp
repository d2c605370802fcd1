/*
 * Keeps one set of settings and hands copies of them to each application it creates. An empty
 * profile folder is resolved anew at each creation, so a changed HOME takes effect from the next
 * application on.
 */
#include "reportapp/local/LocalApplicationFactory.h"

#include "reportapp/ReportError.h"
#include "reportapp/local/LocalApplication.h"

#include <cstdlib>

namespace vantrel::reportapp::local {

LocalApplicationFactory::LocalApplicationFactory(std::string profileFolder,
                                                 ResultStoreLimits limits, WarningSink warnings,
                                                 ExportClock clock, RowsWrittenSink rowsWritten)
    : m_profileFolder(std::move(profileFolder)), m_limits(limits), m_warnings(std::move(warnings)),
      m_clock(std::move(clock)), m_rowsWritten(std::move(rowsWritten)) {}

std::shared_ptr<ReportApplication> LocalApplicationFactory::create() {
    std::string profile = m_profileFolder;
    if (profile.empty()) {
        const char* home = std::getenv("HOME");
        // An empty HOME counts as unset; accepted, it would make the connection folder start at
        // the file system's root.
        if (!home || !*home)
            throw ReportError(kErrorGeneral, "Cannot start the embedded report engine: no "
                                             "profile folder is given and HOME is not set");
        profile = home;
    }
    return std::make_shared<LocalApplication>(profile, m_limits, m_warnings, m_clock,
                                              m_rowsWritten);
}

} // namespace vantrel::reportapp::local
