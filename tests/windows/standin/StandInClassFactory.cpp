/*
 * Creates application objects for COM in a fixed order: reread the configuration, log the
 * creation, then either fail as configured or build an application over new data.
 */
#include "StandInClassFactory.h"

#include "StandInApplication.h"

namespace vantrel::standin {

HRESULT StandInClassFactory::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory)
        return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
}

HRESULT StandInClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // The exchange lets one of several concurrent requests through; a creation that then fails
    // still uses up the factory.
    if (m_singleUse && m_claimed.exchange(true))
        return CO_E_SERVER_STOPPING;
    StandInWorld& world = StandInWorld::instance();
    world.reload();
    world.log(L"create");
    if (world.failure(L"create", {L"app"})) {
        m_used = true;
        return REGDB_E_CLASSNOTREG;
    }
    auto data = std::make_shared<ApplicationData>();
    data->variables = world.applicationVariables();
    auto* application = new StandInApplication(std::move(data));
    const HRESULT hr = application->QueryInterface(iid, object);
    // Drops the constructor's reference: the caller's remains after a successful QueryInterface,
    // and after a failed one the object is destroyed here.
    application->Release();
    m_used = true;
    return hr;
}

} // namespace vantrel::standin
