/*
 * Adapts an automation object to the ReportApplication interface, so that callers deal in strings,
 * flags and shared pointers and see no COM types in the operations. The object taken at
 * construction is the only state.
 */
#pragma once

#include "reportapp/ReportApplication.h"
#include "reportapp/com/DispatchObject.h"

namespace vantrel::reportapp::com {

// The report application's automation object, called by dispatch id.
class ComApplication : public ReportApplication {
public:
    // Taken by value, so that a caller can move its reference in.
    explicit ComApplication(DispatchObject object);

    void setAppProperty5(bool value) override;
    std::shared_ptr<ReportApplication> applicationRef() override;
    void logOn(const std::string& user, const std::string& password, const std::string& system,
               const std::string& authentication, bool flag1, bool flag2) override;
    std::shared_ptr<DocumentCollection> applicationDocuments() override;
    std::shared_ptr<VariableCollection> applicationVariables() override;
    void appMethod25() override;
    bool callableFromAnyThread() const override;

private:
    DispatchObject m_object;
};

} // namespace vantrel::reportapp::com
