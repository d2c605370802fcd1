#include "reportapp/com/ComApartment.h"

#include "reportapp/ReportError.h"
#include "reportapp/com/SystemMessage.h"

#include <windows.h>

#include <ole2.h>

namespace vantrel::reportapp::com {

ComApartment::ComApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(hr))
        m_entered = true;
    else if (hr != RPC_E_CHANGED_MODE)
        throw ReportError(hr, "Cannot start COM on this thread: " + systemMessage(hr));
}

ComApartment::~ComApartment() {
    if (m_entered)
        CoUninitialize();
}

} // namespace vantrel::reportapp::com
