#pragma once

#include "reportapp/ReportApplication.h"
#include "reportapp/ResultStoreLimits.h"
#include "reportapp/RowsWrittenSink.h"
#include "reportapp/WarningSink.h"
#include "reportapp/local/ExportClock.h"
#include "reportapp/local/LocalDocuments.h"
#include "reportapp/local/LocalVariables.h"
#include "reportapp/local/RunningQueries.h"
#include "reportapp/local/SqliteConnectionPool.h"

#include <memory>
#include <string>

namespace vantrel::reportapp::local {

// The embedded report application: report files run on SQLite, for machines without the
// desktop application.
class LocalApplication : public ReportApplication,
                         public std::enable_shared_from_this<LocalApplication> {
public:
    // `profileFolder` is what USERPROFILE shows and where the connection files lie; every
    // refresh of its documents keeps within `limits`; their warnings go to `warnings`, and
    // their exports show `clock`'s time.
    explicit LocalApplication(std::string profileFolder, ResultStoreLimits limits = {},
                              WarningSink warnings = {}, ExportClock clock = localDateTimeNow,
                              RowsWrittenSink rowsWritten = {});

    void setAppProperty5(bool) override {}
    std::shared_ptr<ReportApplication> applicationRef() override { return shared_from_this(); }
    // For every authentication kind: the system must be a CMS name of the connection folder.
    void logOn(const std::string& user, const std::string& password, const std::string& system,
               const std::string& authentication, bool flag1, bool flag2) override;
    std::shared_ptr<DocumentCollection> applicationDocuments() override { return m_documents; }
    std::shared_ptr<VariableCollection> applicationVariables() override { return m_variables; }
    void appMethod25() override {}

    // Ends the work of the documents open now, as ending the desktop application's process
    // would: every running refresh and export stops, and it and every later one of those
    // documents fails with a ReportError. An interrupted export never puts its file in
    // place. The databases kept open for later refreshes are closed. Documents opened
    // afterwards work as before. Safe from any thread.
    void interrupt() override;

    // The folder of the connection files under a profile folder.
    static std::string connectionFolder(const std::string& profileFolder);

private:
    std::string m_profileFolder;
    std::shared_ptr<RunningQueries> m_running;
    std::shared_ptr<SqliteConnectionPool> m_connections;
    std::shared_ptr<LocalDocuments> m_documents;
    std::shared_ptr<LocalVariables> m_variables;
};

} // namespace vantrel::reportapp::local
