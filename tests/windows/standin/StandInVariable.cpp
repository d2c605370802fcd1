#include "StandInVariable.h"

namespace vantrel::standin {
namespace {

// {EE9A2182-5F08-11D0-AF14-00A0C912DCDC}
const IID kVariableId = {
    0xEE9A2182, 0x5F08, 0x11D0, {0xAF, 0x14, 0x00, 0xA0, 0xC9, 0x12, 0xDC, 0xDC}};

constexpr DISPID kVariableValue = 3;
constexpr DISPID kVariableName = 4;
constexpr DISPID kPromptFlag = 5;
constexpr DISPID kValue = 1001;

const std::vector<Member> kMembers = {
    {kValue, L"Value", Access::Put},
    {kVariableValue, L"VariableValue", Access::Get},
    {kVariableName, L"VariableName", Access::Get},
    {kPromptFlag, L"PromptFlag", Access::Get},
};

} // namespace

StandInVariable::StandInVariable(std::shared_ptr<VariableData> data, const std::wstring& owner)
    : StandInObject(L"var:" + owner + L"/" + data->name, {owner, owner + L"/" + data->name}),
      m_data(std::move(data)) {}

const IID& StandInVariable::interfaceId() const {
    return kVariableId;
}

const std::vector<Member>& StandInVariable::members() const {
    return kMembers;
}

HRESULT StandInVariable::dispatch(DISPID id, Invocation& call, VARIANT* result, EXCEPINFO*) {
    if (call.arguments.size() != (id == kValue ? 1u : 0u))
        return DISP_E_BADPARAMCOUNT;
    switch (id) {
    case kValue:
        m_data->value = textOf(*call.arguments[0]);
        return S_OK;
    case kVariableValue:
        returnText(result, m_data->value);
        return S_OK;
    case kVariableName:
        returnText(result, m_data->name);
        return S_OK;
    default:
        if (result) {
            VariantInit(result);
            result->vt = VT_BOOL;
            result->boolVal = m_data->prompt ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
    }
}

} // namespace vantrel::standin
