#pragma once

#include <windows.h>

#include <string>

namespace vantrel::standin {

// Registers the stand-in's class under the report application's ProgID with one kind of
// server ("InprocServer32" or "LocalServer32") at `path`, removing the other kind, so that a
// client asking for any server reaches this one; an in-process server names its threading model.
bool registerClass(const std::wstring& serverKind, const std::wstring& path,
                   const wchar_t* threadingModel = nullptr);
void unregisterClass();

// The full path of a loaded module (of the program itself for nullptr); empty on failure.
std::wstring modulePath(HMODULE module);

} // namespace vantrel::standin
