/*
 * Creates the report application in a fixed order: COM is started on the thread, the ProgID is
 * turned into a class id, an instance is created, and ComApplication wraps it. A failure of the
 * lookup or the creation becomes a ReportError that carries the HRESULT as its number and a reason
 * in words.
 */
#include "reportapp/com/ComApplicationFactory.h"

#include "reportapp/ReportError.h"
#include "reportapp/com/ComApartment.h"
#include "reportapp/com/ComApplication.h"
#include "reportapp/com/SystemMessage.h"

#include <windows.h>

#include <ole2.h>

#include <cstdio>

namespace vantrel::reportapp::com {
namespace {

constexpr const wchar_t* kProgId = L"BusinessObjects.Application";

[[noreturn]] void throwCannotCreate(HRESULT hr) {
    throw ReportError(hr, "Cannot create the report application \"BusinessObjects.Application\": " +
                              cannotCreateReason(static_cast<std::uint32_t>(hr)));
}

} // namespace

std::string cannotCreateReason(std::uint32_t hr) {
    const char* words = nullptr;
    const char* name = nullptr;
    // The parameter is unsigned and the system's constants are signed, so the casts make both
    // sides compare as the same 32 bits.
    if (hr == static_cast<std::uint32_t>(CO_E_CLASSSTRING)) {
        words = "it is not installed on this computer";
        name = "CO_E_CLASSSTRING";
    } else if (hr == static_cast<std::uint32_t>(REGDB_E_CLASSNOTREG)) {
        words = "it is not registered on this computer (install or repair it)";
        name = "REGDB_E_CLASSNOTREG";
    } else {
        return systemMessage(hr);
    }
    char code[16];
    // The text needs 11 bytes: "0x", eight digits and the terminator. The first case ends in
    // "(CO_E_CLASSSTRING, 0x800401F3)".
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    return std::string(words) + " (" + name + ", " + code + ")";
}

std::shared_ptr<ReportApplication> ComApplicationFactory::create() {
    // This has to precede the COM calls below, and the thread stays in COM after create returns,
    // as the new object needs.
    ComApartment::enterCurrentThread();
    CLSID classId{};
    HRESULT hr = CLSIDFromProgID(kProgId, &classId);
    if (FAILED(hr))
        throwCannotCreate(hr);
    ComPtr<IDispatch> application;
    hr = CoCreateInstance(classId, nullptr, CLSCTX_SERVER, IID_IDispatch, application.putVoid());
    // A success code that comes with a null pointer is reported as E_NOINTERFACE, so the error
    // does not carry a success number.
    if (FAILED(hr) || !application)
        throwCannotCreate(FAILED(hr) ? hr : E_NOINTERFACE);
    return std::make_shared<ComApplication>(DispatchObject(std::move(application)));
}

} // namespace vantrel::reportapp::com
