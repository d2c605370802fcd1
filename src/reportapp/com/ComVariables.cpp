/*
 * Gets variables out of a collection object and wraps each in a ComVariable. A single variable
 * takes one call with its name, while the full list is built by walking the server's enumerator to
 * its end. A failure during the walk throws, and the part gathered so far is dropped.
 */
#include "reportapp/com/ComVariables.h"

#include "reportapp/com/ComError.h"
#include "reportapp/com/ComVariable.h"

#include <utility>

namespace vantrel::reportapp::com {
namespace {

constexpr DISPID kVariableByName = 0;

} // namespace

ComVariables::ComVariables(DispatchObject object) : m_object(std::move(object)) {}

std::vector<std::shared_ptr<ReportVariable>> ComVariables::items() {
    // The server hands the enumerator out as a plain IUnknown, so the interface that can be walked
    // has to be asked for.
    const ComPtr<IUnknown> enumerable = m_object.call(DISPID_NEWENUM).toUnknown();
    ComPtr<IEnumVARIANT> enumerator;
    const HRESULT found = enumerable->QueryInterface(IID_IEnumVARIANT, enumerator.putVoid());
    if (FAILED(found))
        throwCallError(found, nullptr, IID_IEnumVARIANT);
    std::vector<std::shared_ptr<ReportVariable>> variables;
    for (;;) {
        // A new Variant each round gives Next an empty slot to fill.
        Variant item;
        ULONG fetched = 0;
        const HRESULT hr = enumerator->Next(1, item.put(), &fetched);
        if (FAILED(hr))
            throwCallError(hr, enumerator.get(), IID_IEnumVARIANT);
        // The count is tested before the code, so an element that arrives with S_FALSE is still
        // kept and ends the walk afterwards. With three variables, three rounds normally add one
        // each and a fourth fetches none.
        if (fetched == 0)
            break;
        variables.push_back(std::make_shared<ComVariable>(m_object.objectOf(item)));
        if (hr != S_OK)
            break;
    }
    return variables;
}

std::shared_ptr<ReportVariable> ComVariables::add(const std::string& name) {
    Variant arguments[] = {Variant::text(name)};
    return std::make_shared<ComVariable>(
        m_object.objectOf(m_object.call(m_object.idOfName("Add"), arguments)));
}

std::shared_ptr<ReportVariable> ComVariables::variableByName(const std::string& name) {
    Variant arguments[] = {Variant::text(name)};
    return std::make_shared<ComVariable>(
        m_object.objectOf(m_object.call(kVariableByName, arguments)));
}

} // namespace vantrel::reportapp::com
