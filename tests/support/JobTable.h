#pragma once

#include "batch/JobSpec.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel::support {

// The window as a row works it: what a user does to its controls, each named as the window
// names it. The engine and profile are the window's start options, not controls: a test
// starts the window with the row's.
class JobWindow {
public:
    virtual ~JobWindow() = default;
    // "Open job" on a job file holding this text: the one way the window takes a setting it
    // has no control for.
    virtual void openJob(const std::string& text) = 0;
    virtual void openSource(const std::string& folder) = 0;
    virtual void openTarget(const std::string& folder) = 0;
    virtual void selectReports(const std::vector<std::string>& names) = 0;
    // Picks an entry of a list ("OutPutFormat", "LogonType", "Prefix").
    virtual void choose(const std::string& list, const std::string& entry) = 0;
    // Types into a field ("UserName", "lsCMS").
    virtual void type(const std::string& field, const std::string& text) = 0;
    // Clicks a check box or an option button ("Ops", "btAfter", "ApplyPrompts").
    virtual void click(const std::string& control) = 0;
    // Sets a prompt's value, as the prompt dialog's "Set" does.
    virtual void setPrompt(const std::string& name, const std::string& value) = 0;
    // "Run" → "Options…".
    virtual void runOptions(double timeoutSeconds, int retries) = 0;
};

// One job as each front end is given it. Every form must give the same job value, and the
// job file written from it must be the same whichever form it came from. A new form of a
// front end is one more field here, filled in each row.
struct JobTableRow {
    std::string name;
    std::string jobFile;                // the text of a job file
    std::vector<std::string> arguments; // vantrel-batch's options, without --job
    // What a user does to a window that starts in the current folder. The window states the
    // reports it selects, so where a job runs every report it names each one.
    std::function<void(JobWindow&)> window;
    std::function<void(batch::JobSpec&)> expect; // the job's changes from the default one
};

// The report files that the rows name; a form that lists the source folder (the window)
// wants them in it.
const std::vector<std::string>& jobTableReports();

// The rows, with `folder` as the source and target folder of the jobs that name one.
std::vector<JobTableRow> jobTable(const std::string& folder);

} // namespace vantrel::support
