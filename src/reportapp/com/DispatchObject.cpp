/*
 * Calls an automation object through IDispatch: names become ids, and call and put both end in
 * invoke, which passes the arguments and hands back the result. An object inside a result becomes
 * a DispatchObject of its own through objectOf. Each one notes at construction which threads may
 * use it, and checkThread enforces this before a name lookup or an Invoke.
 */
#include "reportapp/com/DispatchObject.h"

#include "reportapp/ReportError.h"
#include "reportapp/com/ComError.h"
#include "reportapp/com/SystemMessage.h"
#include "reportapp/com/WideText.h"

#include <string>
#include <utility>
#include <vector>

namespace vantrel::reportapp::com {
namespace {

// The texts an Invoke may leave in its EXCEPINFO, freed on every path.
struct OwnedExceptionInfo {
    // Zeroed, because Invoke may leave fields unset and SysFreeString ignores null.
    EXCEPINFO info{};

    OwnedExceptionInfo() = default;
    // A copy would free the same strings a second time.
    OwnedExceptionInfo(const OwnedExceptionInfo&) = delete;
    OwnedExceptionInfo& operator=(const OwnedExceptionInfo&) = delete;
    ~OwnedExceptionInfo() {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
};

} // namespace

// The thread is 0 for an object wrapped in the multithreaded apartment, else the id of the one
// thread that may call it. Windows gives no thread the id 0, so the two cases cannot be confused.
DispatchObject::DispatchObject(ComPtr<IDispatch> object)
    : m_object(std::move(object)),
      m_thread(ComApartment::enterCurrentThread() ? 0 : GetCurrentThreadId()) {}

void DispatchObject::checkThread() const {
    const bool multithreaded = ComApartment::enterCurrentThread();
    // An object bound to thread 12 fails on thread 16; an unbound one works on whichever threads
    // are in the multithreaded apartment.
    if (m_thread != 0 ? GetCurrentThreadId() != m_thread : !multithreaded)
        throw ReportError(RPC_E_WRONG_THREAD, systemMessage(RPC_E_WRONG_THREAD));
}

Variant DispatchObject::call(DISPID id, std::span<Variant> arguments) const {
    // With both flags set, one call reaches a member whether the server offers it as a method or
    // as a property to read.
    return invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments);
}

void DispatchObject::put(DISPID id, Variant value) const {
    invoke(id, DISPATCH_PROPERTYPUT, std::span<Variant>(&value, 1));
}

DISPID DispatchObject::idOfName(const char* name) const {
    checkThread();
    // GetIDsOfNames takes pointers to non-const text, so the name needs a writable copy that lives
    // through the call.
    std::wstring wide = toWide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        throwCallError(hr, nullptr, IID_NULL);
    return id;
}

DispatchObject DispatchObject::objectOf(const Variant& result) const {
    return DispatchObject(result.toDispatch());
}

Variant DispatchObject::invoke(DISPID id, WORD flags, std::span<Variant> arguments) const {
    checkThread();
    // Invoke takes the arguments last to first; the copies share the callers' storage.
    std::vector<VARIANTARG> reversed;
    reversed.reserve(arguments.size());
    // Arguments a, b, c are stored as c, b, a. The copies are not cleared here, since the callers'
    // Variants still own the contents.
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
        reversed.push_back(argument->get());
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID namedPut = DISPID_PROPERTYPUT;
    const bool isPut = flags == DISPATCH_PROPERTYPUT;
    // IDispatch requires the new value of a property put to be named DISPID_PROPERTYPUT. A put has
    // no result, so the Variant returned for it is the untouched initial one.
    if (isPut) {
        parameters.rgdispidNamedArgs = &namedPut;
        parameters.cNamedArgs = 1;
    }
    Variant result;
    OwnedExceptionInfo exception;
    UINT argumentError = 0;
    const HRESULT hr =
        m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                         isPut ? nullptr : result.put(), &exception.info, &argumentError);
    // The description is copied into the ReportError before unwinding frees the record's strings.
    if (FAILED(hr))
        throwInvokeError(hr, exception.info);
    return result;
}

} // namespace vantrel::reportapp::com
