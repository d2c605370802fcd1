#pragma once

#include "batch/ReportOutcome.h"

#include <cstddef>
#include <string>

namespace vantrel::batch {

// Hooks a front end uses to follow a job and to stop it between two reports. Every
// method has a default that does nothing.
class JobObserver {
public:
    virtual ~JobObserver() = default;

    // Called once the logon succeeded, with the number of selected reports.
    virtual void jobStarted(std::size_t selectedCount) { (void)selectedCount; }
    // Called as each selected report starts: its place (from 1) among them, and its name.
    virtual void reportStarted(std::size_t index, std::size_t count, const std::string& name) {
        (void)index;
        (void)count;
        (void)name;
    }
    // Called after each selected report with its full path and whether it was exported.
    virtual void reportFinished(const std::string& path, bool exported) {
        (void)path;
        (void)exported;
    }
    // Called once per selected report when it has ended for good, after its last attempt;
    // reports a stopped or broken-off job never reached come as NotRun.
    virtual void reportDone(const ReportOutcome& outcome) { (void)outcome; }
    // Asked before each selected report; true ends the loop and runs the closing steps.
    virtual bool stopRequested() { return false; }
};

} // namespace vantrel::batch
