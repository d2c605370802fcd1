/*
 * Converts between UTF-8 and BSTR and gives each held BSTR exactly one owner, which frees it on
 * destruction unless it was released or moved away.
 */
#include "reportapp/com/Bstr.h"

#include "reportapp/com/WideText.h"

#include <new>
#include <utility>

namespace vantrel::reportapp::com {

Bstr::Bstr(std::string_view utf8) {
    const std::wstring wide = toWide(utf8);
    m_text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    // An empty text still gets an allocation of its own, so null means that memory ran out.
    if (!m_text)
        throw std::bad_alloc();
}

Bstr::~Bstr() {
    SysFreeString(m_text);
}

Bstr::Bstr(Bstr&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
    // The old text passes to the other object, whose destructor frees it.
    std::swap(m_text, other.m_text);
    return *this;
}

Bstr Bstr::attach(BSTR text) {
    Bstr result;
    result.m_text = text;
    return result;
}

BSTR* Bstr::put() {
    // The slot is nulled as the text is freed, so a callee that fails without writing to it leaves
    // nothing to free twice.
    SysFreeString(std::exchange(m_text, nullptr));
    return &m_text;
}

BSTR Bstr::release() {
    return std::exchange(m_text, nullptr);
}

std::string Bstr::toUtf8() const {
    return bstrToUtf8(m_text);
}

std::string bstrToUtf8(BSTR text) {
    // SysStringLen gives 0 for null and counts embedded NULs, which therefore survive.
    return toUtf8(std::wstring_view(text ? text : L"", SysStringLen(text)));
}

} // namespace vantrel::reportapp::com
