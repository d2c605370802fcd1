/*
 * Upper-cases the path as UTF-16, so letters beyond ASCII change too, then converts it back to
 * UTF-8.
 */
#include "env/PathKey.h"

#include "reportapp/com/WideText.h"

#include <windows.h>

namespace vantrel::env {

std::string pathKey(std::string_view path) {
    std::wstring wide = reportapp::com::toWide(path);
    if (!wide.empty())
        CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return reportapp::com::toUtf8(wide);
}

} // namespace vantrel::env
