#include "reportapp/com/ComApplicationFactory.h"

#include "reportapp/ReportError.h"
#include "reportapp/com/ComApartment.h"
#include "reportapp/com/ComApplication.h"
#include "reportapp/com/SystemMessage.h"

#include <windows.h>

#include <ole2.h>

namespace vantrel::reportapp::com {
namespace {

constexpr const wchar_t* kProgId = L"BusinessObjects.Application";

[[noreturn]] void throwCannotCreate(HRESULT hr) {
    throw ReportError(hr, "Cannot create the report application \"BusinessObjects.Application\": " +
                              systemMessage(hr));
}

} // namespace

std::shared_ptr<ReportApplication> ComApplicationFactory::create() {
    ComApartment::enterCurrentThread();
    CLSID classId{};
    HRESULT hr = CLSIDFromProgID(kProgId, &classId);
    if (FAILED(hr))
        throwCannotCreate(hr);
    ComPtr<IDispatch> application;
    hr = CoCreateInstance(classId, nullptr, CLSCTX_SERVER, IID_IDispatch, application.putVoid());
    if (FAILED(hr) || !application)
        throwCannotCreate(FAILED(hr) ? hr : E_NOINTERFACE);
    return std::make_shared<ComApplication>(DispatchObject(std::move(application)));
}

} // namespace vantrel::reportapp::com
