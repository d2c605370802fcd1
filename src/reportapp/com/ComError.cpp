/*
 * Turns failing HRESULTs into ReportError from two sources: the exception record that Invoke fills
 * in, or the thread's error object after a direct call. Both end in throwWithDescription, which
 * uses the system's text when no description was found.
 */
#include "reportapp/com/ComError.h"

#include "reportapp/ReportError.h"
#include "reportapp/com/Bstr.h"
#include "reportapp/com/ComPtr.h"
#include "reportapp/com/SystemMessage.h"

#include <cstdint>
#include <string>

namespace vantrel::reportapp::com {
namespace {

[[noreturn]] void throwWithDescription(std::int32_t number, std::string description) {
    if (description.empty())
        description = systemMessage(static_cast<std::uint32_t>(number));
    throw ReportError(number, description);
}

} // namespace

void throwInvokeError(HRESULT hr, EXCEPINFO& exception) {
    // The record holds an exception only with this one code; for other failures the HRESULT is all
    // there is.
    if (hr != DISP_E_EXCEPTION)
        throwWithDescription(hr, {});
    // A server may put off filling in the record until asked. Clearing the pointer keeps the
    // callback from running twice on it.
    if (exception.pfnDeferredFillIn) {
        exception.pfnDeferredFillIn(&exception);
        exception.pfnDeferredFillIn = nullptr;
    }
    std::int32_t number = hr;
    // A server reports through scode or wCode: with scode 0 and wCode 1004 the number is 1004.
    // With both zero the HRESULT stays, so the number is not zero.
    if (exception.scode != 0)
        number = exception.scode;
    else if (exception.wCode != 0)
        number = exception.wCode;
    throwWithDescription(number, bstrToUtf8(exception.bstrDescription));
}

void throwCallError(HRESULT hr, IUnknown* object, REFIID iid) {
    std::string description;
    ComPtr<ISupportErrorInfo> support;
    // The thread's error object may stem from an unrelated call, so it is read only when this
    // object vouches for the interface.
    if (object && SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo, support.putVoid())) &&
        support->InterfaceSupportsErrorInfo(iid) == S_OK) {
        ComPtr<IErrorInfo> error;
        Bstr text;
        // GetErrorInfo returns S_FALSE when there is no error object, which a SUCCEEDED test would
        // let through.
        if (GetErrorInfo(0, error.put()) == S_OK && error &&
            SUCCEEDED(error->GetDescription(text.put())))
            description = text.toUtf8();
    }
    throwWithDescription(hr, description);
}

} // namespace vantrel::reportapp::com
