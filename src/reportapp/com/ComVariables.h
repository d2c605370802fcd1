#pragma once

#include "reportapp/VariableCollection.h"
#include "reportapp/com/DispatchObject.h"

namespace vantrel::reportapp::com {

// A collection of variables: enumerated through DISPID_NEWENUM, "Add" by name,
// VariableByName by dispatch id.
class ComVariables : public VariableCollection {
public:
    explicit ComVariables(DispatchObject object);

    std::vector<std::shared_ptr<ReportVariable>> items() override;
    std::shared_ptr<ReportVariable> add(const std::string& name) override;
    std::shared_ptr<ReportVariable> variableByName(const std::string& name) override;

private:
    DispatchObject m_object;
};

} // namespace vantrel::reportapp::com
