#pragma once

#include "env/ProcessTable.h"
#include "log/ActivityLog.h"
#include "logon/BOLogin.h"
#include "logon/LogonSettings.h"
#include "logon/PromptReaderSettings.h"
#include "prompts/Prompts.h"
#include "prompts/ReportSelection.h"
#include "reportapp/ReportApplication.h"
#include "reportapp/ReportDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::prompts {

// The prompt reading: logs on, reads the prompt names of every selected report into the
// prompt table, and ends the report application's processes. Every object it is given
// belongs to the caller and must outlive it.
class PromptWalk {
public:
    PromptWalk(reportapp::ReportApplicationFactory& factory,
               std::shared_ptr<reportapp::ReportApplication>& BOApp,
               logon::PromptReaderSettings& settings, logon::LogonSettings& mainWindow,
               ReportSelection& selection, Prompts& prompts, env::ProcessTable& processes,
               log::ActivityLog& log);

    // The whole walk, from the logon to "Closing Business Objects" and the end of the
    // report application's processes. A report that cannot be opened or read has its
    // failure logged and the walk goes on. Returns the names newly added to the table, in
    // the order they were met, for the dialog's list.
    std::vector<std::string> WalkThruFiles();

    // Hands the name of each prompt variable of the document to the table and appends the
    // names that were new to listed. Throws what the document throws; the names added
    // before the failure stay in the table and in listed.
    void ReadPompts(reportapp::ReportDocument& bodoc, std::vector<std::string>& listed);

    // How the last walk's logon ended (NoApplication before the first walk).
    logon::LoginOutcome loginOutcome() const { return m_loginOutcome; }

private:
    // Opens, reads and closes one report, logging its failure; appends new names to listed.
    void readReport(const std::string& path, std::vector<std::string>& listed);

    reportapp::ReportApplicationFactory& m_factory;
    std::shared_ptr<reportapp::ReportApplication>& m_BOApp;
    logon::PromptReaderSettings& m_settings;
    logon::LogonSettings& m_mainWindow;
    ReportSelection& m_selection;
    Prompts& m_prompts;
    env::ProcessTable& m_processes;
    log::ActivityLog& m_log;
    logon::LoginOutcome m_loginOutcome = logon::LoginOutcome::NoApplication;
};

} // namespace vantrel::prompts
