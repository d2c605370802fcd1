/*
 * Holds the module's one object count and the per-thread text in which a deferred failure waits
 * until the caller runs fillInDeferred on the same thread.
 */
#include "StandInObject.h"

namespace vantrel::standin {

std::atomic<long>& liveObjects() {
    static std::atomic<long> count{0};
    return count;
}

std::wstring& pendingDescription() {
    static thread_local std::wstring description;
    return description;
}

HRESULT STDMETHODCALLTYPE fillInDeferred(EXCEPINFO* exception) {
    exception->bstrSource = SysAllocString(L"BusinessObjects.Application");
    exception->bstrDescription = SysAllocString(pendingDescription().c_str());
    exception->scode = kInvokeFailure;
    return S_OK;
}

} // namespace vantrel::standin
