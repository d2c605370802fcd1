#pragma once

#include "StandInObject.h"

namespace vantrel::standin {

// One variable: "Value" put by name, VariableValue, VariableName and PromptFlag by id.
class StandInVariable : public StandInObject<IDispatch> {
public:
    StandInVariable(std::shared_ptr<VariableData> data, const std::wstring& owner);

protected:
    const IID& interfaceId() const override;
    const std::vector<Member>& members() const override;
    HRESULT dispatch(DISPID id, Invocation& call, VARIANT* result, EXCEPINFO* exception) override;

private:
    std::shared_ptr<VariableData> m_data;
};

} // namespace vantrel::standin
