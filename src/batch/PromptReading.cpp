/*
 * Runs the prompt walk over a job's reports by wrapping the job and its plan in the interfaces the
 * walk expects. The plan is made first, so a job that cannot be planned throws before any walk
 * exists. The walk gets the reader's logon and the job's own side by side, and its new names and
 * login outcome become the result.
 */
#include "batch/PromptReading.h"

#include "batch/JobPlan.h"
#include "batch/JobWords.h"
#include "logon/PromptReaderValues.h"
#include "prompts/PromptWalk.h"

namespace vantrel::batch {
namespace {

// The job's own logon, as the walk falls back to it.
class JobLogon : public logon::LogonSettings {
public:
    // Keeps references only, so the spec and the password must outlive this object.
    JobLogon(const JobSpec& spec, const std::string& password)
        : m_spec(spec), m_password(password) {}

    std::string userName() override { return m_spec.user; }
    std::string password() override { return m_password; }
    std::string logonType() override { return wordOf(m_spec.logon); }
    std::string cmsText() override { return m_spec.cms; }

private:
    const JobSpec& m_spec;
    const std::string& m_password;
};

// The planned reports, none of them selected any more once a stop was asked for.
class PlannedSelection : public prompts::ReportSelection {
public:
    PlannedSelection(const JobPlan& plan, JobObserver& observer)
        : m_plan(plan), m_observer(observer) {}

    std::string sourceFolder() override { return m_plan.spec.source; }
    std::size_t entryCount() override { return m_plan.reports.size(); }
    std::string entryName(std::size_t index) override { return m_plan.reports.at(index); }
    // Asks the observer on each call, so a stop takes effect midway while entryCount() stays the
    // same.
    bool entrySelected(std::size_t) override { return !m_observer.stopRequested(); }

private:
    const JobPlan& m_plan;
    JobObserver& m_observer;
};

} // namespace

PromptReading readPrompts(const JobSpec& spec, JobServices& services, prompts::Prompts& table,
                          JobObserver& observer) {
    const JobPlan plan = planJob(spec);
    logon::PromptReaderValues reader;
    reader.user = spec.reader.user;
    reader.system = spec.reader.system;
    reader.password = services.passwords.reader;
    // Takes the planned spec, as the selection does, so both describe the same job; the plan is
    // declared before them and so outlives them.
    JobLogon job(plan.spec, services.passwords.logon);
    PlannedSelection selection(plan, observer);
    std::shared_ptr<reportapp::ReportApplication> BOApp;
    prompts::PromptWalk walk(services.factory, BOApp, reader, job, selection, table,
                             services.processes, services.log);
    PromptReading reading;
    reading.names = walk.WalkThruFiles();
    // Asked for only after the walk has run, since the walk does the logon.
    reading.login = walk.loginOutcome();
    return reading;
}

} // namespace vantrel::batch
