#include "StandInVariables.h"

#include "StandInEnumerator.h"
#include "StandInVariable.h"

namespace vantrel::standin {
namespace {

// {EE9A2180-5F08-11D0-AF14-00A0C912DCDC}
const IID kVariablesId = {
    0xEE9A2180, 0x5F08, 0x11D0, {0xAF, 0x14, 0x00, 0xA0, 0xC9, 0x12, 0xDC, 0xDC}};

constexpr DISPID kVariableByName = 0;
constexpr DISPID kAdd = 1001;

const std::vector<Member> kMembers = {
    {kVariableByName, L"VariableByName", Access::Get},
    {kAdd, L"Add", Access::Get},
    {DISPID_NEWENUM, L"_NewEnum", Access::Get},
};

} // namespace

StandInVariables::StandInVariables(std::shared_ptr<VariableList> variables, std::wstring owner)
    : StandInObject(L"vars:" + owner, {owner}), m_variables(std::move(variables)),
      m_owner(std::move(owner)) {}

const IID& StandInVariables::interfaceId() const {
    return kVariablesId;
}

const std::vector<Member>& StandInVariables::members() const {
    return kMembers;
}

HRESULT StandInVariables::dispatch(DISPID id, Invocation& call, VARIANT* result,
                                   EXCEPINFO* exception) {
    if (id == DISPID_NEWENUM) {
        if (!call.arguments.empty())
            return DISP_E_BADPARAMCOUNT;
        std::vector<IDispatch*> items;
        for (const auto& variable : *m_variables)
            items.push_back(new StandInVariable(variable, m_owner));
        IUnknown* enumerator = new StandInEnumerator(std::move(items));
        if (!result) {
            enumerator->Release();
            return S_OK;
        }
        VariantInit(result);
        result->vt = VT_UNKNOWN;
        result->punkVal = enumerator;
        return S_OK;
    }
    if (call.arguments.size() != 1)
        return DISP_E_BADPARAMCOUNT;
    const std::wstring name = textOf(*call.arguments[0]);
    for (const auto& variable : *m_variables)
        if (variable->name == name) {
            returnObject(result, new StandInVariable(variable, m_owner));
            return S_OK;
        }
    if (id == kVariableByName)
        return raise(L"There is no variable named \"" + name + L"\"", false, exception);
    auto added = std::make_shared<VariableData>(VariableData{name, L"", false});
    m_variables->push_back(added);
    returnObject(result, new StandInVariable(added, m_owner));
    return S_OK;
}

} // namespace vantrel::standin
