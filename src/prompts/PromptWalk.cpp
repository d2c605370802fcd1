/*
 * Collects the prompt names of the selected reports in the shared prompt table. WalkThruFiles()
 * logs on, sends each selected entry through readReport(), then ends the report processes by name.
 * readReport() opens a document, lets ReadPompts() offer its prompt names to the table, and closes
 * it again. Its std::exception failures end as log lines, so one bad report does not stop the
 * rest.
 */
#include "prompts/PromptWalk.h"

#include "env/KillProcess.h"
#include "env/PathJoin.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace vantrel::prompts {

PromptWalk::PromptWalk(reportapp::ReportApplicationFactory& factory,
                       std::shared_ptr<reportapp::ReportApplication>& BOApp,
                       logon::PromptReaderSettings& settings, logon::LogonSettings& mainWindow,
                       ReportSelection& selection, Prompts& prompts, env::ProcessTable& processes,
                       log::ActivityLog& log)
    : m_factory(factory), m_BOApp(BOApp), m_settings(settings), m_mainWindow(mainWindow),
      m_selection(selection), m_prompts(prompts), m_processes(processes), m_log(log) {}

std::vector<std::string> PromptWalk::WalkThruFiles() {
    std::vector<std::string> listed;
    // The outcome is kept for loginOutcome() but does not stop the walk. If no application is
    // there, readReport() logs a failure for each selected report.
    m_loginOutcome = logon::BOLogin(m_factory, m_BOApp, m_settings, m_mainWindow, m_log);

    const std::string folder = m_selection.sourceFolder();
    const std::size_t count = m_selection.entryCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_selection.entrySelected(i))
            continue;
        const std::string name = m_selection.entryName(i);
        m_log.AddToLog("Processing: " + name);
        readReport(env::joinPath(folder, name), listed);
    }

    m_log.AddToLog("Closing Business Objects");
    env::KillProcess(m_processes, env::kReportProcessName);
    return listed;
}

void PromptWalk::ReadPompts(reportapp::ReportDocument& bodoc, std::vector<std::string>& listed) {
    for (const auto& variable : bodoc.variables()->items()) {
        if (!variable->promptFlag())
            continue;
        std::string name = variable->variableName();
        // False means the name was already in the table or found no free entry; either way the
        // dialog's list does not get it.
        if (m_prompts.AddToList(name, m_log))
            listed.push_back(std::move(name));
    }
}

void PromptWalk::readReport(const std::string& path, std::vector<std::string>& listed) {
    std::optional<std::string> failure;
    std::shared_ptr<reportapp::ReportDocument> document;
    try {
        if (!m_BOApp)
            throw std::runtime_error("Cannot open \"" + path +
                                     "\": the report application is not running");
        document = m_BOApp->applicationDocuments()->openDocument(path);
        ReadPompts(*document, listed);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Closing has its own try block so that a document that opened is closed even when reading its
    // prompts threw.
    if (document) {
        try {
            document->closeDocument();
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    if (failure)
        m_log.AddToLog(*failure);
}

} // namespace vantrel::prompts
