/*
 * Joins a thread to COM at its first request and leaves when the thread ends, through one
 * thread-local object.
 */
#include "reportapp/com/ComApartment.h"

#include "reportapp/ReportError.h"
#include "reportapp/com/SystemMessage.h"

#include <windows.h>

#include <ole2.h>

namespace vantrel::reportapp::com {

ComApartment::ComApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE, for a thread that had already joined, counts as success and also needs its
    // CoUninitialize. RPC_E_CHANGED_MODE leaves both flags false, so the destructor does not undo
    // an entry made by someone else.
    if (SUCCEEDED(hr)) {
        m_entered = true;
        m_multithreaded = true;
    } else if (hr != RPC_E_CHANGED_MODE) {
        throw ReportError(hr, "Cannot start COM on this thread: " + systemMessage(hr));
    }
}

ComApartment::~ComApartment() {
    if (m_entered)
        CoUninitialize();
}

bool ComApartment::enterCurrentThread() {
    // If the constructor throws, the object stays unconstructed and the thread's next call tries
    // again.
    thread_local const ComApartment apartment;
    return apartment.multithreaded();
}

} // namespace vantrel::reportapp::com
