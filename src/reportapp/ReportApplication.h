#pragma once

#include "reportapp/DocumentCollection.h"
#include "reportapp/VariableCollection.h"

#include <memory>
#include <string>

namespace vantrel::reportapp {

// The report application as its automation model shows it; every operation may throw
// ReportError. Objects it hands out keep what they need alive, like automation references.
class ReportApplication {
public:
    virtual ~ReportApplication() = default;

    // AppProperty5 (id 5, put).
    virtual void setAppProperty5(bool value) = 0;
    // ApplicationRef (id 3).
    virtual std::shared_ptr<ReportApplication> applicationRef() = 0;
    // LogOn (id 51): user, password, system, authentication kind, and two flags.
    virtual void logOn(const std::string& user, const std::string& password,
                       const std::string& system, const std::string& authentication, bool flag1,
                       bool flag2) = 0;
    // ApplicationDocuments (id 20).
    virtual std::shared_ptr<DocumentCollection> applicationDocuments() = 0;
    // ApplicationVariables (id 7).
    virtual std::shared_ptr<VariableCollection> applicationVariables() = 0;
    // AppMethod25 (id 25).
    virtual void appMethod25() = 0;

    // Asks a call running on another thread to give up soon; best effort, and never part
    // of the automation model (a binding whose calls end with its process does nothing).
    virtual void interrupt() {}

    // Whether this application's objects may be called from a thread other than the one
    // that created them; automation objects belong to their creator's apartment.
    virtual bool callableFromAnyThread() const { return true; }
};

// Creates a new report application; throws ReportError when none can be created.
class ReportApplicationFactory {
public:
    virtual ~ReportApplicationFactory() = default;

    virtual std::shared_ptr<ReportApplication> create() = 0;
};

} // namespace vantrel::reportapp
