#pragma once

#include "reportapp/com/Bstr.h"
#include "reportapp/com/ComPtr.h"

#include <windows.h>

#include <ole2.h>

#include <string>
#include <string_view>

namespace vantrel::reportapp::com {

// Owns one VARIANT and clears it when replaced or destroyed.
class Variant {
public:
    Variant() { VariantInit(&m_value); }
    ~Variant() { VariantClear(&m_value); }

    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;

    // A text handed over by value (VT_BSTR).
    static Variant text(std::string_view utf8);
    // VARIANT_TRUE or VARIANT_FALSE (VT_BOOL).
    static Variant boolean(bool value);
    // A text the callee may replace (VT_BYREF | VT_BSTR); the Bstr stays the caller's.
    static Variant textByReference(Bstr& text);
    // An optional argument left out (VT_ERROR, DISP_E_PARAMNOTFOUND).
    static Variant missing();

    const VARIANT& get() const { return m_value; }
    // Clears the value and gives the slot for an out parameter.
    VARIANT* put();

    // The value converted as a text; throws ReportError when it has none.
    std::string toText() const;
    // The value converted as a Boolean; throws ReportError when it has none.
    bool toBool() const;
    // The object the value holds; throws ReportError when it holds none.
    ComPtr<IDispatch> toDispatch() const;
    ComPtr<IUnknown> toUnknown() const;

private:
    VARIANT m_value;
};

} // namespace vantrel::reportapp::com
