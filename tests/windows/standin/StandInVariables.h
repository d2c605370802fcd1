#pragma once

#include "StandInObject.h"

namespace vantrel::standin {

// A variables collection: VariableByName by dispatch id, "Add" by name, and the enumeration.
class StandInVariables : public StandInObject<IDispatch> {
public:
    // owner: the document's name, or "app" for the application's variables.
    StandInVariables(std::shared_ptr<VariableList> variables, std::wstring owner);

protected:
    const IID& interfaceId() const override;
    const std::vector<Member>& members() const override;
    HRESULT dispatch(DISPID id, Invocation& call, VARIANT* result, EXCEPINFO* exception) override;

private:
    std::shared_ptr<VariableList> m_variables;
    std::wstring m_owner;
};

} // namespace vantrel::standin
