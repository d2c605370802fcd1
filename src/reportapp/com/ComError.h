#pragma once

#include <windows.h>

#include <ole2.h>

namespace vantrel::reportapp::com {

// A failing Invoke as ReportError: the number and description of the exception the server
// raised (filled in first when it defers that), else the system's text for the HRESULT.
[[noreturn]] void throwInvokeError(HRESULT hr, EXCEPINFO& exception);

// A failing call through a function table as ReportError: the description of the thread's
// error object when the object supports one for that interface, else the system's text.
[[noreturn]] void throwCallError(HRESULT hr, IUnknown* object, REFIID iid);

} // namespace vantrel::reportapp::com
