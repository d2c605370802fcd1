#pragma once

#include "reportapp/ReportVariable.h"
#include "reportapp/com/DispatchObject.h"

namespace vantrel::reportapp::com {

// One variable: "Value" put by name, the rest by dispatch id.
class ComVariable : public ReportVariable {
public:
    explicit ComVariable(DispatchObject object);

    void setValue(const std::string& value) override;
    std::string variableValue() override;
    std::string variableName() override;
    bool promptFlag() override;

private:
    DispatchObject m_object;
};

} // namespace vantrel::reportapp::com
