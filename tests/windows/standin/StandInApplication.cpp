/*
 * Answers calls on the root automation object, after the base class has matched the id, logged the
 * call and applied any configured failure. The objects it returns are new each time but are given
 * the same ApplicationData or its variable list.
 */
#include "StandInApplication.h"

#include "StandInDocuments.h"
#include "StandInVariables.h"

namespace vantrel::standin {
namespace {

// {A2AD6F01-5766-11D0-AF14-00A0C912DCDC}
const IID kApplicationId = {
    0xA2AD6F01, 0x5766, 0x11D0, {0xAF, 0x14, 0x00, 0xA0, 0xC9, 0x12, 0xDC, 0xDC}};

const std::vector<Member> kMembers = {
    {5, L"AppProperty5", Access::Put},
    {3, L"ApplicationRef", Access::Get},
    {51, L"LogOn", Access::Get},
    {20, L"ApplicationDocuments", Access::Get},
    {7, L"ApplicationVariables", Access::Get},
    {25, L"AppMethod25", Access::Get},
};

} // namespace

StandInApplication::StandInApplication(std::shared_ptr<ApplicationData> data)
    : StandInObject(L"app", {L"app"}), m_data(std::move(data)) {}

const IID& StandInApplication::interfaceId() const {
    return kApplicationId;
}

const std::vector<Member>& StandInApplication::members() const {
    return kMembers;
}

HRESULT StandInApplication::dispatch(DISPID id, Invocation& call, VARIANT* result, EXCEPINFO*) {
    // LogOn (51) takes six arguments, the put of AppProperty5 (5) takes one, the others none.
    const std::size_t expected = id == 51 ? 6 : id == 5 ? 1 : 0;
    if (call.arguments.size() != expected)
        return DISP_E_BADPARAMCOUNT;
    switch (id) {
    case 3:
        returnObject(result, new StandInApplication(m_data));
        return S_OK;
    case 20:
        returnObject(result, new StandInDocuments(m_data));
        return S_OK;
    case 7:
        returnObject(result, new StandInVariables(m_data->variables, L"app"));
        return S_OK;
    // Ids 5, 51 and 25 succeed without effect and leave the result untouched; their arguments show
    // only in the log.
    default:
        return S_OK;
    }
}

} // namespace vantrel::standin
